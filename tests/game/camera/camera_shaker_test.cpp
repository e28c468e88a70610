// The decaying camera shake: one haptic pulse per accepted request, requests while shaking
// dropped, distance weighting, a finger on the touch surface ending the shake.
#include <cmath>

#include <gtest/gtest.h>

#include "game/camera/camera_effect.h"
#include "game/camera/camera_shaker.h"
#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"

namespace rubble::test {
namespace {

// Drives the decaying shake through the two static CameraEffect::Shake forms, with and without a
// duration, and reads back the shaker's public state, the camera's position and the count of
// haptic pulses. A request takes effect inside the call, so several tests check it before any
// tick; ticks then decay the force and use up the time. The pulse record and the drag flag are
// global, so the constructor resets both. Home is away from the origin, so a camera sent to zero
// would not pass for one that returned.
class CameraShakerTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  const Vec3 kHome{1, 2, 3};

  CameraShakerTest() {
    Haptics::Reset();
    Touchpad::isBeingDrag = false;
    camera = &engine.CreateObject("Camera");
    camera->GetTransform().SetLocalPosition(kHome);
    shaker = &camera->AddComponent<CameraShaker>();
    engine.Tick(kDt);
  }
  ~CameraShakerTest() override { Touchpad::isBeingDrag = false; }

  Vec3 Position() const { return camera->GetTransform().LocalPosition(); }
  /// Largest distance from home over the frames run.
  float MaxOffsetOver(double seconds) {
    float most = 0;
    // Measuring also advances the engine, so these frames count toward the shake's duration in the
    // calling test.
    for (double t = 0; t < seconds; t += kDt) {
      engine.Tick(kDt);
      most = std::max(most, Vec3::Distance(Position(), kHome));
    }
    return most;
  }

