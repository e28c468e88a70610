#pragma once
// A small physics scene for the destruction tests: an engine with a physics world, a memory-only
// settings store, the scene's coin counter and building counter, and builders for buildings made
// of box pieces (tag "Building", layer 8, kinematic rigid bodies) and for cars.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/demolished_buildings.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"

namespace rubble::test {

class CityFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  CityFixture() {
    Random::InitState(1234);
    PhysicsWorld::Install(engine);
    SceneObject& manager = engine.CreateObject("Coins");
    coins = &manager.AddComponent<ManageCoins>();
    SceneObject& level = engine.CreateObject("Level");
    counter = &level.AddComponent<SpawnBuildings>();
    counter->totallBuildings = 1000;  // never completes the level here
  }

  struct Building {
    SceneObject* root = nullptr;
    Destruction* destruction = nullptr;
    std::vector<SceneObject*> pieces;
  };

  /// A building whose root sits at `origin` with a column of `height` unit boxes above it
  /// (piece i centred at origin + (0, 1.5 + i, 0), so the root is clear of its own pieces).
  template <class Configure>
  Building MakeBuilding(Vec3 origin, int height, Configure configure) {
    Building b;
    b.root = &engine.CreateObject("Building");
    b.root->GetTransform().SetPosition(origin);
    for (int i = 0; i < height; ++i) b.pieces.push_back(&AddPiece(*b.root, origin + Vec3(0, 1.5f + i, 0)));
    b.destruction = &b.root->AddConfigured<Destruction>(configure);
    return b;
  }
  Building MakeBuilding(Vec3 origin, int height) {
    return MakeBuilding(origin, height, [](Destruction&) {});
  }

  SceneObject& AddPiece(SceneObject& root, Vec3 world) {
    SceneObject& piece = engine.CreateObject("Piece", &root);
    piece.GetTransform().SetPosition(world);
    piece.SetTag("Building");
    piece.SetLayer(Destruction::kPieceLayer);
    piece.AddComponent<BoxCollider>();
    piece.AddComponent<RigidBody>();
    return piece;
  }

  /// Runs one frame so that pending starts happen.
  void Frame() { engine.Tick(kDt); }

  int Coins() const { return PlayerStore::GetCoins(); }
  int Reports() const { return static_cast<int>(counter->demolishedBuildings); }

  // Declared before the engine so it outlives the scene that writes to it.
  SettingsStore store;
  Engine engine;
  ManageCoins* coins = nullptr;
  SpawnBuildings* counter = nullptr;
};

inline AttackInfo Hit(Vec3 at, float radius, float damage) { return AttackInfo(at, radius, damage); }

}  // namespace rubble::test
