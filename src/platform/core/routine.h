#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine's frame loop.
//
//   Routine Blink(Handle<SceneObject> light) {
//     for (;;) {
//       light->SetActive(!light->ActiveSelf());
//       co_await WaitSeconds(0.5f);      // game time: stops at time scale 0
//     }
//   }
//   StartRoutine(Blink(lamp));           // the first step runs inside StartRoutine
//
// A routine ends when it returns, when it is stopped, when its owner is destroyed or when the
// owner's object is deactivated.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace rubble {

class Component;
class RoutineScheduler;
struct RoutineState;

/// Weak handle to a started routine.
struct RoutineHandle {
  std::uint32_t id = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return id != 0; }
  /// True while the routine exists and has not ended.
  bool IsRunning() const;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Gives the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }

  // Awaiting a routine inside another starts it under the same owner and waits for its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle;
};

enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Routine };

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits seconds of game time (scaled; does not advance at time scale 0). 0 waits one frame.
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
/// Waits seconds of real time; goes on while time scale is 0. 0 waits one frame.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
/// Resumes in the next frame, after the per-frame hooks.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
/// Resumes at the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

struct WaitUntil {
  /// Checked once per frame; resumes the routine in the first frame where it holds.
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits for another routine to end (at once if it already has).
struct WaitRoutine {
  RoutineHandle target;
  bool await_ready() const { return !target.IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace rubble
