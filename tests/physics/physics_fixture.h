#pragma once
// A small physics scene for tests: an engine with a physics world, helpers to place boxes,
// spheres and bodies, and a recorder of contact and trigger callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace rubble::test {

/// Writes "<id>.<event>:<other object>" for every callback it receives.
struct CallbackLog : ComponentOf<CallbackLog> {
  std::vector<std::string>* out = nullptr;
  std::string id;
  std::vector<Contact> contacts;  // begin contacts as received (pointers valid while objects live)
  void Put(const char* ev, const Collider& other) { if (out) out->push_back(id + "." + ev + ":" + other.Object().Name()); }
  void OnContactBegin(const Contact& c) override { Put("begin", *c.collider); contacts.push_back(c); }
  void OnContactStay(const Contact& c) override { Put("stay", *c.collider); }
  void OnContactEnd(const Contact& c) override { Put("end", *c.collider); }
  void OnTriggerEnter(Collider& o) override { Put("enter", o); }
  void OnTriggerStay(Collider& o) override { Put("tstay", o); }
  void OnTriggerExit(Collider& o) override { Put("exit", o); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);

  SceneObject& StaticBox(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
    SceneObject& o = engine.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(pos);
    o.AddConfigured<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
    return o;
  }
  /// A box with a rigid body (dynamic unless kinematic is set).
  SceneObject& BodyBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, bool kinematic = false) {
    SceneObject& o = StaticBox(name, pos, size);
    o.AddConfigured<RigidBody>([&](RigidBody& rb) { rb.SetKinematic(kinematic); });
    return o;
  }
  SceneObject& Ball(const std::string& name, Vec3 pos, float radius = 0.5f) {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.AddConfigured<SphereCollider>([&](SphereCollider& s) { s.SetRadius(radius); });
    o.AddComponent<RigidBody>();
    return o;
  }
  CallbackLog& Watch(SceneObject& o, std::vector<std::string>& out, const std::string& id) {
    return o.AddConfigured<CallbackLog>([&](CallbackLog& l) {
      l.out = &out;
      l.id = id;
    });
  }
  /// n fixed steps of 0.02 s.
  void Steps(int n) { engine.RunFrames(n, 0.02); }
};

inline std::size_t CountOf(const std::vector<std::string>& v, const std::string& s) {
  std::size_t n = 0;
  for (const auto& x : v) n += x == s;
  return n;
}

}  // namespace rubble::test
