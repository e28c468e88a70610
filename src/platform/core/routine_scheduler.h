#pragma once
// Keeps started routines and resumes them at the frame loop's routine points. Owned by the
// engine; game code reaches it through Component::StartRoutine.
#include <memory>
#include <queue>
#include <vector>

#include "platform/core/routine.h"

namespace rubble {

struct RoutineState {
  Routine::Handle coro;
  Component* owner = nullptr;
  std::uint32_t id = 0;
  std::uint32_t generation = 1;
  std::uint32_t waitSeq = 0;  // bumps on every suspension; stale queue entries are skipped
  WaitKind wait = WaitKind::None;
  long long suspendFrame = 0;
  std::function<bool()> until;
  struct Waiter {
    std::uint32_t id, generation, waitSeq;
  };
  std::vector<Waiter> waiters;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine::Handle coro);
  void Stop(RoutineHandle h);
  /// Ends every routine owned by owner.
  void StopOwner(Component* owner, std::vector<std::uint32_t>& ownedIds);
  bool IsRunning(RoutineHandle h) const;

  /// Resumes routines waiting for a frame, for seconds or for a condition.
  void ResumeFrame(long long frame, double gameTime, double realTime);
  /// Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame(long long frame);

  // Used by the awaiters.
  void Suspend(RoutineState& s, WaitKind kind, double seconds);
  void SuspendUntil(RoutineState& s, std::function<bool()> condition);
  bool SuspendOnRoutine(RoutineState& s, RoutineHandle target);
  /// Starts child under parent's owner; returns false when the child ended in its first step.
  bool StartChild(RoutineState& parent, Routine::Handle child);

  std::size_t LiveCount() const { return liveCount; }
  static RoutineScheduler* Current();

 private:
  struct Entry {
    std::uint32_t id, generation, waitSeq;
  };
  struct Timed {
    double wakeAt;
    std::uint64_t order;
    Entry entry;
    bool operator>(const Timed& o) const { return wakeAt != o.wakeAt ? wakeAt > o.wakeAt : order > o.order; }
  };
  using TimerHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  RoutineState* Lookup(const Entry& e);
  RoutineState* Lookup(RoutineHandle h) const;
  RoutineState& Allocate(Component* owner, Routine::Handle coro);
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Free(RoutineState& s);
  void RunTimers(TimerHeap& heap, long long frame, double now);

  std::vector<std::unique_ptr<RoutineState>> states{};
  std::vector<std::uint32_t> freeIds;
  std::vector<Entry> nextFrame, nextFrameScratch;
  std::vector<Entry> endOfFrame, endOfFrameScratch;
  std::vector<Entry> untilList, untilScratch;
  std::vector<Timed> timerScratch;
  TimerHeap gameTimers, realTimers;
  std::uint64_t timerOrder = 0;
  long long currentFrame = 0;
  double gameNow = 0, realNow = 0;
  std::size_t liveCount = 0;
};

}  // namespace rubble
