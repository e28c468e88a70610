/*
 * Describes the lightning, tornado, bolt and launcher components to the Reflection registry under
 * string names. Plain members are passed as member pointers with Field, JSON built on request as
 * getters on a const object with Value, and calls without arguments with Op. A function that needs
 * an index is bound to fixed numbers, one operation for each. RegisterAttacksTypes calls the one
 * public function here as its last step.
 */
#include "game/attacks/natural_register.h"

#include <string>

#include "game/attacks/bolt_reach.h"
#include "game/attacks/lightning_attack.h"
#include "game/attacks/natural_attacks.h"
#include "game/attacks/tornado_attack.h"
#include "game/attacks/tornado_physics.h"
#include "game/attacks/tornado_vortex.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/post_processing.h"

namespace rubble {
namespace {

// Turns the struct into a JSON object with three keys, so that attackInfo can be given out through
// Value. register.cpp has its own copy in its unnamed namespace; a change to the keys must be made
// in both for all attacks to report the same shape.
Json AttackInfoJson(const AttackInfo& a) {
  return Json{{"damage", a.damage}, {"damageRadius", a.damageRadius}, {"hitPoint", ToJson(a.hitPoint)}};
}

}  // namespace

void RegisterNaturalAttackTypes() {
  // The strings are the names used from outside and do not follow the C++ names: renaming a member
  // leaves its registered name unchanged until the string is edited too.
  Reflection::Register<LightningAttack>("LightningAttack")
      .Field("dustEffect", &LightningAttack::dustEffect)
      .Value("attackInfo", [](const LightningAttack& l) { return AttackInfoJson(l.attackInfo); })
      .Field("lifeTime", &LightningAttack::lifeTime)
      .Field("shakeForce", &LightningAttack::shakeForce)
      .Field("dustPartClone", &LightningAttack::dustPartClone);

  Reflection::Register<TornadoPhysics>("TornadoPhysics")
      .Value("attackInfo", [](const TornadoPhysics& t) { return AttackInfoJson(t.attackInfo); })
      .Field("centerPoint", &TornadoPhysics::centerPoint)
      .Field("force", &TornadoPhysics::force)
      .Field("radius", &TornadoPhysics::radius)
      .Field("lifeTime", &TornadoPhysics::lifeTime)
      .Field("rotationSpeed", &TornadoPhysics::rotationSpeed)
      .Field("circleRadius", &TornadoPhysics::circleRadius)
      .Field("shakeForce", &TornadoPhysics::shakeForce)
      .Field("colliders", &TornadoPhysics::colliders)
      .Field("rigidBodies", &TornadoPhysics::rigidBodies)
      .Field("angle", &TornadoPhysics::angle)
      .Field("originalPosition", &TornadoPhysics::originalPosition)
      .Op("RotateInCircle", &TornadoPhysics::RotateInCircle);

  Reflection::Register<TornadoAttack>("TornadoAttack")
      .Field("tornadoAttackPrefab", &TornadoAttack::tornadoAttackPrefab)
      .Field("tornadoAttack", &TornadoAttack::tornadoAttack)
      .Field("shakeForce", &TornadoAttack::shakeForce)
      .Value("attackInfo", [](const TornadoAttack& t) { return AttackInfoJson(t.attackInfo); });

  Reflection::Register<TornadoVortex>("TornadoVortex")
      .Field("lift", &TornadoVortex::lift)
      .Field("height", &TornadoVortex::height)
      .Field("swirl", &TornadoVortex::swirl)
      .Field("inward", &TornadoVortex::inward)
      .Field("funnelRadius", &TornadoVortex::funnelRadius)
      .Field("damping", &TornadoVortex::damping)
      .Field("spinSpeed", &TornadoVortex::spinSpeed)
      .Field("visuals", &TornadoVortex::visuals);

  Reflection::Register<BoltReach>("BoltReach")
      .Field("bolt", &BoltReach::bolt)
      .Field("flash", &BoltReach::flash)
      .Field("boltLength", &BoltReach::boltLength)
      .Field("maxReach", &BoltReach::maxReach)
      .Field("reach", &BoltReach::reach);

  // The result is kept in a variable because the loop after the chain adds more operations to the
  // same type.
  auto natural = Reflection::Register<NaturalAttacks>("NaturalAttacks");
  natural.Field("volume", &NaturalAttacks::volume)
      .Field("attackButtons", &NaturalAttacks::attackButtons)
      .Field("attackPrefabs", &NaturalAttacks::attackPrefabs)
      .Field("selectSound", &NaturalAttacks::selectSound)
      .Field("attacks", &NaturalAttacks::attacks)
      .Field("selectedAttack", &NaturalAttacks::selectedAttack, kIndexOrNoneRange)
      .Value("vignette",
             [](const NaturalAttacks& n) -> Json {
               // A null vignette is reported as JSON null, which sets it apart from one that
               // exists with active false. The lambda states its Json return type because its two
               // returns differ in type.
               const Vignette* v = n.vignette();
               if (!v) return nullptr;
               return Json{{"active", v->active}, {"intensity", v->intensity}, {"smoothness", v->smoothness}};
             })
      .Op("IntializeAttacks", &NaturalAttacks::IntializeAttacks)
      .Op("GetAttack", std::function<void(NaturalAttacks&)>([](NaturalAttacks& n) { n.GetAttack(); }));
  // Adds SelectAttack0 and SelectAttack1. The number is captured by value, so each operation keeps
  // its own after the loop ends; a reference would dangle. An attack with index 2 would need a
  // higher limit here.
  for (int i = 0; i < 2; ++i)
    natural.Op("SelectAttack" + std::to_string(i),
               std::function<void(NaturalAttacks&)>([i](NaturalAttacks& n) { n.SelectAttack(i); }));
}

}  // namespace rubble
