// Random registration churn: objects with bodies and colliders (some on children, some
// triggers) are enabled, disabled, destroyed, reparented and edited between steps, also from
// inside callbacks; the world must keep matching the components and never crash.
#include "physics/physics_fixture.h"
#include "platform/core/random.h"

namespace rubble {
namespace {

using test::PhysicsTest;

// Makes random changes from inside callbacks, while the world is still delivering a step's events.
// It may remove either side of the pair or flip the other body between kinematic and dynamic; the
// default case leaves things alone.
struct Mischief : ComponentOf<Mischief> {
  void Poke(SceneObject& other) {
    switch (Random::Range(0, 5)) {
      case 0: other.SetActive(false); break;
      case 1: Engine::Current().Destroy(&other); break;
      case 2: Object().SetActive(false); break;
      case 3:
        if (auto* rb = other.GetComponent<RigidBody>()) rb->SetKinematic(!rb->IsKinematic());
        break;
      default: break;
    }
  }
  void OnContactBegin(const Contact& c) override { Poke(c.collider->Object()); }
  void OnTriggerEnter(Collider& other) override { Poke(other.Object()); }
};

// The parameter is the random seed, so a failing case can be replayed by its number.
class Churn : public PhysicsTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Churn, WorldStaysConsistent) {
  Random::InitState(GetParam());
  StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40});
  // Handles, because objects are destroyed along the way. Entries are not removed, so Get() may
  // return null and has to be checked before use.
  std::vector<Handle<SceneObject>> objs;
  auto spawn = [&] {
    SceneObject* parent = nullptr;
    // The integer upper bound is exclusive, which keeps the index in range. A parent that has
    // since been destroyed comes back as null, and the new object becomes a root.
    if (!objs.empty() && Random::Value() < 0.3f) parent = objs[Random::Range(0, int(objs.size()))].Get();
    SceneObject& o = engine.CreateObject("o", parent);
    o.GetTransform().SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(0.5f, 6.0f), Random::Range(-5.0f, 5.0f)});
    if (Random::Value() < 0.5f) o.AddComponent<BoxCollider>();
    else o.AddConfigured<SphereCollider>([](SphereCollider& s) { s.SetTrigger(Random::Value() < 0.3f); });
    if (Random::Value() < 0.6f) o.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetKinematic(Random::Value() < 0.3f); });
    if (Random::Value() < 0.3f) o.AddComponent<Mischief>();
    objs.emplace_back(&o);
  };
  // Start with a populated scene; the rounds below then make up to 300 random edits.
  for (int i = 0; i < 30; ++i) spawn();
  for (int round = 0; round < 60; ++round) {
    for (int k = 0; k < 5; ++k) {
      SceneObject* o = objs[Random::Range(0, int(objs.size()))].Get();
      if (!o) continue;
      switch (Random::Range(0, 9)) {
        case 0: o->SetActive(!o->ActiveSelf()); break;
        case 1: engine.Destroy(o); break;
        case 2: {
          SceneObject* p = objs[Random::Range(0, int(objs.size()))].Get();
          // p may be null when its object is gone, which detaches o just like the explicit null
          // does.
          if (p != o) o->SetParent(Random::Value() < 0.5f ? p : nullptr);
          break;
        }
        case 3:
          if (auto* c = o->GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
          break;
        case 4:
          if (auto* c = o->GetComponent<Collider>()) c->SetTrigger(!c->IsTrigger());
          break;
        case 5:
          if (auto* rb = o->GetComponent<RigidBody>()) rb->SetEnabled(!rb->Enabled());
          else o->AddComponent<RigidBody>();
          break;
        case 6:
          // Removes the body alone, so the colliders that belonged to it have to be registered
          // anew without it.
          if (auto* rb = o->GetComponent<RigidBody>()) engine.Destroy(rb);
          break;
        case 7: o->GetTransform().SetLocalScale(Vec3::One() * Random::Range(0.5f, 2.0f)); break;
        // Spawning in the remaining case makes up for destroyed objects, so later rounds still
        // have something to edit.
        default: spawn(); break;
      }
    }
    Steps(2);
    // Checked after each round's two steps, and it stops at the first mismatch, so the cause lies
    // in recent edits or callbacks.
    ASSERT_EQ(world.Validate(), "") << "round " << round;
    (void)Physics::OverlapSphere({0, 1, 0}, 4);
    (void)Physics::RaycastAll(Ray({-20, 1, 0}, {1, 0, 0}));
  }
}

// Eight independent runs, each with its own sequence of edits.
INSTANTIATE_TEST_SUITE_P(Seeds, Churn, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace rubble
