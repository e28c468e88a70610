// The traffic driver steers only cars that are on the road: one the tornado lifted or let go of
// keeps the motion the tornado gave it.
#include <gtest/gtest.h>

#include "game/scenes/city/city_behaviours.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
namespace {

TEST(TrafficDriver, DrivesCarsOnTheRoadOnly) {
  const struct {
    const char* name;
    float height;     // above the road
    const char* tag;
    bool driven;
  } cases[] = {
      {"on the road", 0.0f, "TrafficCar", true},
      {"lifted off the road", 3.0f, "TrafficCar", false},
      {"let go by the tornado", 0.0f, "Destroyed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    PhysicsWorld::Install(engine);
    SceneObject& car = engine.CreateObject("Car");
    car.SetTag(c.tag);
    car.GetTransform().SetPosition({0, c.height, 0});
    RigidBody& body = car.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    car.AddComponent<BoxCollider>();
    car.AddConfigured<TrafficDriver>([](TrafficDriver& d) {
      d.waypoints = {{0, 0, 50}, {50, 0, 50}};
      d.speed = 8;
    });
    engine.Tick(1.0 / 60.0);
    body.SetVelocity({3, 0, 0});  // what a push sideways leaves
    engine.Tick(0.02);
    const Vec3 v = body.Velocity();
    if (c.driven) {
      EXPECT_NEAR(v.z, 8, 0.5f) << "steered toward the next waypoint";
    } else {
      EXPECT_NEAR(v.x, 3, 1e-3f) << "left alone";
      EXPECT_NEAR(v.z, 0, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace rubble
