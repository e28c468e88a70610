// The orbit follow camera, stage by stage: placement on the ring, the rings for a height, the
// pull-back and sway with speed, the clipping ray, the wrap of the angle, the frozen world and
// the missing target; and degenerate set-ups that must never give the camera a value that is
// not finite.
#include <cmath>

#include <gtest/gtest.h>

#include "game/camera/third_person_camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_axis.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace rubble::test {
namespace {

// Checks the orbit camera mostly by calling Step() directly, so one pass through its stages can be
// compared with worked numbers. The stages leave their results in public fields, from the chosen
// ring through the reference distance and height to the clip-corrected values, and the tests read
// these as well as the final transform. Angle, height and position carry over between steps, so
// the order of steps within a test matters. The fixture sets the global time scale, axis registry
// and log echo and puts them back afterwards. The zoom and sway effects are also tried alone.
constexpr float kTol = 1e-3f;

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, kTol) << what;
  EXPECT_NEAR(a.y, b.y, kTol) << what;
  EXPECT_NEAR(a.z, b.z, kTol) << what;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class OrbitCameraTest : public ::testing::Test {
 protected:
  OrbitCameraTest() {
    Log::SetConsoleEcho(false);
    VirtualAxes::Clear();
    Time::SetScale(1);
    PhysicsWorld::Install(engine);
    target = &engine.CreateObject("Target");
    target->GetTransform().SetPosition(origin);
    SceneObject& cam = engine.CreateObject("Camera");
    camera = &cam.AddConfigured<ThirdPersonCamera>([&](ThirdPersonCamera& c) {
      c.follow = target;
      c.lookAt = target;
      // Rings in height order (the class defaults put the top ring below the middle one).
      c.topRing = OrbitRing(2, 5);
    });
    engine.Tick();  // start: the middle ring's height
  }
  ~OrbitCameraTest() override {
    VirtualAxes::Clear();
    Time::SetScale(1);
    Log::SetConsoleEcho(true);
  }

  Vec3 CameraPosition() const { return camera->GetTransform().Position(); }
  /// Holds the height where the test wants it (the lock path of the input stage).
  void HoldHeight(float h) {
    // The lock stays on for later steps, so a test can call this again with another height and get
    // a ring that does not depend on the previous one.
    camera->lockHeight = true;
    camera->fixedHeight = h;
  }

  Engine engine;
  // Away from the world origin and different in x and z, so an offset mistaken for a world
  // position, or swapped axes, would show.
  Vec3 origin{10, 0, -4};
  SceneObject* target = nullptr;
  ThirdPersonCamera* camera = nullptr;
};

TEST_F(OrbitCameraTest, AngleZeroSitsAtDistanceAlongXAndHeightUp) {
  camera->useTargetNormal = false;
  // The middle ring has radius 5 and height 3, which gives the offset (5, 3, 0). Forward is level
  // and points from the camera's side toward the target, while the transform's own forward also
  // tilts down to it.
  camera->Step();
  ExpectNear(camera->right, {0, 0, -1}, "right");
  ExpectNear(camera->forward, {-1, 0, 0}, "forward");
  ExpectNear(CameraPosition(), origin + Vec3(5, 3, 0), "middle ring at angle 0");
  ExpectNear(camera->GetTransform().Forward(), (origin - CameraPosition()).Normalized(), "faces the target");
}

TEST_F(OrbitCameraTest, CameraUnderATurnedParentStillFacesItsTarget) {
  SceneObject& holder = engine.CreateObject("Holder");
  // If the rotation were written as a local one, the camera would look 70 degrees past its target.
  holder.GetTransform().SetEulerAngles({0, 70, 0});
  camera->Object().SetParent(&holder);
  camera->useTargetNormal = false;
  camera->Step();
  ExpectNear(CameraPosition(), origin + Vec3(5, 3, 0), "placed in world space");
  ExpectNear(camera->GetTransform().Forward(), (origin - CameraPosition()).Normalized(), "the parent's turn is not added");
}

TEST_F(OrbitCameraTest, PositiveAngleTurnsClockwiseSeenFromAbove) {
  // Locking the angle puts it at exactly 90 without any axis input: the offset (5, 3, 0) becomes
  // (0, 3, -5).
  camera->lockTranslation = true;
  camera->fixedTranslation = 90;
  camera->Step();
  ExpectNear(CameraPosition(), origin + Vec3(0, 3, -5), "a quarter turn clockwise takes +x to -z");
}

