/*
 * Checks two independent pieces: events, which call their handlers with the invoked arguments, and
 * the seeded random generator. The event tests remove handlers between and during calls, by object
 * and method or by token. The random generator is static state, so each of its tests seeds it
 * first.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/core/random.h"

namespace rubble {
namespace {

struct Listener {
  std::vector<int> got;
  void OnFire(int v) { got.push_back(v); }
  void OnOther(int v) { got.push_back(-v); }
};

TEST(Event, RemoveByIdentityLeavesOtherHandlers) {
  Event<int> fire;
  Listener a, b;
  fire.Add(&a, &Listener::OnFire);
  fire.Add(&a, &Listener::OnOther);
  fire.Add(&b, &Listener::OnFire);
  fire.Invoke(1);
  fire.Remove(&a, &Listener::OnFire);
  fire.Invoke(2);
  // The first call gives a 1 and -1 through its two handlers; after OnFire is removed, the second
  // adds only -2.
  EXPECT_EQ(a.got, (std::vector<int>{1, -1, -2}));
  EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
  fire.Remove(&a, &Listener::OnFire);  // removing again is harmless
  EXPECT_EQ(fire.HandlerCount(), 2u);
}

TEST(Event, HandlersMayRemoveThemselvesWhileCalled) {
  Event<> e;
  int calls = 0;
  // Declared before Add because the handler captures it by reference and reads it only when
  // called, by which time it holds the real token.
  Event<>::Token t = 0;
  t = e.Add([&] {
    ++calls;
    e.Remove(t);
  });
  int later = 0;
  e.Add([&] { ++later; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(later, 2);
}

TEST(RandomRanges, FloatsInclusiveIntsExclusiveAndSeedRepeats) {
  Random::InitState(42);
  bool sawLow = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    sawLow |= v == 0;
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range returns its lower bound, although the upper bound is otherwise
  // excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  const float x = Random::Value();
  Random::InitState(7);
  EXPECT_EQ(Random::Value(), x);
}

TEST(RandomPreserve, DrawsInsideTheScopeLeaveTheLaterSequenceUnchanged) {
  Random::InitState(11);
  const std::uint32_t a = Random::Next(), b = Random::Next();
  Random::InitState(11);
  {
    const Random::Preserve keep;
    for (int i = 0; i < 5; ++i) Random::Next();
  }
  EXPECT_EQ(Random::Next(), a);
  EXPECT_EQ(Random::Next(), b);
}

}  // namespace
}  // namespace rubble
