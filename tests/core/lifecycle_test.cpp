/*
 * Checks when the engine calls each component hook, and how activation, enabling, destruction,
 * time scale and suspension change that. Each test builds a small object tree in a fresh engine,
 * moves it on with Tick, and compares the "id.hook" strings that recorder components append to one
 * shared list. The list is often cleared between steps, so a comparison then covers only what
 * happened since. Tag, path and component lookups are tested on the same kind of tree. The time
 * scale is static state outside the engine object, so a test that changes it sets it back to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/recorder.h"

namespace rubble {
namespace {

using test::Recorder;
using Hooks = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  Hooks hooks;  // declared first: the engine's teardown still writes hooks into it
  Engine engine;
  // The list and id are set in the configuring callback because an active object gets its create
  // and enable hooks during the add itself. Set afterwards, the pointer would still be null at
  // that point and both hooks would go unrecorded.
  Recorder& Add(SceneObject& o, const std::string& id) {
    return o.AddConfigured<Recorder>([&](Recorder& r) {
      r.out = &hooks;
      r.id = id;
    });
  }
};

TEST_F(Lifecycle, OrderOfHooksAndStartOnlyOnce) {
  SceneObject& o = engine.CreateObject("a");
  Add(o, "a");
  // Create and enable come at once, without a tick, while start waits for the next frame.
  EXPECT_EQ(hooks, (Hooks{"a.create", "a.enable"}));
  hooks.clear();
  engine.Tick(0.02);  // exactly one fixed step
  EXPECT_EQ(hooks, (Hooks{"a.start", "a.fixed", "a.frame", "a.late"}));
  hooks.clear();
  o.SetActive(false);
  o.SetActive(true);
  // A frame of zero length still runs the frame and late hooks but adds no time for a fixed step,
  // which keeps the expected list short.
  engine.Tick(0.0);
  EXPECT_EQ(hooks, (Hooks{"a.disable", "a.enable", "a.frame", "a.late"}));  // no second start
  hooks.clear();
  engine.Destroy(&o);
  EXPECT_TRUE(hooks.empty()) << "destroy is deferred to the end of the frame";
  engine.Tick(0.0);
  // The object still gets its full last frame. Removal follows the late hooks, with disable before
  // destroy.
  EXPECT_EQ(hooks, (Hooks{"a.frame", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, InactiveObjectDefersCreateUntilFirstActivation) {
  SceneObject& o = engine.CreateObject("a");
  o.SetActive(false);
  Add(o, "a");
  engine.Tick();
  EXPECT_TRUE(hooks.empty());
  o.SetActive(true);
  EXPECT_EQ(hooks, (Hooks{"a.create", "a.enable"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  SceneObject& o = engine.CreateObject("a");
  o.AddConfigured<Recorder>([&](Recorder& r) {
    r.out = &hooks;
    r.id = "a";
    // Switched off inside the callback, the component is never seen as enabled, so create is the
    // only hook written. Done after the add, it would leave an enable and disable pair in the
    // list.
    r.SetEnabled(false);
  });
  engine.Tick();
  EXPECT_EQ(hooks, (Hooks{"a.create"}));
  hooks.clear();
  o.GetComponent<Recorder>()->SetEnabled(true);
  engine.Tick(0.0);
  EXPECT_EQ(hooks, (Hooks{"a.enable", "a.start", "a.frame", "a.late"}));
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
  SceneObject& parent = engine.CreateObject("p");
  SceneObject& child = engine.CreateObject("c", &parent);
  Add(child, "c");
  parent.SetActive(false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag is cleared while the parent is already off, so nothing changes in effect
  // and no hook fires. Turning the parent on again is silent too; only the child's own switch
  // below brings the second enable.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.ActiveInHierarchy()) << "own flag still off";
  child.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
  // Create appears once although the child became active twice.
  EXPECT_EQ(hooks, (Hooks{"c.create", "c.enable", "c.disable", "c.enable"}));
  // Reparenting under an inactive parent deactivates.
  SceneObject& off = engine.CreateObject("off");
  off.SetActive(false);
  child.SetParent(&off);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(hooks.back(), "c.disable");
}

TEST_F(Lifecycle, ComponentEnabledDuringFrameStartsBeforeItsFirstFrame) {
  // Enables its target from inside a frame, after that frame's pending starts have been handled.
  struct Enabler : ComponentOf<Enabler> {
    Recorder* target = nullptr;
    void OnFrame() override {
      if (target) target->SetEnabled(true);
    }
  };
  SceneObject& o = engine.CreateObject("a");
  Recorder& r = Add(o, "late");
  r.SetEnabled(false);
  o.AddComponent<Enabler>().target = &r;
  engine.Tick();
  // The start must not have come in the first tick: it is given only once, so clearing it away
  // here would make the search below fail.
  hooks.clear();
  engine.Tick();
  ASSERT_FALSE(hooks.empty());
  const auto start = std::find(hooks.begin(), hooks.end(), "late.start");
  const auto frame = std::find(hooks.begin(), hooks.end(), "late.frame");
  ASSERT_NE(start, hooks.end());
  // A second frame without a frame hook is accepted as well; only the order is fixed when both are
  // present.
  EXPECT_TRUE(frame == hooks.end() || start < frame);
}

TEST_F(Lifecycle, DestroyTakesChildrenAndHandlesReadEmpty) {
  SceneObject& p = engine.CreateObject("p");
  SceneObject& c = engine.CreateObject("c", &p);
  Recorder& r = Add(c, "c");
  Handle<SceneObject> hp(&p), hc(&c);
  Handle<Recorder> hr(&r);
  // Only the parent is named, and the child goes with it. After the tick the references p, c and r
  // refer to destroyed objects, so from there on the test uses just the handles and the hook list.
  engine.Destroy(&p);
  EXPECT_TRUE(hc) << "still there until the end of the frame";
  engine.Tick();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_EQ(hooks.back(), "c.destroy");
  // A new object in the freed slot is not reachable through the old handle.
  SceneObject& fresh = engine.CreateObject("fresh");
  (void)fresh;
  EXPECT_FALSE(hp);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  SceneObject& o = engine.CreateObject("a");
  Add(o, "a");
  auto count = [&] { return std::count(hooks.begin(), hooks.end(), "a.fixed"); };
  engine.Tick(0.1);
  // 0.1 s of game time at 0.02 s a step gives five steps.
  EXPECT_EQ(count(), 5);
  Time::SetScale(0);
  hooks.clear();
  const double before = Time::Now();
  engine.Tick(0.1);
  EXPECT_EQ(count(), 0) << "time scale 0 stops physics steps";
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "a.frame"), 1) << "frames still run";
  EXPECT_EQ(Time::Now(), before);
  Time::SetScale(1);
  engine.Tick(1.0);  // frame time is capped at 1/3 s
  EXPECT_NEAR(Time::Delta(), 1.0 / 3.0, 1e-6);
}

// A huge (or infinite, or not-a-number) time scale once made one frame run fixed steps for ever.
TEST_F(Lifecycle, FixedStepsPerFrameAreCappedAtAnyTimeScale) {
  SceneObject& o = engine.CreateObject("a");
  Add(o, "a");
  auto count = [&] { return std::count(hooks.begin(), hooks.end(), "a.fixed"); };
  const int cap = Time::State().maximumFixedStepsPerFrame;
  // At 1e6 a frame of 1/60 s asks for about 16667 s of game time, or some 833000 steps of 0.02 s,
  // so it is the cap that ends the loop.
  for (const float scale : {1e6f, 1e30f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(scale);
    Time::SetScale(scale);
    hooks.clear();
    const double before = Time::Now();
    engine.Tick(1.0 / 60.0);
    EXPECT_GE(count(), cap - 1);
    EXPECT_LE(count(), cap + 1);
    EXPECT_NEAR(Time::Now() - before, cap * Time::FixedDelta(), 1e-3) << "game time keeps pace with the steps run";
    engine.Tick(1.0 / 60.0);
    // The list is not cleared before this second tick, so the limit covers both frames together.
    EXPECT_LE(count(), 2 * cap + 1) << "the time the frame had no room for is dropped, not carried over";
  }
  // Not-a-number compares false with everything, so it can slip through a plain range check and
  // needs its own case.
  Time::SetScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::Scale(), 0.0f) << "not-a-number stops the world rather than poisoning it";
  Time::SetScale(1);
}

TEST_F(Lifecycle, TagSearchInCreationOrderSkipsInactive) {
  SceneObject& a = engine.CreateObject("a");
  SceneObject& b = engine.CreateObject("b");
  SceneObject& c = engine.CreateObject("c");
  // Tagged in the order c, a, b so that a search returning tagging order would put c first and
  // fail.
  for (SceneObject* o : {&c, &a, &b}) o->SetTag("Building");
  b.SetActive(false);
  const auto found = engine.FindAllWithTag("Building");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], &a);
  EXPECT_EQ(found[1], &c);
  EXPECT_EQ(engine.FindWithTag("Building"), &a);
  EXPECT_EQ(engine.FindWithTag("Nothing"), nullptr);
}

TEST_F(Lifecycle, ComponentLookupUpAndDownTheTree) {
  SceneObject& root = engine.CreateObject("root");
  SceneObject& mid = engine.CreateObject("mid", &root);
  SceneObject& leaf = engine.CreateObject("leaf", &mid);
  // The middle object has no recorder, so a lookup from it has to move up to find "top" or down to
  // find "low". From the leaf, the upward search finds the leaf's own component first.
  Recorder& top = Add(root, "top");
  Recorder& low = Add(leaf, "low");
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &low);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &top);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &low);
  leaf.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(Inactive::Include), &low);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(Inactive::Include).size(), 2u);
  // A path given to the engine starts with the root's own name, while FindChild takes one relative
  // to the object it is called on.
  EXPECT_EQ(engine.FindByPath("root/mid/leaf"), &leaf);
  EXPECT_EQ(root.FindChild("mid/leaf"), &leaf);
  EXPECT_EQ(root.FindChild("mid/none"), nullptr);
}

// What stands in front of the game (a full-screen ad's screen) keeps running while the game
// is suspended; it is told by overriding RunsWhileSuspended.
struct InFront : ComponentOf<InFront, Recorder> {
  bool RunsWhileSuspended() const override { return true; }
};

// A suspended engine runs no game time, fixed step, pending start, game hook, routine or scene
// switch, from the frame after the flag is raised until the frame after it is lowered.
TEST_F(Lifecycle, ASuspendedFrameRunsOnlyWhatIsInFrontOfTheGame) {
  SceneObject& game = engine.CreateObject("game");
  Add(game, "g");
  SceneObject& front = engine.CreateObject("front");
  front.AddConfigured<InFront>([&](InFront& r) {
    r.out = &hooks;
    r.id = "f";
  });
  engine.KeepAcrossScenes(front);
  int routineSteps = 0, realSteps = 0;
  // The counter is passed as a parameter, not captured: a coroutine keeps its parameters in its
  // own frame but reaches captures through the lambda object. The endless loop is harmless because
  // every round stops at a wait.
  auto counter = [](int& steps, bool real) -> Routine {
    for (;;) {
      if (real) co_await WaitRealSeconds(0.1);
      else co_await WaitSeconds(0.1f);
      ++steps;
    }
  };
  game.GetComponent<Recorder>()->StartRoutine(counter(routineSteps, false));
  game.GetComponent<Recorder>()->StartRoutine(counter(realSteps, true));
  int sceneBuilt = 0;
  engine.Scenes().Register("Next", [&](Engine&) { ++sceneBuilt; });
  // Lets the first two objects start before the suspension, so no start hook of theirs is still
  // pending. At 0.02 s neither 0.1 s wait has ended.
  engine.Tick(0.02);
  hooks.clear();

  engine.SetSuspended(true);
  EXPECT_FALSE(engine.Suspended()) << "the frame already begun is not suspended";
  const double gameTime = Time::Now(), realTime = Time::RealTime();
  const long long frames = Time::FrameCount();
  const int routineBefore = routineSteps, realBefore = realSteps;
  SceneObject& late = engine.CreateObject("late");
  Add(late, "l");  // created under the suspension: starts after it
  engine.Scenes().Load("Next");
  // Drops whatever adding "late" wrote, since the check below accepts only f.frame and f.late.
  hooks.clear();
  // 100 frames of 0.02 s. Two seconds would be enough for about twenty rounds of a 0.1 s wait, so
  // a routine that kept running would show clearly in its counter.
  engine.RunSeconds(2.0, 0.02);
  EXPECT_TRUE(engine.Suspended());
  EXPECT_DOUBLE_EQ(Time::Now(), gameTime);
  EXPECT_EQ(Time::Delta(), 0.0f);
  EXPECT_NEAR(Time::RealTime() - realTime, 2.0, 1e-6) << "real time goes on";
  EXPECT_EQ(Time::FrameCount() - frames, 100) << "frames still run (the screen in front is drawn)";
  EXPECT_EQ(routineSteps, routineBefore);
  EXPECT_EQ(realSteps, realBefore) << "a real-time wait does not run either";
  EXPECT_EQ(sceneBuilt, 0) << "no scene switch";
  for (const std::string& h : hooks) EXPECT_TRUE(h == "f.frame" || h == "f.late") << h;
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "f.frame"), 100);

  engine.SetSuspended(false);
  hooks.clear();
  engine.Tick(0.02);
  EXPECT_FALSE(engine.Suspended());
  EXPECT_NEAR(Time::Now() - gameTime, 0.02, 1e-6) << "game time goes on from where it stood";
  // The wait was overdue by far more than one round, yet it counts once: missed rounds are not
  // made up.
  EXPECT_EQ(realSteps, realBefore + 1) << "the real-time wait that fell due meanwhile ends now";
  EXPECT_EQ(sceneBuilt, 1) << "the held scene switch happens";
  EXPECT_NE(std::find(hooks.begin(), hooks.end(), "l.start"), hooks.end());
}

}  // namespace
}  // namespace rubble