TEST_F(OrbitCameraTest, RingForHeight) {
  // Top narrower than middle (t² toward it), bottom narrower than middle (√t away from it).
  struct Case {
    float height;
    float radius, ringHeight;
    const char* what;
  };
  // Both halfway rows have t = 0.5 and differ from a straight blend: toward the top the radius is
  // 5 - 3 * 0.25 = 4.25 and not 3.5, and up from the bottom it is 1 + 4 * 0.707 = 3.83 and not 3.
  // Outside the rings nothing is extrapolated.
  const Case cases[] = {
      {9, 2, 5, "above the top ring: the top ring itself"},
      {5, 2, 5, "on the top ring"},
      {4, 5 + (2 - 5) * 0.25f, 4, "halfway to a narrower ring: t squared"},
      {3, 5, 3, "on the middle ring"},
      {1, 1 + 4 * std::sqrt(0.5f), 1, "halfway up from a narrower ring: square root of t"},
      {-1, 1, -1, "on the bottom ring"},
      {-7, 1, -1, "below the bottom ring: the bottom ring itself"},
  };
  for (const Case& c : cases) {
    HoldHeight(c.height);
    camera->Step();
    EXPECT_NEAR(camera->cameraRing.radius, c.radius, kTol) << c.what;
    EXPECT_NEAR(camera->referenceHeight, c.ringHeight, kTol) << c.what;
    EXPECT_NEAR(camera->referenceDistance, c.radius, kTol) << c.what << ": the distance is the ring's radius";
  }
}

TEST_F(OrbitCameraTest, DefaultRingsPutTheTopRingFirst) {
  // Built outside the engine just to read the class defaults, which the fixture has overridden for
  // its own camera.
  ThirdPersonCamera defaults;
  EXPECT_FLOAT_EQ(defaults.topRing.height, 1.4f);
  camera->topRing = defaults.topRing;
  // The height is still 3 from the start, equal to the middle ring's, so the result depends on the
  // top ring being compared first.
  camera->Step();
  EXPECT_FLOAT_EQ(camera->cameraRing.radius, 2) << "height 3 passes the first test (at or above 1.4)";
  EXPECT_FLOAT_EQ(camera->referenceHeight, 1.4f);
}

TEST_F(OrbitCameraTest, HeightInputIsClampedToTheOuterRings) {
  VirtualAxis vertical("Mouse Y");
  vertical.Register();
  vertical.Update(-100);  // inverted: pushes the height up
  camera->Step();
  EXPECT_FLOAT_EQ(camera->referenceHeight, camera->topRing.height);
  EXPECT_FLOAT_EQ(camera->cameraRing.radius, camera->topRing.radius);
  // The two pushes are equal and opposite. If the stored height were not limited, this one would
  // lead back to 3 instead of reaching the bottom ring.
  vertical.Update(100);
  camera->Step();
  EXPECT_FLOAT_EQ(camera->referenceHeight, camera->bottomRing.height);
}

TEST_F(OrbitCameraTest, TurnBeyondAFullCircleWrapsOnlyOnce) {
  VirtualAxis horizontal("Mouse X");
  horizontal.Register();
  horizontal.Update(80);  // 80 x multiplier 10 = 800 degrees in one step
  camera->Step();
  // 800 - 360 = 440: the wrap is a single subtraction, so a large enough step leaves the angle
  // above a full circle.
  EXPECT_FLOAT_EQ(camera->cameraTranslation, 440);
  horizontal.Update(-60);
  camera->Step();
  // 440 - 600 = -160 is below zero, so one turn is added and the angle becomes 200.
  EXPECT_FLOAT_EQ(camera->cameraTranslation, 440 - 600 + 360);
}

TEST_F(OrbitCameraTest, ZoomOutGrowsWithSpeedBetweenStartAndCap) {
  ZoomOutOnMotionEffect zoom;
  // The factor grows by 0.06 for each unit of speed above 10 and stops at 1.3, which is reached at
  // 15: a speed of 12.5 gives 1 + 2.5 * 0.06 = 1.15. When disabled it is exactly 1, so multiplying
  // by it changes nothing.
  const struct {
    float speed, factor;
  } cases[] = {{0, 1}, {10, 1}, {11, 1.06f}, {12.5f, 1.15f}, {15, 1.3f}, {40, 1.3f}};
  for (const auto& c : cases) EXPECT_NEAR(zoom.GetDistanceIncreaseForSpeed(c.speed), c.factor, kTol) << c.speed;
  zoom.enabled = false;
  EXPECT_EQ(zoom.GetDistanceIncreaseForSpeed(15), 1);
}

