#pragma once
// SDL backend of the input layer; only the application's event loop includes this header.
// It translates SDL events into the abstract events of the InputSystem:
//   - touch fingers become touches (SDL's normalised coordinates scaled by the window size in
//     pixels, top-left origin); the mouse events SDL synthesises from touches are skipped;
//   - mouse buttons, motion and wheel become mouse events (the primary button also acts as a
//     touch, see InputSettings::mouseAsTouch);
//   - keys become key events (no auto-repeat); the phone back key (AC_BACK) becomes Escape;
//   - holding Ctrl or Alt during a mouse drag adds a second finger mirrored about the drag's
//     start, for pinches on desktop;
//   - losing window focus lets go of everything.
#include <cstdint>
#include <map>

#include "platform/input/input_system.h"
#include "platform/input/mouse_pinch.h"

union SDL_Event;

namespace rubble {

class InputSdl {
 public:
  explicit InputSdl(InputSystem& input);

  /// Feeds one SDL event (call for every event the application's loop polls).
  void HandleEvent(const SDL_Event& event);
  /// Window size in pixels, for touch coordinates (set it on start and on every resize).
  void SetWindowSize(int width, int height);
  /// Pixels per window unit (above 1 on high-DPI screens); mouse positions are scaled by it.
  void SetPixelScale(float scale) { pixelScale = scale > 0 ? scale : 1.0f; }
  /// Device hooks through SDL: keep-awake disables the screen saver.
  static void InstallDeviceHooks();

 private:
  int FingerIdFor(std::int64_t touchId, std::int64_t fingerId, bool create);
  void ReleaseFinger(std::int64_t touchId, std::int64_t fingerId);

  InputSystem* input;
  MousePinch pinch;
  int width = 1920, height = 1080;
  float pixelScale = 1;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingerIds;
  bool primaryHeld = false;
};

}  // namespace rubble
