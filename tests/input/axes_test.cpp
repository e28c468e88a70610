/*
 * Checks how a named axis is resolved when the engine and registered virtual axes can both supply
 * it. The tests push events or register virtual axes, tick the engine where events are involved,
 * and read the result back through Input. The registry of virtual axes is shared state, which the
 * fixture clears before and after a test, and an axis takes part from its Register until its
 * Unregister or destruction.
 */
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

using test::InputFixture;
using NamedAxes = InputFixture;

// The lookup: the engine's axis when not 0, else the first registered virtual axis of that
// name that is not 0, else 0.
TEST_F(NamedAxes, LookupOrderTable) {
  struct Case {
    const char* what;
    float drag;                     // engine "Mouse X" this frame (pixels dragged right)
    std::vector<float> virtualAxes;  // registered "Mouse X" virtual axes in order
    float expected;
  };
  const Case cases[] = {
      {"engine axis wins when not 0", 4, {7, 9}, 4},
      {"first non-zero virtual axis", 0, {0, 7, 9}, 7},
      {"first registered wins", 0, {9, 7}, 9},
      {"all zero reads 0", 0, {0, 0}, 0},
      {"no virtual axes", 0, {}, 0},
      {"negative engine value is not 0", -2, {7}, -2},
  };
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held by pointer so that growing the vector neither moves nor copies a registered axis; a
    // copy would not be registered.
    std::vector<std::unique_ptr<VirtualAxis>> axes;
    for (float v : c.virtualAxes) {
      axes.push_back(std::make_unique<VirtualAxis>("Mouse X"));
      axes.back()->Register();
      axes.back()->Update(v);
    }
    const float y = static_cast<float>(100 * ++frame);
    // The press gets its own frame, so the move after it is measured from x = 100: a drag of 4
    // goes to 104 and reads 4.
    Push(InputEvent::TouchDown(0, {100, y}));
    Frame();
    if (c.drag != 0) Push(InputEvent::TouchMove(0, {100 + c.drag, y}));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), c.expected);
    Push(InputEvent::TouchUp(0, {100 + c.drag, y}));
    Frame();
  }
}

TEST_F(NamedAxes, RegistryRegisterUnregisterSetValue) {
  VirtualAxis a("Horizontal"), b("Horizontal");
  EXPECT_FALSE(VirtualAxes::Exists("Horizontal"));
  EXPECT_FALSE(VirtualAxes::SetValue("Horizontal", 1)) << "nothing to set";
  a.Register();
  b.Register();
  a.Register();  // twice is once
  EXPECT_EQ(VirtualAxes::All().size(), 2u);
  EXPECT_TRUE(VirtualAxes::SetValue("Horizontal", 0.5f));
  EXPECT_EQ(a.Value(), 0.5f) << "set goes to the first registered axis";
  // b keeps its 0.25 behind a. The lookup reaches it once a, which is first and not 0, is
  // unregistered.
  b.Update(0.25f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  a.Unregister();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
  {
    VirtualAxis copy = b;  // a copy of a registered axis is not registered
    EXPECT_FALSE(copy.Registered());
    copy.Register();
    EXPECT_EQ(VirtualAxes::All().size(), 2u);
  }
  EXPECT_EQ(VirtualAxes::All().size(), 1u) << "an axis unregisters itself when it goes away";
}

TEST_F(NamedAxes, KeyAxesAreSmoothedRawOnesAreNot) {
  Push(InputEvent::KeyDown(Key::D));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // The smoothed value climbs by 3 per second, so one frame gives 0.05. Thirty more frames would
  // add 1.5, but the value stops at 1.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
  engine.RunFrames(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  Push(InputEvent::KeyUp(Key::D));
  Push(InputEvent::KeyDown(Key::Down));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f - 3.0f / 60.0f, 1e-5f) << "falls back at the gravity rate";
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(NamedAxes, UnknownNamesWarnOnce) {
  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Fire9"));
  // Two reads of "Throttle" make one warning and the unknown button makes the other.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains("Input axis \"Throttle\" is not set up", LogLevel::Warning));
  VirtualAxis t("Steer");
  t.Register();
  t.Update(2);
  EXPECT_EQ(Input::GetAxis("Steer"), 2.0f) << "a virtual-only name is fine";
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace rubble