TEST_F(OrbitCameraTest, FollowedBodySpeedPullsTheCameraBack) {
  RigidBody& body = target->AddComponent<RigidBody>();
  body.SetUseGravity(false);
  // The speed comes from the body on the followed object. No tick runs before Step(), so physics
  // cannot alter it, and the factor 1.15 takes the distance from 5 to 5.75.
  body.SetVelocity({0, 0, 12.5f});
  camera->motionShake.enabled = false;
  camera->useTargetNormal = false;
  camera->Step();
  EXPECT_NEAR(camera->referenceDistance, 5 * 1.15f, kTol);
}

TEST_F(OrbitCameraTest, MotionShakeStartsAtStartSpeed) {
  MotionShakeEffect shake;
  EXPECT_EQ(shake.Update(9.9f, 0.02f), Vec3());
  EXPECT_FALSE(shake.running);
  const Vec3 atStart = shake.Update(10, 0.02f);
  EXPECT_TRUE(shake.running);
  EXPECT_FLOAT_EQ(shake.phase, 0.02f);
  // The sway follows the engine clock and not the phase, which merely adds up the step times. No
  // tick has run since the update, so the same clock value can be used to work out the expected
  // offset.
  const float clock = static_cast<float>(Time::Now());
  EXPECT_NEAR(atStart.x, 0.03f * std::sin(clock * 7.5f), 1e-6f) << "start intensity sideways";
  EXPECT_NEAR(atStart.y, 0.02f * std::sin(clock * 15 + 0.5f * 3.14159265f), 1e-6f) << "start intensity up";
  EXPECT_EQ(atStart.z, 0);
}

TEST_F(OrbitCameraTest, ClipRayScalesAgainstTheClipLength) {
  // A wall across the ray from the target toward the camera at (5, 3, 0) from the target.
  SceneObject& wall = engine.CreateObject("Wall");
  // A layer of its own lets the test show the wall to the ray or hide it by changing just the
  // mask.
  wall.SetLayer(8);
  wall.GetTransform().SetPosition(origin + Vec3(3, 0, 0));
  wall.AddComponent<BoxCollider>().SetSize({0.2f, 20, 20});
  camera->useTargetNormal = false;
  // The camera is held this far short of the hit, so it does not sit in the wall's face.
  camera->clippingOffset = 0.5f;
  camera->Step();  // places the camera; the ray of the next step aims at it
  ASSERT_EQ(camera->noClippingDistance, camera->referenceDistance) << "the default mask sees nothing";

  camera->avoidClippingLayerMask = layers::Bit(8);
  camera->Step();
  // The target-to-camera line is about 5.83 long, but the scale divides by the clip length of 5.
  // The hit at 3.382 less the offset 0.5 gives 2.882, so the scale is 0.576, the distance 2.882
  // and the height 1.729.
  const float b = std::sqrt(34.0f), length = 5;  // min(ring distance, clipDistance 5)
  const float hit = 2.9f * b / 5;                // the wall face at x = 2.9 along (5, 3, 0)/b
  const float scale = (hit - 0.5f) / length;
  EXPECT_NEAR(camera->noClippingHeight, 3 * scale, kTol);
  EXPECT_NEAR(camera->noClippingDistance, 5 * scale, kTol);
  ExpectNear(CameraPosition(), origin + Vec3(5 * scale, 3 * scale, 0), "placed at the corrected distance");
}

TEST_F(OrbitCameraTest, FrozenWorldMovesNothing) {
  RigidBody& body = target->AddComponent<RigidBody>();
  body.SetUseGravity(false);
  // 14 is above the sway's start speed of 10, so its phase is advancing before the freeze and a
  // stage that still ran would change it.
  body.SetVelocity({0, 0, 14});
  engine.RunFrames(10);
  const Vec3 before = CameraPosition();
  // A copy, so the comparison at the end is against the values from before the freeze.
  const MotionShakeEffect shake = camera->motionShake;
  Time::SetScale(0);
  target->GetTransform().SetPosition(origin + Vec3(30, 0, 0));
  engine.RunFrames(20);
  ExpectNear(CameraPosition(), before, "no stage runs while the time scale is 0");
  EXPECT_EQ(camera->motionShake.phase, shake.phase);
}

