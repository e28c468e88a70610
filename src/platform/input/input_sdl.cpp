/*
 * Turns each polled SDL event into abstract events and queues them with InputSystem::Push, so
 * nothing takes effect until the next frame drains that queue. Touch fingers first get small
 * stable numbers from fingerIds, while mouse positions are scaled by pixelScale. A primary-button
 * drag is also fed to pinch, whose callback pushes into the same queue. Dropped files bypass the
 * queue and reach FileDrop handlers at once.
 */
#include "platform/input/input_sdl.h"

#include <SDL.h>

#include <string>

#include "platform/input/device.h"
#include "platform/input/file_drop.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

// Letters and digits are mapped by offset, so Key must keep A to Z and Num0 to Num9 contiguous and
// in order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keys without a mapping become Unknown,
// which HandleEvent drops.
Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_HOME: return Key::Home;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: return Key::Unknown;
  }
}

bool IsPinchModifier(SDL_Keycode k) {
  return k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LALT || k == SDLK_RALT;
}

std::optional<MouseButton> ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Primary;
    case SDL_BUTTON_RIGHT: return MouseButton::Secondary;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// The callback captures this, so the object must stay at its address while pinch can call it. The
// input system is held by bare pointer and must outlive this object.
InputSdl::InputSdl(InputSystem& in) : input(&in), pinch([this](const InputEvent& e) { input->Push(e); }) {}

// Each dimension is checked separately, and a zero or negative one keeps its last value, so
// touches never scale to an empty window.
void InputSdl::SetWindowSize(int w, int h) {
  if (w > 0) width = w;
  if (h > 0) height = h;
}

// Keyed by device and finger together, so equal finger ids on two touch devices stay apart.
// Without create an unknown finger gives -1 and no entry is made.
int InputSdl::FingerIdFor(std::int64_t touchId, std::int64_t fingerId, bool create) {
  const auto key = std::pair{touchId, fingerId};
  if (auto it = fingerIds.find(key); it != fingerIds.end()) return it->second;
  if (!create) return -1;
  // Smallest id not in use, so the first finger is 0 as game code expects.
  int id = 0;
  // The map is ordered by SDL ids, not by the numbers handed out, so the scan restarts after every
  // bump. With 1 and 0 stored in that order, 0 is found taken, then 1 on the second pass, and the
  // third pass settles on 2.
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto& [k, v] : fingerIds)
      if (v == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingerIds[key] = id;
  return id;
}

void InputSdl::ReleaseFinger(std::int64_t touchId, std::int64_t fingerId) { fingerIds.erase({touchId, fingerId}); }

void InputSdl::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // touches SDL made up from the mouse
      // The window size is already in pixels, so pixelScale is not applied here: x 0.5 in a 1920
      // pixel window gives 960.
      const Vec2 p{e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)};
      const int id = FingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) input->Push(InputEvent::TouchDown(id, p));
      if (e.type == SDL_FINGERMOTION) input->Push(InputEvent::TouchMove(id, p));
      if (e.type == SDL_FINGERUP) {
        input->Push(InputEvent::TouchUp(id, p));
        // The number is free again before the queued lift is applied. A new finger may reuse it in
        // the same batch; InputSystem::FingerDown then holds that press back for a frame.
        ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // mouse events SDL made up from touches
      const Vec2 p = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} * pixelScale;
      input->Push(InputEvent::MouseMove(p));
      if (primaryHeld) pinch.Move(p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const auto b = ButtonFromSdl(e.button.button);
      if (!b) return;
      const Vec2 p = Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)} * pixelScale;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      input->Push(down ? InputEvent::MouseDown(*b, p) : InputEvent::MouseUp(*b, p));
      if (*b == MouseButton::Primary) {
        primaryHeld = down;
        if (down) pinch.PrimaryDown(p);
        else pinch.PrimaryUp(p);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      Vec2 w{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
      // A flipped wheel reports reversed values; negating them keeps positive y meaning away from
      // the user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) w = -w;
      input->Push(InputEvent::Wheel(w));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      const bool down = e.type == SDL_KEYDOWN;
      // Ctrl and Alt do both jobs: they steer the pinch and still reach the game as ordinary keys.
      if (IsPinchModifier(e.key.keysym.sym)) pinch.Modifier(down);
      const Key k = KeyFromSdl(e.key.keysym.sym);
      if (k != Key::Unknown) input->Push(down ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
      return;
    }
    case SDL_DROPFILE: {
      // SDL hands over the path and leaves freeing it to whoever takes the event.
      if (!e.drop.file) return;
      // The path is copied before SDL's buffer is freed, since the handlers below read it
      // afterwards.
      const std::string path = e.drop.file;
      SDL_free(e.drop.file);
      if (FileDrop::dropped.HandlerCount() == 0) Log::Info("dropped " + path + ": this screen takes no files");
      else FileDrop::dropped.Invoke(path);
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input->Push(InputEvent::FocusLost());
        if (pinch.SecondFingerDown()) pinch.Modifier(false);
        primaryHeld = false;
        // Fingers still on the glass lose their numbers, so their later moves and lifts are
        // dropped until they press again.
        fingerIds.clear();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event carries window units: a width of 800 at scale 1.5 is stored as 1200 pixels. A
        // scale set later does not recompute the stored size.
        SetWindowSize(static_cast<int>(static_cast<float>(e.window.data1) * pixelScale),
                      static_cast<int>(static_cast<float>(e.window.data2) * pixelScale));
      }
      return;
    default:
      return;
  }
}

void InputSdl::InstallDeviceHooks() {
  Device::SetKeepAwakeHook([](bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  });
}

}  // namespace rubble
