/*
 * Runs coroutines owned by components and checks when each wait lets them continue. StartRoutine
 * runs the body up to its first wait, and later ticks resume it once the frame, time, condition or
 * awaited routine is reached. A routine also ends when it is stopped, or when its owner is
 * deactivated or destroyed. The routines write to shared or member lists, so the tests read both
 * progress and order from them.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

// Writes a numbered entry before each wait and an end entry after the last, so the list shows how
// far a routine got.
struct Runner : ComponentOf<Runner> {
  std::vector<std::string>* out = nullptr;
  // The name and the wait factory are taken by value because the coroutine outlives the call that
  // made it. A factory is used so that each round waits on a fresh awaiter: count 2 with name a
  // gives a0, a1, a.end.
  Routine Steps(std::string name, std::function<detail::WaitAwaiter()> wait, int count) {
    for (int i = 0; i < count; ++i) {
      out->push_back(name + std::to_string(i));
      co_await wait();
    }
    out->push_back(name + ".end");
  }
};

class Routines : public ::testing::Test {
 protected:
  std::vector<std::string> out;  // outlives the engine, whose teardown ends the routines
  Engine engine;
  Runner& MakeRunner(SceneObject* parent = nullptr) {
    Runner& r = engine.CreateObject("runner", parent).AddComponent<Runner>();
    r.out = &out;
    return r;
  }
};

TEST_F(Routines, FirstStepRunsInsideStart) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("a", [] { return NextFrame(); }, 2));
  EXPECT_EQ(out, (std::vector<std::string>{"a0"}));
  engine.Tick();
  EXPECT_EQ(out.back(), "a1");
  engine.Tick();
  EXPECT_EQ(out.back(), "a.end");
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("game", [] { return WaitSeconds(0.5); }, 1));
  r.StartRoutine(r.Steps("real", [] { return WaitRealSeconds(0.5); }, 1));
  Time::SetScale(0);
  // At scale 0 game time stands still, so one second of ticks completes the real-time wait and
  // leaves the game-time wait with its full 0.5 s.
  engine.RunSeconds(1.0);
  EXPECT_NE(std::find(out.begin(), out.end(), "real.end"), out.end());
  EXPECT_EQ(std::find(out.begin(), out.end(), "game.end"), out.end());
  Time::SetScale(1);
  // Slightly more than the 0.5 s wait, so that rounding in the summed frame times cannot leave it
  // one frame short.
  engine.RunSeconds(0.55);
  EXPECT_NE(std::find(out.begin(), out.end(), "game.end"), out.end());
}

TEST_F(Routines, WaitSecondsResumesOnTheFrameThatReachesTheTime) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("w", [] { return WaitSeconds(0.1); }, 1));
  engine.RunFrames(5, 0.02);  // t = 0.1 at the fifth frame
  EXPECT_EQ(out.back(), "w.end");
  out.clear();
  r.StartRoutine(r.Steps("z", [] { return WaitSeconds(0); }, 1));
  EXPECT_EQ(out.back(), "z0") << "a zero wait still lasts until the next frame";
  engine.Tick();
  EXPECT_EQ(out.back(), "z.end");
}

// A pooled object that is switched off early must not carry its old routine into its next use.
TEST_F(Routines, DeactivatedPooledObjectDoesNotResumeAfterReuse) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("old", [] { return WaitSeconds(1.0); }, 1));
  engine.RunSeconds(0.2);
  r.Object().SetActive(false);  // back to the pool
  engine.RunSeconds(0.2);
  r.Object().SetActive(true);   // taken again for a new use
  // At most 0.8 s of the old wait was left, so a routine that had merely been paused would finish
  // well within this time.
  engine.RunSeconds(2.0);
  EXPECT_EQ(std::find(out.begin(), out.end(), "old.end"), out.end());
}

TEST_F(Routines, RoutineEndsWithItsOwnerAndWhenStopped) {
  Runner& r = MakeRunner();
  RoutineHandle h = r.StartRoutine(r.Steps("s", [] { return NextFrame(); }, 100));
  EXPECT_TRUE(h.IsRunning());
  r.StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  RoutineHandle k = r.StartRoutine(r.Steps("k", [] { return NextFrame(); }, 100));
  engine.Destroy(&r.Object());
  engine.Tick();
  EXPECT_FALSE(k.IsRunning());
  // The handles only show that the routines stopped; the count shows that the engine no longer
  // holds them.
  EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
  Runner& r = MakeRunner();
  r.Object().SetActive(false);
  LogCapture log;
  // The refused start returns an empty handle and runs none of the body, so x0 is not written
  // either.
  EXPECT_FALSE(r.StartRoutine(r.Steps("x", [] { return NextFrame(); }, 1)));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Switches its own object off from inside a routine, so the routine is ended while its body is
// still executing.
struct SelfStopper : ComponentOf<SelfStopper> {
  int after = 0;
  Routine Run() {
    co_await NextFrame();
    Object().SetActive(false);  // ends this very routine
    after = 1;                  // still runs to the next suspension point
    co_await NextFrame();
    after = 2;
  }
};

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  SelfStopper& s = engine.CreateObject("s").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  engine.RunFrames(3);
  // The value 1 shows the body went on to its next wait, and not 2 shows it was never resumed from
  // there.
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

struct Nested : ComponentOf<Nested> {
  std::vector<std::string> log;
  Routine Child() {
    log.push_back("child.begin");
    co_await WaitSeconds(0.1);
    log.push_back("child.end");
  }
  Routine Parent() {
    log.push_back("parent.begin");
    // Awaiting a routine starts the child at once and holds the parent until the child has
    // finished.
    co_await Child();
    log.push_back("parent.after");
    // The condition reads a member through this, so the component must still exist whenever it is
    // checked.
    co_await WaitUntil([this] { return flag; });
    log.push_back("parent.end");
  }
  Routine Waiter(RoutineHandle other) {
    // Waits on a routine that was started separately, through its handle, instead of starting one
    // of its own.
    co_await WaitRoutine{other};
    log.push_back("waiter.end");
  }
  bool flag = false;
};

TEST_F(Routines, AwaitChildConditionAndAnotherRoutine) {
  Nested& n = engine.CreateObject("n").AddComponent<Nested>();
  RoutineHandle p = n.StartRoutine(n.Parent());
  n.StartRoutine(n.Waiter(p));
  EXPECT_EQ(n.log, (std::vector<std::string>{"parent.begin", "child.begin"}));
  engine.RunSeconds(0.2);
  EXPECT_EQ(n.log.back(), "parent.after");
  n.flag = true;
  // One tick is enough for both: the parent sees the flag and ends, then the waiter on it
  // continues in the same tick.
  engine.Tick();
  EXPECT_EQ(n.log, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.after",
                                             "parent.end", "waiter.end"}));
}

struct EndOfFrameProbe : ComponentOf<EndOfFrameProbe> {
  std::vector<std::string> log;
  void OnLateFrame() override { log.push_back("late"); }
  Routine Run() {
    co_await EndOfFrame();
    log.push_back("eof");
  }
};

TEST_F(Routines, EndOfFrameRunsAfterLateHooks) {
  EndOfFrameProbe& p = engine.CreateObject("p").AddComponent<EndOfFrameProbe>();
  p.StartRoutine(p.Run());
  // The routine was already waiting before the tick began, so late comes first only because
  // end-of-frame waits resume after the late hooks.
  engine.Tick();
  EXPECT_EQ(p.log, (std::vector<std::string>{"late", "eof"}));
}

}  // namespace
}  // namespace rubble
