// The physics benchmark's city built and stepped through the physics library alone, with the
// settings our layer gives the same components (box margins, sleeping and swept-sphere
// thresholds, drag, friction), so that the difference is the layer's own work.
#include "plain_bullet_city.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/random.h"

namespace rubble::bench {
namespace {

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Member order matters: the dispatcher and the world keep pointers to the members declared above
// them, so those must be built first and destroyed last.
struct PlainWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  ~PlainWorld() {
    // Bodies are destroyed before the world, being declared after it, so they must leave it here;
    // otherwise the world's destructor would walk freed bodies.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btBoxShape* Box(btVector3 half) {
    auto shape = std::make_unique<btBoxShape>(half);
    // A quarter of the shortest half extent, at most 0.04: a half extent of 0.5 gives 0.125 and is
    // capped to 0.04, while 0.1 would give 0.025.
    shape->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.25)));
    auto* raw = shape.get();
    shapes.push_back(std::move(shape));
    return raw;
  }

  btRigidBody& Add(btScalar mass, btCollisionShape* shape, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = btScalar(0.6);
    info.m_restitution = 0;
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // Bullet derives a kinematic body's velocity from the difference between these two transforms,
    // so a stale one at the origin would look like a huge jump.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    auto& ref = *body;
    bodies.push_back(std::move(body));
    return ref;
  }
};

}  // namespace

// The pointers are borrowed from bodies; they stay valid as that vector grows because each body
// has its own allocation.
struct PlainBulletCity::World : PlainWorld {
  std::vector<btRigidBody*> released;
};

PlainBulletCity::PlainBulletCity() : impl(std::make_unique<World>()) {
  // This hook is a global of the library, so it applies to every Bullet world in the process, not
  // just this one.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  World& w = *impl;
  w.world.setGravity(btVector3(0, btScalar(-9.81), 0));
  // Resting pieces keep their bounds; only what moves is refreshed.
  w.world.setForceUpdateAllAabbs(false);
  w.world.addRigidBody(&w.Add(0, w.Box({200, 0.5f, 200}), {0, -0.5f, 0}));

  // One shape serves all 3,300 pieces; Add still works out the inertia for each released body.
  btBoxShape* piece = w.Box({0.5f, 0.5f, 0.5f});
  std::vector<btRigidBody*>& released = w.released;
  int made = 0;
  for (int gx = 0; gx < 6 && made < 33; ++gx)
    for (int gz = 0; gz < 6 && made < 33; ++gz, ++made) {
      const bool release = made >= 30;
      const btVector3 base(gx * 14.0f - 35, 0, gz * 14.0f - 35);
      for (int i = 0; i < 100; ++i) {
        // Piece 37 has i % 5 = 2, i / 25 = 1 and (i / 5) % 5 = 2, so it sits at x 2.04, y 1.53, z
        // 2.04 from the building's corner.
        const btVector3 at = base + btVector3((i % 5) * 1.02f, (i / 25) * 1.02f + 0.51f, ((i / 5) % 5) * 1.02f);
        btRigidBody& b = w.Add(release ? 1 : 0, piece, at);
        if (release) {
          // Angular drag 0.05 per second at 50 steps a second; CCD as for a 1 m box.
          b.setDamping(0, btScalar(1 - std::pow(1 - 0.05 * 0.02, 1 / 0.02)));
          // The swept test starts once a piece moves more than 0.5 m in a step, which at 0.02 s
          // means faster than 25 m/s.
          b.setCcdMotionThreshold(0.5f);
          b.setCcdSweptSphereRadius(0.4f);
          b.setSleepingThresholds(0.15f, 0.15f);
          w.world.addRigidBody(&b);
          b.activate(true);
          released.push_back(&b);
        } else {
          b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
          w.world.addRigidBody(&b);
          b.forceActivationState(ISLAND_SLEEPING);
        }
      }
    }
  Random::InitState(7);
  for (btRigidBody* b : released)
    b->setLinearVelocity(btVector3(Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 4.0f), Random::Range(-3.0f, 3.0f)));

}

// Defined here because unique_ptr needs the complete World to delete it, and the header only
// declares that type.
PlainBulletCity::~PlainBulletCity() = default;

int PlainBulletCity::ObjectCount() const { return impl->world.getNumCollisionObjects(); }

double PlainBulletCity::StepMs() {
  const auto t0 = std::chrono::steady_clock::now();
  // Zero substeps makes Bullet take exactly one step of the given length instead of saving time up
  // for its fixed 1/60 s steps.
  impl->world.stepSimulation(btScalar(0.02), 0);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The pieces start at a mean height of 2.04 (floors at 0.51, 1.53, 2.55 and 3.57), so a lower
// result shows the collapse. The constructor releases 300, so the divisor is not zero.
double PlainBulletCity::ReleasedMeanY() const {
  double y = 0;
  for (btRigidBody* b : impl->released) y += b->getWorldTransform().getOrigin().y();
  return y / static_cast<double>(impl->released.size());
}

}  // namespace rubble::bench
