// Shake (continuous jitter), Clipper (drag-turned within limits) and LookAtTargets.
#include <cmath>

#include <gtest/gtest.h>

#include "game/camera/clipper.h"
#include "game/camera/look_at_targets.h"
#include "game/camera/shake.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/virtual_axis.h"

namespace rubble::test {
namespace {

// Checks three independent camera components without a fixture: each engine test builds its own
// scene, sets the component's fields, ticks at a fixed step and reads the resulting transform. The
// jitter tests seed the random generator and count displaced frames, since single offsets are not
// predictable. The drag-turned component reads its input from the global axis registry, so its
// test clears that registry at both ends. Its angle limit is also checked alone, through a table
// of values.
constexpr double kDt = 1.0 / 60.0;

TEST(ShakeTest, JittersWithinRangeAndReturnsBetweenJitters) {
  Random::InitState(5);
  Engine engine;
  SceneObject& o = engine.CreateObject("Jitter");
  const Vec3 home{0, 10, 0};
  o.GetTransform().SetLocalPosition(home);
  o.AddConfigured<Shake>([](Shake& s) {
    // The zero in z switches that axis off, which the loop checks apart from the x and y bounds.
    s.forceRange = {1, 2, 0};
    s.shakeDuration = 0.05f;
    s.shakeInterval = 0.2f;
  });
  // 120 frames are 2 s, or about ten intervals of 0.2 s, with the object displaced for roughly a
  // quarter of the time.
  int away = 0, atHome = 0;
  for (int i = 0; i < 120; ++i) {
    engine.Tick(kDt);
    const Vec3 d = o.GetTransform().LocalPosition() - home;
    EXPECT_LE(std::abs(d.x), 1.0f);
    EXPECT_LE(std::abs(d.y), 2.0f);
    EXPECT_FLOAT_EQ(d.z, 0);
    (d.Length() > 0 ? away : atHome) += 1;
  }
  EXPECT_GT(away, 0);
  EXPECT_GT(atHome, away) << "a jitter is held 0.05 s of every 0.2 s";
}

TEST(ShakeTest, DefaultsNeverSettle) {
  Random::InitState(6);
  Engine engine;
  SceneObject& o = engine.CreateObject("Jitter");
  o.AddComponent<Shake>();
  // The first second is not counted, so a quiet start before the first jitter cannot spoil the
  // count.
  engine.RunSeconds(1, kDt);
  int away = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Tick(kDt);
    away += o.GetTransform().LocalPosition().Length() > 0;
  }
  EXPECT_EQ(away, 60) << "held 0.5 s, renewed every 0.1 s";
}

struct AngleCase {
  float angle, min, max, expected;
};

class ClampAngleTable : public ::testing::TestWithParam<AngleCase> {};

// An angle beyond a full circle is moved by 360 one time before the limits apply: -390 becomes -30
// and 380 becomes 20, while 100 is not wrapped and goes straight to the limit of 45.
TEST_P(ClampAngleTable, WrapsOnceThenClamps) {
  const AngleCase& c = GetParam();
  EXPECT_FLOAT_EQ(Clipper::ClampAngle(c.angle, c.min, c.max), c.expected);
}

// The last row tells one wrap from a complete one: -760 + 360 is -400, while wrapping twice would
// give -40, which lies within the limits of 400.
INSTANTIATE_TEST_SUITE_P(Table, ClampAngleTable,
                         ::testing::Values(AngleCase{10, -45, 45, 10}, AngleCase{100, -45, 45, 45},
                                           AngleCase{-100, -45, 45, -45}, AngleCase{-390, -45, 45, -30},
                                           AngleCase{380, -45, 45, 20}, AngleCase{-800, -45, 45, -45},
                                           AngleCase{800, -45, 45, 45}, AngleCase{-380, -360, 360, -20},
                                           AngleCase{-760, -400, 400, -400}));

TEST(ClipperTest, DragTurnsWithinLimitsAndTurnsTheOtherObjectToFaceIt) {
  VirtualAxes::Clear();
  Engine engine;
  VirtualAxis mouseX("Mouse X"), mouseY("Mouse Y");
  mouseX.Register();
  mouseY.Register();
  SceneObject& gun = engine.CreateObject("Gun");
  gun.GetTransform().SetPosition({0, 0, 10});
  SceneObject& self = engine.CreateObject("Clipper");
  Clipper& clip = self.AddConfigured<Clipper>([&](Clipper& c) { c.clipper = gun; });
  engine.Tick(kDt);

  // The capture must exist before the tick that logs the angles. The roll of -5 appears there as
  // 355, the same angle in the 0 to 360 range.
  LogCapture log;
  mouseX.Update(6);  // 600 degrees a second of yaw
  mouseY.Update(3);  // 300 degrees a second of roll, the other way
  engine.Tick(kDt);
  EXPECT_NEAR(clip.currentYRotation, 10, 1e-3);
  EXPECT_NEAR(clip.currentZRotation, -5, 1e-3);
  EXPECT_NEAR(self.GetTransform().EulerAngles().y, 10, 1e-2);
  EXPECT_TRUE(log.Contains("(0.00, 10.00, 355.00)", LogLevel::Info));

  // Both axes keep their values, so yaw would pass 300 degrees and roll -150 without the limits.
  engine.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(clip.currentYRotation, 45);
  EXPECT_FLOAT_EQ(clip.currentZRotation, -45);

  const Vec3 toSelf = (self.GetTransform().Position() - gun.GetTransform().Position()).Normalized();
  // A dot product within 1e-4 of 1 allows an error of about 0.8 degrees.
  EXPECT_NEAR(Vec3::Dot(gun.GetTransform().Forward(), toSelf), 1, 1e-4);
  VirtualAxes::Clear();
}

TEST(LookAtTargetsTest, FacesLastActiveTargetAndKeepsItWhenNoneIsActive) {
  Engine engine;
  SceneObject& a = engine.CreateObject("A");
  a.GetTransform().SetPosition({10, 0, 0});
  SceneObject& b = engine.CreateObject("B");
  b.GetTransform().SetPosition({0, 0, 10});
  SceneObject& c = engine.CreateObject("C");
  c.GetTransform().SetPosition({-10, 0, 0});
  // The last entry in the list is inactive, so choosing by position alone would give c instead of
  // b.
  c.SetActive(false);
  SceneObject& self = engine.CreateObject("Looker");
  LookAtTargets& look = self.AddConfigured<LookAtTargets>([&](LookAtTargets& l) { l.targets = {a, b, c}; });
  engine.Tick(kDt);
  EXPECT_EQ(look.target.Get(), &b);
  EXPECT_NEAR(Vec3::Dot(self.GetTransform().Forward(), Vec3(0, 0, 1)), 1, 1e-4);

  // The kept target is itself inactive now: activity matters when a target is picked, not for
  // holding on to it.
  a.SetActive(false);
  b.SetActive(false);
  engine.Tick(kDt);
  EXPECT_EQ(look.target.Get(), &b) << "no active target keeps the previous one";

  c.SetActive(true);
  engine.Tick(kDt);
  EXPECT_EQ(look.target.Get(), &c);
  EXPECT_NEAR(Vec3::Dot(self.GetTransform().Forward(), Vec3(-1, 0, 0)), 1, 1e-4);
}

}  // namespace
}  // namespace rubble::test
