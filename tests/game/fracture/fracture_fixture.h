#pragma once
// A physics scene with breakable boxes: mesh (normals, uvs), renderer, collider and rigid body.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace rubble::test {

class FractureFixture : public ::testing::Test {
 protected:
  FractureFixture() {
    Random::InitState(99);
    PhysicsWorld::Install(engine);
    Log::SetConsoleEcho(false);
    Log::Clear();
  }
  ~FractureFixture() override { Log::SetConsoleEcho(true); }

  /// A box of the given size around its object's origin, kinematic so it stays put.
  SceneObject& MakeBreakable(const std::string& name, Vec3 size, float mass, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent);
    MeshData m = BuildPrimitiveMesh(PrimitiveType::Cube);
    for (Vec3& p : m.positions) p = Vec3(p.x * size.x, p.y * size.y, p.z * size.z);
    m.RecalculateBounds();
    o.AddComponent<MeshFilter>(Mesh::Create(std::move(m)));
    o.AddComponent<MeshRenderer>(DefaultMaterial());
    o.AddComponent<BoxCollider>().SetSize(size);
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetKinematic(true);
    return o;
  }

  /// A contact as the physics world would deliver it: one point, the given impulse.
  static Contact ContactWith(Collider& other, Vec3 impulse, Vec3 point = {0, 0, 0}) {
    Contact c;
    c.collider = &other;
    c.object = &other.Object();
    c.impulse = impulse;
    ContactPoint p;
    p.point = point;
    p.otherCollider = &other;
    c.points.push_back(p);
    return c;
  }

  Collider& Hitter(const std::string& tag) {
    SceneObject& o = engine.CreateObject("Hitter " + tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition({50, 50, 50});
    return o.AddComponent<BoxCollider>();
  }

  bool Logged(const std::string& text) const {
    for (const LogLine& l : Log::Lines()) {
      if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void Frame() { engine.Tick(1.0 / 60.0); }

  Engine engine;
};

}  // namespace rubble::test