TEST_F(OrbitCameraTest, NoFollowTargetSkipsTheStep) {
  camera->GetTransform().SetPosition({1, 2, 3});
  camera->follow = nullptr;
  camera->Step();
  ExpectNear(CameraPosition(), {1, 2, 3}, "without follow");
  // The follow target is put back so that the second half tests the missing lookAt alone.
  camera->follow = target;
  camera->lookAt = nullptr;
  camera->Step();
  ExpectNear(CameraPosition(), {1, 2, 3}, "without lookAt");
}

TEST_F(OrbitCameraTest, DegenerateSetUpsNeverReachTheCameraAsNaN) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer; each one bends a camera and
    // target that have already started.
    void (*arrange)(ThirdPersonCamera&, SceneObject&);
  };
  const Case cases[] = {
      {"target rolled so its up is world x (zero right vector)",
       [](ThirdPersonCamera& c, SceneObject& t) {
         c.useTargetNormal = true;
         // A roll of -90 about z takes the target's up from +y to +x. The cross product of
         // parallel vectors is zero, and normalizing it would divide by zero.
         t.GetTransform().SetEulerAngles({0, 0, -90});
       }},
      {"ring of radius 0 (square root of a rounding error)",
       [](ThirdPersonCamera& c, SceneObject&) {
         // Identical rings leave no height difference to divide by, and at radius 0 a tiny
         // negative rounding error under the square root would give NaN.
         c.lockHeight = true;
         c.fixedHeight = 0.3f;
         c.topRing = OrbitRing(0, 0.3f);
         c.middleRing = OrbitRing(0, 0.3f);
         c.bottomRing = OrbitRing(0, 0.3f);
       }},
      {"zero clip length",
       [](ThirdPersonCamera& c, SceneObject&) {
         c.avoidClippingLayerMask = layers::kAll;
         // The clip scale divides by the smaller of the ring distance and this value, so zero here
         // means a zero divisor.
         c.clipDistance = 0;
       }},
      {"camera on top of its target (zero ray direction)",
       [](ThirdPersonCamera& c, SceneObject& t) {
         c.avoidClippingLayerMask = layers::kAll;
         c.GetTransform().SetPosition(t.GetTransform().Position());
       }},
      {"rings all of height 0 and radius 0 (camera lands on the target)",
       [](ThirdPersonCamera& c, SceneObject&) {
         c.topRing = c.middleRing = c.bottomRing = OrbitRing(0, 0);
         c.avoidClippingLayerMask = layers::kAll;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own pair of objects, so a bent ring or rotation does not carry over into
    // the next one.
    SceneObject& t = engine.CreateObject("T");
    t.GetTransform().SetPosition({3, 1, 2});
    SceneObject& o = engine.CreateObject("C");
    auto& cam = o.AddConfigured<ThirdPersonCamera>([&](ThirdPersonCamera& x) {
      x.follow = &t;
      x.lookAt = &t;
    });
    engine.Tick();
    c.arrange(cam, t);
    // Repeated because one step's position feeds the next step's ray: a bad value may show up
    // late.
    for (int i = 0; i < 3; ++i) cam.Step();
    EXPECT_TRUE(Finite(o.GetTransform().Position()));
    EXPECT_TRUE(Finite(o.GetTransform().Forward()));
    EXPECT_TRUE(std::isfinite(cam.referenceDistance));
    EXPECT_TRUE(std::isfinite(cam.noClippingDistance));
  }
}

TEST_F(OrbitCameraTest, SetOrbitRingStoresOnlyKnownPositions) {
  camera->SetOrbitRing(OrbitPosition::Bottom, OrbitRing(7, -2));
  EXPECT_EQ(camera->bottomRing.radius, 7);
  EXPECT_EQ(camera->bottomRing.color, Color::Green()) << "the two-value ring is green";
  // 5 matches none of the ring positions, so the call must leave the three rings as they were,
  // including the bottom ring just set to radius 7.
  camera->SetOrbitRing(static_cast<OrbitPosition>(5), OrbitRing(9, 9));
  EXPECT_EQ(camera->topRing.radius, 2);
  EXPECT_EQ(camera->topRing.height, 5);
  EXPECT_EQ(camera->middleRing.radius, 5);
  EXPECT_EQ(camera->bottomRing.radius, 7);
}

}  // namespace
}  // namespace rubble::test
