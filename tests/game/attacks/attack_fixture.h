#pragma once
// A small scene for the projectile and launcher tests: an engine with a physics world, a
// memory-only settings store, the coin counter, a building counter that never completes the
// level, analytics kept in memory, and builders for building pieces, cars and projectiles.
#include <gtest/gtest.h>

#include <vector>

#include "game/attacks/destroyer.h"
#include "game/attacks/explosion_source.h"
#include "game/attacks/object_pool.h"
#include "game/attacks/register.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/attack_type.h"
#include "game/core/demolished_buildings.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble::test {

/// An owner of explosions for rockets and bullets: a pool of plain objects.
struct FakeUnit : ComponentOf<FakeUnit, ExplosionSource> {
  ObjectPool explosions;
  int asked = 0;
  SceneObject* GetExplosion() override {
    ++asked;
    return FirstInactive(explosions);
  }
};

class AttackFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  AttackFixture() {
    Log::SetConsoleEcho(false);
    Random::InitState(99);
    AnalyticsSdk::Reset();
    AnalyticsSdk::Initialize();
    AnalyticsSdk::ClearEvents();
    ResetStatics();
    RegisterAttacksTypes();
    PhysicsWorld::Install(engine);
    coins = &engine.CreateObject("Coins").AddComponent<ManageCoins>();
    counter = &engine.CreateObject("Level").AddComponent<SpawnBuildings>();
    counter->totallBuildings = 1000;
  }
  ~AttackFixture() override {
    ResetStatics();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
  static void ResetStatics() {
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    Touchpad::isBeingDrag = false;
    CameraEffect::cameraShaker.Reset();
    CameraShake::cameraController.Reset();
    DemolishedBuildings::spawnBuildings.Reset();
    ManageCoins::instance.Reset();
    AttackType::selectedAttackType = -1;
  }

  /// A building root at origin with a row of unit pieces along x (piece i at origin + (i, 0.5, 0)).
  Destruction& MakeBuilding(Vec3 origin, int pieces, std::vector<SceneObject*>* out = nullptr) {
    SceneObject& root = engine.CreateObject("Building");
    root.GetTransform().SetPosition(origin);
    for (int i = 0; i < pieces; ++i) {
      SceneObject& piece = engine.CreateObject("Piece" + std::to_string(i), &root);
      piece.GetTransform().SetPosition(origin + Vec3(static_cast<float>(i), 0.5f, 0));
      piece.SetTag("Building");
      piece.SetLayer(Destruction::kPieceLayer);
      piece.AddComponent<RigidBody>();
      piece.AddComponent<BoxCollider>();
      if (out) out->push_back(&piece);
    }
    return root.AddComponent<Destruction>();
  }
  CarHealth& MakeCar(Vec3 at) {
    SceneObject& car = engine.CreateObject("Car");
    car.SetTag("TrafficCar");
    car.GetTransform().SetPosition(at);
    car.AddComponent<RigidBody>().SetUseGravity(false);
    car.AddComponent<BoxCollider>();
    return car.AddComponent<CarHealth>();
  }
  /// A missile template: inactive, tagged "Destroyer", with a rigid body, a sphere collider, a
  /// Destroyer and a dust child.
  SceneObject& MakeMissileTemplate(float damage = 30, float radius = 0.6f) {
    SceneObject& t = engine.CreateObject("MissileTemplate");
    t.SetActive(false);
    t.SetTag("Destroyer");
    t.AddComponent<RigidBody>().SetUseGravity(false);
    t.AddComponent<SphereCollider>().SetRadius(0.2f);
    SceneObject& dust = engine.CreateObject("Dust", &t);
    dust.SetActive(false);
    t.AddConfigured<Destroyer>([&](Destroyer& d) {
      d.attackInfo.damage = damage;
      d.attackInfo.damageRadius = radius;
      d.dustParticles = dust;
      d.shakeForce = {1, 1, 1};
    });
    return t;
  }

  /// A contact as the physics world reports it to the projectile: with `other` (its first
  /// collider and attached body) at point.
  static Contact ContactWith(SceneObject& other, Vec3 point) {
    Contact c;
    c.collider = other.GetComponent<Collider>();
    c.rigidBody = c.collider ? c.collider->AttachedRigidBody() : nullptr;
    c.object = c.rigidBody ? &c.rigidBody->Object() : &other;
    ContactPoint p;
    p.point = point;
    p.otherCollider = c.collider;
    c.points.push_back(p);
    return c;
  }

  void Frame() { engine.Tick(kDt); }
  int Coins() const { return PlayerStore::GetCoins(); }
  std::vector<std::string> DesignIds() const { return AnalyticsSdk::DesignIds(); }

  SettingsStore store;  // memory only; outlives the scene
  Engine engine;
  ManageCoins* coins = nullptr;
  SpawnBuildings* counter = nullptr;
};

}  // namespace rubble::test
