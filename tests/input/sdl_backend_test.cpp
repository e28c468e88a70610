// The SDL translation, fed with hand-made SDL events (no window or video driver needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/input/input_sdl.h"

namespace rubble {
namespace {

// Feeds SDL events straight to the translator, which pushes its results into the fixture's input
// system; Frame then makes them visible through Input. The base class is built first, so input is
// ready when sdl receives it.
class SdlBackend : public test::InputFixture {
 protected:
  // Finger positions arrive as fractions of the window, so the translator needs its size: (0.5,
  // 0.5) becomes (500, 250).
  SdlBackend() : sdl(input) { sdl.SetWindowSize(1000, 500); }
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that matches the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    sdl.HandleEvent(e);
  }
  void KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    sdl.HandleEvent(e);
  }
  // The default device differs from SDL_MOUSE_TOUCHID, which marks touches that SDL makes up from
  // the mouse.
  void Finger(Uint32 type, SDL_FingerID f, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    sdl.HandleEvent(e);
  }
  InputSdl sdl;
};

TEST_F(SdlBackend, FingersScaleToWindowPixelsAndGetSmallIds) {
  Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 42, 0.1f, 0.2f);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Small ids follow the order of arrival, not the size of the SDL id: 9001 becomes 0 and 42
  // becomes 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(500, 250));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(100, 100));
  Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  Frame();
  Frame();
  Finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f);  // id 0 is free again
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // List position and id are separate things. The older finger keeps id 1 but now sits at position
  // 0, and the newcomer takes id 0 at position 1.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlBackend, MouseMadeUpFromTouchesIsSkipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  sdl.HandleEvent(e);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  // Checked before any Frame, since nothing may even be queued. Otherwise one physical press could
  // count both as a touch and as a mouse click.
  EXPECT_EQ(input.PendingCount(), 0u);
}

TEST_F(SdlBackend, KeysBackKeyAndRepeats) {
  KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, true);
  Frame();
  EXPECT_TRUE(Input::BackKeyDown());
  KeyEvent(SDL_KEYUP, SDLK_AC_BACK);
  KeyEvent(SDL_KEYDOWN, SDLK_a);
  Frame();
  // The Android back key is translated to Escape, so its release shows up there.
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
}

TEST_F(SdlBackend, HeldModifierAddsAMirroredSecondFingerForPinches) {
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300);
  Frame();
  KeyEvent(SDL_KEYDOWN, SDLK_LCTRL);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // The second finger starts apart from the first, mirrored about a point 100 px to the right.
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(600, 300));
  // The mirror point stays where it was set when the modifier went down. The second finger lands
  // at (2 * 500 - 450, 2 * 300 - 320) = (550, 280).
  Mouse(SDL_MOUSEMOTION, 450, 320);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(450, 320));
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(550, 280)) << "mirrored about (500, 300)";
  const float closer = Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  // Both fingers are equally far from the mirror point, so the gap is twice that distance, about
  // 107.7 px.
  EXPECT_NEAR(closer, 2 * std::sqrt(50.0f * 50 + 20 * 20), 1e-3f);
  EXPECT_LT(closer, 200.0f) << "toward the mirror point the fingers close: a pinch in";
  // At 200 px from the mirror point the fingers are 400 px apart.
  Mouse(SDL_MOUSEMOTION, 300, 300);
  Frame();
  EXPECT_GT(Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), 200.0f)
      << "away from it they spread: a pinch out";
  // Releasing the modifier lifts the mirrored finger; the mouse finger remains until its button
  // goes up.
  KeyEvent(SDL_KEYUP, SDLK_LCTRL);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Mouse(SDL_MOUSEBUTTONUP, 450, 320);
  Frame();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlBackend, WheelAndSecondaryButton) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  // SDL reports a flipped wheel with the opposite sign, so y = 1 has to read as -1.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  sdl.HandleEvent(e);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1.0f);
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Secondary));
}

}  // namespace
}  // namespace rubble
