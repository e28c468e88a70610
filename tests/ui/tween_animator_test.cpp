/*
 * Checks that tweens and animator clips change a transform as the engine's clock advances. The
 * tests start a motion, move time on with RunSeconds, RunFrames or Tick, and then read the
 * transform or a counter. The tween half covers completion, cancelling, replacement and paused
 * game time. The animator half covers how triggers choose the next clip, how timed events call
 * component operations registered by name, and when the object's rest pose is restored.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/ui/animator.h"
#include "platform/ui/tween.h"

namespace rubble {
namespace {

class Tweening : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after engine, because its initializer already uses it.
  SceneObject& o = engine.CreateObject("Button");
};

TEST_F(Tweening, ReachTheirTargetOverTheDuration) {
  int completed = 0;
  TweenOptions opt;
  opt.onComplete = [&] { ++completed; };
  Tweens::ScaleTo(o, {1.2f, 1.2f, 1.2f}, 0.25f, opt);
  SceneObject& door = engine.CreateObject("Door");
  Tweens::RotateLocalTo(door, {0, -85, 0}, 2.0f);
  SceneObject& mover = engine.CreateObject("Mover");
  Tweens::MoveTo(mover, {10, 0, 0}, 1.0f, {Ease::Linear});

  // At 0.5 s the 0.25 s scale is done, the mover is half way and the 2 s door turn is still
  // running.
  engine.RunSeconds(0.5);
  const Vec3 s = o.GetTransform().LocalScale();
  EXPECT_EQ(s, Vec3(1.2f, 1.2f, 1.2f));
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(mover.GetTransform().Position().x, 5.0f, 0.2f) << "linear: half way at half time";
  EXPECT_TRUE(Tweens::IsTweening(door));
  engine.RunSeconds(1.6);
  // Compared as quaternions, since one rotation has several Euler forms, such as -85 and 275
  // degrees.
  EXPECT_TRUE(door.GetTransform().LocalRotation() == Quat::Euler(0, -85, 0));
  EXPECT_EQ(mover.GetTransform().Position(), Vec3(10, 0, 0));
  EXPECT_FALSE(Tweens::IsTweening(door));
}

TEST_F(Tweening, CancelledTweenStaysWhereItWas) {
  int completed = 0;
  TweenOptions opt;
  opt.onComplete = [&] { ++completed; };
  Tweens::ScaleTo(o, {2, 2, 2}, 1.0f, opt);
  engine.RunSeconds(0.3);
  const Vec3 midway = o.GetTransform().LocalScale();
  EXPECT_GT(midway.x, 1.0f);
  EXPECT_LT(midway.x, 2.0f);
  Tweens::Cancel(o);
  engine.RunSeconds(1.0);
  // Exact equality: cancelling neither jumps to the target nor returns to the start, and a further
  // second changes nothing.
  EXPECT_EQ(o.GetTransform().LocalScale(), midway);
  EXPECT_EQ(completed, 0) << "not completed";
}

TEST_F(Tweening, NewTweenReplacesTheRunningOneAndDestroyedObjectsEndQuietly) {
  Tweens::ScaleTo(o, {3, 3, 3}, 1.0f);
  Tweens::ScaleTo(o, {0.5f, 0.5f, 0.5f}, 0.1f);
  // Longer than the first tween's 1 s, so if that one were still running it would end at scale 3
  // and be noticed.
  engine.RunSeconds(1.5);
  EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
  Tweens::ScaleTo(o, {3, 3, 3}, 1.0f);
  engine.Destroy(&o);
  engine.RunFrames(3);
  EXPECT_EQ(TweenSystem::Find()->Running(), 0u);
}

TEST_F(Tweening, GameTimeTweensWaitWhileTheGameIsPausedRealTimeOnesDoNot) {
  SceneObject& hud = engine.CreateObject("Hud");
  Tweens::ScaleTo(o, {2, 2, 2}, 0.5f);
  TweenOptions real;
  real.realTime = true;
  Tweens::ScaleTo(hud, {2, 2, 2}, 0.5f, real);
  // Set after both tweens have started. RunSeconds still passes a full second of real time, enough
  // for the 0.5 s tween on hud, while the one on o gets no time at all.
  Time::SetScale(0);
  engine.RunSeconds(1.0);
  EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(hud.GetTransform().LocalScale(), Vec3(2, 2, 2));
}

struct Level : ComponentOf<Level> {
  int shown = 0;
  void ShowNext() { ++shown; }
};

class Animating : public ::testing::Test {
 protected:
  Animating() { Reflection::Register<Level>("Level").Op("ShowNext", &Level::ShowNext); }
  Engine engine;
  SceneObject& o = engine.CreateObject("Next");
};

TEST_F(Animating, PulseSpinTriggersAndTheEnabledFlag) {
  Animator& a = o.AddConfigured<Animator>([](Animator& an) {
    // After name and motion come length in seconds, looping, amount and timed events. The pulse
    // peaks at 1 + 0.2 = 1.2; the spin turns 90 degrees in its 1 s.
    an.clips = {{"Pulse", AnimationMotion::Pulse, 1.0f, true, 0.2f, {}},
                {"Spin", AnimationMotion::Spin, 1.0f, true, 90.0f, {}}};
    an.defaultClip = "Pulse";
    an.transitions = {{"Go", "Spin"}};
  });
  engine.RunSeconds(0.5, 0.05);
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.2f, 1e-3f) << "peak of the pulse at half a period";
  engine.RunSeconds(0.5, 0.05);
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 1e-3f);

  a.SetTrigger("Go");
  engine.RunSeconds(0.5, 0.05);
  EXPECT_EQ(a.CurrentClip(), "Spin");
  // Ten steps of 4.5 degrees make 45. The tolerance is less than one step, so the trigger must
  // take effect in the first tick after it is set.
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 45.0f, 3.0f);
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 1e-3f) << "the new clip starts from the rest pose";

  a.SetEnabled(false);
  // Checked without a tick in between: the pose is restored inside SetEnabled itself.
  EXPECT_TRUE(o.GetTransform().LocalRotation() == Quat::Identity()) << "disabling puts the object back";
  engine.RunSeconds(0.5, 0.05);
  EXPECT_TRUE(o.GetTransform().LocalRotation() == Quat::Identity());
}

TEST_F(Animating, TimedEventsCallAComponentOperationByName) {
  Level& level = o.AddComponent<Level>();
  o.AddConfigured<Animator>([](Animator& an) {
    // An event gives its time in the clip, then the component and the operation to call.
    an.clips = {{"Intro", AnimationMotion::None, 1.0f, false, 0, {{0.0f, "Level", "ShowNext"}, {0.5f, "Level", "ShowNext"}}},
                {"Loop", AnimationMotion::None, 0.3f, true, 0, {{0.1f, "Level", "ShowNext"}}}};
    an.defaultClip = "Intro";
  });
  // A tick of no length starts the clip without moving time past 0.
  engine.Tick(0.0);
  EXPECT_EQ(level.shown, 1) << "an event at 0 fires when the clip starts";
  engine.RunSeconds(0.45, 0.05);
  EXPECT_EQ(level.shown, 1);
  engine.RunSeconds(2.0, 0.05);
  EXPECT_EQ(level.shown, 2) << "a clip that does not loop fires each event once";

  o.GetComponent<Animator>()->Play("Loop");
  // The event at 0.1 s of a 0.3 s loop falls at 0.1, 0.4 and 0.7 s, adding three calls to the two
  // already counted.
  engine.RunSeconds(0.9, 0.05);
  EXPECT_EQ(level.shown, 5) << "three loops";

  LogCapture log;
  o.GetComponent<Animator>()->Play("Nope");
  o.GetComponent<Animator>()->SetTrigger("Nope");
  engine.Tick(0.05);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(Animating, OneTriggerLeadsIntoAClipAndSetAgainBackOutByTheCurrentClip) {
  Animator& a = o.AddConfigured<Animator>([](Animator& an) {
    an.clips = {{"Fly", AnimationMotion::None, 1.0f, true, 0, {}}, {"Attack", AnimationMotion::None, 0.5f, false, 0, {}},
                {"Land", AnimationMotion::None, 1.0f, false, 0, {}}};
    an.defaultClip = "Fly";
    // The order is trigger, target clip, then an optional clip it must come from. The general
    // entry stands first here, so it is not list order that lets the specific ones win.
    an.transitions = {{"Attack", "Land"}, {"Attack", "Attack", "Fly"}, {"Attack", "Fly", "Attack"}};
  });
  struct Step {
    const char* from;
    const char* to;
  };
  for (const Step& s : {Step{"Fly", "Attack"}, Step{"Attack", "Fly"}, Step{"Fly", "Attack"}}) {
    SCOPED_TRACE(s.from);
    EXPECT_EQ(a.CurrentClip(), s.from);
    a.SetTrigger("Attack");
    engine.Tick(0.05);
    EXPECT_EQ(a.CurrentClip(), s.to) << "a transition from the current clip wins over the general one";
  }
  // Neither specific entry starts from Land, so only the general one can match, and it leads to
  // Land again.
  a.Play("Land");
  a.SetTrigger("Attack");
  engine.Tick(0.05);
  EXPECT_EQ(a.CurrentClip(), "Land") << "from any other clip the general transition holds";
}

TEST_F(Animating, ClipsWithoutMotionLeaveAnObjectThatOtherCodeMovesWhereItIs) {
  Animator& a = o.AddConfigured<Animator>([](Animator& an) {
    an.clips = {{"Fly", AnimationMotion::None, 1.0f, true, 0, {}}, {"Attack", AnimationMotion::None, 1.0f, false, 0, {}}};
    an.defaultClip = "Fly";
  });
  engine.Tick(0.05);
  // A flying unit turns and moves by its own code while its animator runs timelines only.
  o.GetTransform().SetLocalRotation(Quat::Euler(0, 70, 0));
  // Rotation and scale now both differ from the pose the animator found when it was added, so a
  // restore of either would show.
  o.GetTransform().SetLocalScale({2, 2, 2});
  a.SetTrigger("Attack");
  engine.Tick(0.05);
  EXPECT_EQ(a.CurrentClip(), "Attack");
  EXPECT_TRUE(o.GetTransform().LocalRotation() == Quat::Euler(0, 70, 0)) << "no snap back to the pose at enable";
  // Unlike after a spin, disabling must not restore anything here, as no clip has moved the
  // object.
  a.SetEnabled(false);
  EXPECT_TRUE(o.GetTransform().LocalRotation() == Quat::Euler(0, 70, 0));
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace rubble
