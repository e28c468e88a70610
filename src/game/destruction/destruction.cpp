#include "game/destruction/destruction.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/core/demolished_buildings.h"
#include "game/core/manage_coins.h"
#include "game/destruction/piece_events.h"
#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace rubble {

namespace {

// Whole points of damage, dropping the fraction; values outside int (or NaN) pay nothing
// rather than overflow.
int WholeDamage(float damage) {
  // NaN must be caught first: it would pass both range comparisons below and reach the cast.
  if (!std::isfinite(damage)) return 0;
  const double t = std::trunc(static_cast<double>(damage));
  // The limits are divided by kCoinsPerDamage so that the caller's multiplication cannot overflow
  // either.
  if (t > std::numeric_limits<int>::max() / Destruction::kCoinsPerDamage ||
      t < std::numeric_limits<int>::min() / Destruction::kCoinsPerDamage)
    return 0;
  return static_cast<int>(t);
}

void PayCoins(int amount) {
  if (ManageCoins* coins = ManageCoins::instance.Get()) coins->Addcoins(amount);
}

}  // namespace

Event<SceneObject&, Vec3> PieceEvents::knockedOut;
Event<RigidBody&> PieceEvents::released;
Event<SceneObject&> PieceEvents::collapsed;

void Destruction::OnStart() {
  rigids.clear();
  for (RigidBody* rb : Object().GetComponentsInChildren<RigidBody>(Inactive::Skip)) rigids.push_back(rb);
  together = !startBroken;
  // With startBroken the pieces are already released here; the reward, report and effects follow
  // from Break in the first OnFrame.
  SetPiecesKinematic(together);
  if (soundOnBreak) SetupSound();
  if (particlesOnBreak) SetupParticles();
}

void Destruction::OnFrame() {
  if (!together) Break();
  if (breakOnNoSupports) CheckForSupports();
  // Hits on neighbours and pieces let go for want of support take pieces away without touching
  // Health; with none left to hit, the building breaks here, once.
  if (piecesLeft) {
    piecesLeft = false;
    if (!isDestroyed && !HasPieceToHit()) Break();
  }
}

void Destruction::RecieveDamage(AttackInfo attackInfo) {
  if (isDestroyed) return;

  SceneObject& root = Object();
  for (Collider* collider : Physics::OverlapSphere(attackInfo.hitPoint, attackInfo.damageRadius, kPieceMask)) {
    SceneObject& piece = collider->Object();
    // Pieces are expected to carry their own body; one without is still knocked out of the
    // building (it vanishes) but has nothing to release.
    if (RigidBody* rb = piece.GetComponent<RigidBody>()) {
      rb->SetKinematic(false);
      rb->SetConstraints(Freeze::None);
    }
    piece.SetTag("Destroyed");
    if (&piece != &root) {
      PieceEvents::knockedOut.Invoke(piece, attackInfo.hitPoint);
      piece.SetActive(false);
      PieceLeft(piece);
    }
  }

  Health -= attackInfo.damage;
  // A hit that leaves nothing to hit finishes the building as running out of health does.
  if (Health < 0 || !HasPieceToHit()) {
    Break();
    if (SceneObject* dust = destParticles.Get()) dust->SetActive(true);
  } else {
    PayCoins(kCoinsPerDamage * WholeDamage(attackInfo.damage));
  }
}

void Destruction::Break() {
  if (isDestroyed) return;
  PayCoins(kBreakReward);
  DemolishedBuildings::buildingDemolished();
  isDestroyed = true;
  SetPiecesKinematic(false);
  PieceEvents::collapsed.Invoke(Object());
  if (soundOnBreak)
    if (SoundSource* s = src.Get()) s->Play();
  if (particlesOnBreak)
    if (ParticleSystem* p = psys.Get()) p->Play();
}

void Destruction::BreakWithExplosiveForce(float force, float radius) {
  // Releasing comes first because forces do not move kinematic bodies. On a building already
  // broken, Break returns at once and the push still happens.
  Break();
  const Vec3 centre = GetTransform().Position();
  for (const Handle<RigidBody>& h : rigids)
    if (RigidBody* rb = h.Get()) rb->AddExplosionForce(force, centre, radius, 0.0f, ForceMode::Force);
}

void Destruction::SetPiecesKinematic(bool valueIn) {
  for (const Handle<RigidBody>& h : rigids) {
    RigidBody* rb = h.Get();
    if (!rb) continue;
    if (valueIn) rb->SetKinematic(true);
    else ReleasePiece(*rb);
  }
}

void Destruction::ReleasePiece(RigidBody& body) {
  body.SetKinematic(false);
  body.SetConstraints(Freeze::None);
  body.Object().SetTag("Destroyed");
  PieceLeft(body.Object());
  PieceEvents::released.Invoke(body);
}

void Destruction::PieceLeft(const SceneObject& piece) {
  if (SceneObject* parent = piece.Parent())
    if (Destruction* building = parent->GetComponent<Destruction>()) building->piecesLeft = true;
}

bool Destruction::HasPieceToHit() const {
  for (const SceneObject* piece : Object().Children()) {
    if (!piece->ActiveInHierarchy() || !piece->CompareTag("Building")) continue;
    // The collider may sit on the piece or, for a piece of several shapes, below it.
    for (const Collider* collider : piece->GetComponentsInChildren<Collider>(Inactive::Skip))
      if (collider->Enabled()) return true;
  }
  return false;
}

void Destruction::SetupSound() {
  SoundSource* source = Object().GetComponent<SoundSource>();
  if (!source) source = &Object().AddComponent<SoundSource>();
  src = source;
  if (clips.empty()) {
    Log::Warning("Destruction on \"" + Object().Path() + "\" plays a break sound but has no clips.");
    return;
  }
  // The last of two or more clips is never drawn (the top of the range is exclusive).
  const int count = static_cast<int>(clips.size());
  // With three clips the draw is index 0 or 1. It happens once at start, so the building keeps
  // that clip.
  const int index = Random::Range(0, count - 1);
  source->clip = clips[static_cast<std::size_t>(index)];
}

void Destruction::SetupParticles() {
  ParticleSystem* system = Object().GetComponent<ParticleSystem>();
  if (!system) system = &Object().AddComponent<ParticleSystem>();
  psys = system;
  // Keeps the effect quiet until Break plays it.
  system->Stop();
}

void Destruction::CheckForSupports() {
  const Vec3 origin = GetTransform().Position();
  // Only a hit within raycastLength straight down from this object's position counts as support.
  if (!Physics::Raycast(origin, Vec3(0, -1, 0), raycastLength)) {
    Log::Info("No Support Found");
    Break();
  }
}

}  // namespace rubble