  Engine engine;
  SceneObject* camera = nullptr;
  CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, EnabledShakerIsTheEntryPointsTarget) {
  EXPECT_EQ(CameraEffect::cameraShaker.Get(), shaker);
  SceneObject& second = engine.CreateObject("Second");
  CameraShaker& other = second.AddComponent<CameraShaker>();
  EXPECT_EQ(CameraEffect::cameraShaker.Get(), &other);
  other.SetEnabled(false);
  EXPECT_EQ(CameraEffect::cameraShaker.Get(), &other) << "disabling does not clear the registration";
  // Switching off and on again gives the first shaker the latest enable, and the latest enable
  // decides the target.
  shaker->SetEnabled(false);
  shaker->SetEnabled(true);
  EXPECT_EQ(CameraEffect::cameraShaker.Get(), shaker);
}

TEST_F(CameraShakerTest, EntryPointWithoutShakerDoesNothing) {
  // The object is gone at once, without a tick, so the entry point meets a missing shaker; a count
  // of zero shows that the request ends before the pulse.
  engine.DestroyImmediate(camera);
  CameraEffect::Shake({1, 1, 1}, {0, 0, 0});
  CameraEffect::Shake({1, 1, 1}, 5, {0, 0, 0});
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

TEST_F(CameraShakerTest, NearImpactMovesCameraAndReturnsHomeAfterDuration) {
  // The impact is at the camera itself, so distance takes nothing off. The force starts at -10 and
  // the first step leaves -10 * (1 - 2.5 / 60), about -9.583.
  CameraEffect::Shake({0, 10, 0}, kHome);
  EXPECT_TRUE(shaker->isShaking);
  EXPECT_EQ(Haptics::PulseCount(), 1);
  ASSERT_TRUE(Haptics::LastPulse().has_value());
  EXPECT_FLOAT_EQ(Haptics::LastPulse()->amplitude, 1);
  EXPECT_FLOAT_EQ(Haptics::LastPulse()->frequency, 1);
  EXPECT_EQ(shaker->originalPosition, kHome);
  EXPECT_EQ(shaker->shakePosition, kHome);
  // The reversed power, already decayed once by the first step inside the request.
  EXPECT_NEAR(shaker->shakeForce.y, -10 * (1 - 2.5 * kDt), 1e-4);
  EXPECT_FLOAT_EQ(shaker->shakeForce.x, 0);

  EXPECT_GT(MaxOffsetOver(1.0), 0.05f);
  // With the second already measured this makes 2.9 s; the next run reaches 3.1 s, so the two
  // checks lie on either side of the 3 s end.
  engine.RunSeconds(1.9, kDt);
  EXPECT_TRUE(shaker->isShaking) << "lasts shakeduration = 3 s";
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_EQ(Position(), kHome);
}

TEST_F(CameraShakerTest, ForceDecaysRoughlyExponentially) {
  CameraEffect::Shake({0, 10, 0}, kHome);
  engine.RunSeconds(1.0, kDt);
  const float remaining = shaker->shakeForce.Length() / 10.0f;
  // About 60 steps of (1 - 2.5 / 60) leave roughly 0.078 where the smooth curve gives 0.082; the
  // tolerance covers that step error.
  EXPECT_NEAR(remaining, std::exp(-2.5f), 0.02f);
  EXPECT_TRUE(shaker->isShaking);
}

TEST_F(CameraShakerTest, RequestWhileShakingChangesNothing) {
  CameraEffect::Shake({0, 10, 0}, kHome);
  engine.RunSeconds(1.0, kDt);
  // No tick runs between this snapshot and the second request, so a difference could come only
  // from the request.
  const Vec3 force = shaker->shakeForce, origin = shaker->originalPosition, at = shaker->shakePosition;
  CameraEffect::Shake({50, 0, 0}, 9, {7, 7, 7});
  EXPECT_EQ(shaker->shakeForce, force);
  EXPECT_EQ(shaker->originalPosition, origin);
  EXPECT_EQ(shaker->shakePosition, at);
  EXPECT_EQ(Haptics::PulseCount(), 1);
  // This reaches 3.05 s in total. Had the 9 s request been taken, the shaker would still be busy.
  engine.RunSeconds(2.05, kDt);
  EXPECT_FALSE(shaker->isShaking) << "the first shake keeps its remaining time";
}

TEST_F(CameraShakerTest, ImpactAtMaxDistanceDoesNotMoveButStillShakes) {
  // At 100 units the distance weighting brings the force to zero, yet the request is accepted: it
  // gives its pulse and occupies the shaker for the full 3 s.
  CameraEffect::Shake({10, 10, 10}, kHome + Vec3(100, 0, 0));
  EXPECT_EQ(Haptics::PulseCount(), 1);
  EXPECT_FLOAT_EQ(MaxOffsetOver(2.9), 0);
  EXPECT_TRUE(shaker->isShaking);
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(shaker->isShaking);
}

TEST_F(CameraShakerTest, FingerDownEndsShakeAtHome) {
  CameraEffect::Shake({0, 10, 0}, kHome);
  engine.RunSeconds(0.3, kDt);
  // Without this check the return home below could pass for a camera that had not moved.
  ASSERT_NE(Position(), kHome);
  Touchpad::isBeingDrag = true;
  engine.Tick(kDt);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_EQ(Position(), kHome);
}

TEST_F(CameraShakerTest, ZeroPowerOnlyEasesBackHome) {
  CameraEffect::Shake({0, 0, 0}, kHome);
  EXPECT_FLOAT_EQ(MaxOffsetOver(1.0), 0);
  EXPECT_TRUE(shaker->isShaking);
}

TEST_F(CameraShakerTest, TimedShakeMovesTheCameraForItsDuration) {
  CameraEffect::Shake({0, 10, 0}, 5, kHome);
  EXPECT_EQ(Haptics::PulseCount(), 1);
  EXPECT_GT(MaxOffsetOver(1.0), 0.05f);
  // 1.0 + 3.9 s is 4.9 s, just short of the 5 s asked for; the next 0.2 s pass it.
  engine.RunSeconds(3.9, kDt);
  EXPECT_TRUE(shaker->isShaking) << "a 5 s shake outlasts the untimed 3 s";
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_EQ(Position(), kHome);
}

TEST_F(CameraShakerTest, TimedShakeWithFingerDownGivesOnlyThePulse) {
  Touchpad::isBeingDrag = true;
  // The checks follow without a tick, so the call itself has to send the pulse and still leave the
  // shaker idle and the camera at home.
  CameraEffect::Shake({0, 10, 0}, 5, kHome);
  EXPECT_EQ(Haptics::PulseCount(), 1);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_EQ(Position(), kHome);
}

TEST_F(CameraShakerTest, DeactivatedMidShakeComesBackIdleAndHome) {
  CameraEffect::Shake({0, 10, 0}, kHome);
  engine.RunSeconds(0.3, kDt);
  // No frame runs between off and on, so the reset must come from the change of activity and not
  // from a step of the shake.
  camera->SetActive(false);
  camera->SetActive(true);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_EQ(Position(), kHome);
  CameraEffect::Shake({0, 10, 0}, kHome);
  EXPECT_TRUE(shaker->isShaking) << "a later request is accepted";
  EXPECT_EQ(Haptics::PulseCount(), 2);
}

}  // namespace
}  // namespace rubble::test
