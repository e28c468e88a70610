/*
 * Runs coroutines in numbered slots and steps them when what they wait for comes due. Awaiting
 * inside a routine queues an entry or registers a waiter; ResumeFrame and ResumeEndOfFrame drain
 * the queues through Lookup and Resume, and Resume hands an ended routine to Finish, which frees
 * the slot and wakes its waiters. Slots are reused, so an entry carries the generation and wait
 * count it was made under and is skipped once either has moved on. The awaiters need a current
 * scheduler.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"

namespace rubble {
namespace {
RoutineScheduler* gScheduler = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return gScheduler; }

RoutineScheduler::RoutineScheduler() {
  states.emplace_back();  // id 0 is the empty handle
  gScheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states)
    if (s && s->coro) s->coro.destroy();
  if (gScheduler == this) gScheduler = nullptr;
}

bool RoutineHandle::IsRunning() const {
  RoutineScheduler* s = RoutineScheduler::Current();
  return s && s->IsRunning(*this);
}

// After this returns the coroutine reaches its final suspend, so Resume finishes it like a normal
// return and its waiters go on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine stopped with an exception: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine stopped with an unknown exception.");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle) handle.destroy();
    handle = o.handle;
    o.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

bool Routine::await_suspend(Handle parent) {
  // Release gives up the frame so that this Routine's destructor does not destroy it too. A false
  // result lets the parent continue without suspending.
  return gScheduler->StartChild(*parent.promise().state, Release());
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
  gScheduler->Suspend(*h.promise().state, kind, seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) { gScheduler->SuspendUntil(*h.promise().state, std::move(condition)); }

void WaitRoutine::await_suspend(Routine::Handle h) const {
  // await_ready saw it running, so it cannot have ended in between.
  gScheduler->SuspendOnRoutine(*h.promise().state, target);
}

// ---- scheduler ---------------------------------------------------------------------------

RoutineState& RoutineScheduler::Allocate(Component* owner, Routine::Handle coro) {
  std::uint32_t id;
  if (!freeIds.empty()) {
    id = freeIds.back();
    freeIds.pop_back();
  } else {
    id = static_cast<std::uint32_t>(states.size());
    // Each state has its own heap allocation because promises keep its address while states grows.
    states.push_back(std::make_unique<RoutineState>());
  }
  RoutineState& s = *states[id];
  s.id = id;
  s.coro = coro;
  s.owner = owner;
  s.wait = WaitKind::None;
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  s.waiters.clear();
  s.until = nullptr;
  coro.promise().state = &s;
  ++liveCount;
  return s;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine::Handle coro) {
  if (!coro) return {};
  RoutineState& s = Allocate(owner, coro);
  // Taken before the first step: if that step ends the routine, Free raises the generation and the
  // returned handle reads as not running.
  const RoutineHandle h{s.id, s.generation};
  // Recorded before the first step runs, in case that step deactivates the owner's object.
  if (owner) {
    auto& ids = owner->routineIds;
    if (ids.size() >= 16) {
      // Drops ids whose slot is dead or now belongs to another owner, so that many short routines
      // do not pile up ids here.
      std::erase_if(ids, [&](std::uint32_t id) { return !states[id]->live || states[id]->owner != owner; });
    }
    ids.push_back(s.id);
  }
  Resume(s);
  return h;
}

bool RoutineScheduler::StartChild(RoutineState& parent, Routine::Handle child) {
  RoutineState& c = Allocate(parent.owner, child);
  if (parent.owner) parent.owner->routineIds.push_back(c.id);
  const std::uint32_t cid = c.id, cgen = c.generation;
  Resume(c);
  // The wait count is read fresh, since the child's first suspension raised it; the live flag and
  // the generation decide whether it ended.
  RoutineState* still = Lookup(Entry{cid, cgen, states[cid]->waitSeq});
  if (parent.stopRequested) return true;  // stopped meanwhile: suspend so that it ends now
  if (!still) return false;               // ended in its first step: the parent goes straight on
  ++parent.waitSeq;
  parent.wait = WaitKind::Routine;
  still->waiters.push_back({parent.id, parent.generation, parent.waitSeq});
  return true;
}

RoutineState* RoutineScheduler::Lookup(const Entry& e) {
  if (e.id >= states.size()) return nullptr;
  RoutineState* s = states[e.id].get();
  return s && s->live && s->generation == e.generation && s->waitSeq == e.waitSeq ? s : nullptr;
}

RoutineState* RoutineScheduler::Lookup(RoutineHandle h) const {
  if (h.id == 0 || h.id >= states.size()) return nullptr;
  RoutineState* s = states[h.id].get();
  return s && s->live && s->generation == h.generation ? s : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  RoutineState* s = Lookup(h);
  return s && !s->stopRequested;
}

// Runs one step. Stop only flags a running routine, so s is still valid after the resume even if
// the step stopped itself.
void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.running = true;
  s.coro.resume();
  s.running = false;
  if (s.stopRequested || s.coro.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  std::vector<RoutineState::Waiter> waiters;
  // Taken out before Free, since a resumed waiter may start a routine that reuses this slot and
  // clears its list.
  waiters.swap(s.waiters);
  Free(s);
  for (const auto& w : waiters) {
    if (RoutineState* p = Lookup(Entry{w.id, w.generation, w.waitSeq})) {
      if (p->wait == WaitKind::Routine) Resume(*p);
    }
  }
}

void RoutineScheduler::Free(RoutineState& s) {
  if (s.coro) s.coro.destroy();
  s.coro = {};
  s.live = false;
  s.until = nullptr;
  // Makes old handles stale: one holding generation 1 no longer matches once the slot is at 2.
  ++s.generation;
  ++s.waitSeq;
  freeIds.push_back(s.id);
  --liveCount;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  RoutineState* s = Lookup(h);
  if (!s) return;
  // A frame cannot be destroyed while it executes, and a parent still counts as running during its
  // child's first step.
  if (s->running) {
    s->stopRequested = true;  // ends when it next suspends
    return;
  }
  // Waiters go on in the next frame, never from inside the stop call.
  for (const auto& w : s->waiters) {
    if (RoutineState* p = Lookup(Entry{w.id, w.generation, w.waitSeq})) {
      ++p->waitSeq;
      p->wait = WaitKind::NextFrame;
      p->suspendFrame = currentFrame;
      nextFrame.push_back({p->id, p->generation, p->waitSeq});
    }
  }
  s->waiters.clear();
  Free(*s);
}

void RoutineScheduler::StopOwner(Component* owner, std::vector<std::uint32_t>& ownedIds) {
  std::vector<std::uint32_t> ids;
  ids.swap(ownedIds);
  for (std::uint32_t id : ids) {
    RoutineState* s = id < states.size() ? states[id].get() : nullptr;
    // The slot may have passed to another component since the id was recorded.
    if (s && s->live && s->owner == owner) Stop({id, s->generation});
  }
}

void RoutineScheduler::Suspend(RoutineState& s, WaitKind kind, double seconds) {
  ++s.waitSeq;
  s.wait = kind;
  s.suspendFrame = currentFrame;
  const Entry e{s.id, s.generation, s.waitSeq};
  switch (kind) {
    case WaitKind::NextFrame: nextFrame.push_back(e); break;
    case WaitKind::EndOfFrame: endOfFrame.push_back(e); break;
    // With gameNow at 2.0, a wait of 0.5 wakes at 2.5; timerOrder keeps equal wake times in the
    // order they were queued.
    case WaitKind::GameSeconds: gameTimers.push({gameNow + seconds, timerOrder++, e}); break;
    case WaitKind::RealSeconds: realTimers.push({realNow + seconds, timerOrder++, e}); break;
    default: break;
  }
}

void RoutineScheduler::SuspendUntil(RoutineState& s, std::function<bool()> condition) {
  ++s.waitSeq;
  s.wait = WaitKind::Until;
  s.suspendFrame = currentFrame;
  s.until = std::move(condition);
  untilList.push_back({s.id, s.generation, s.waitSeq});
}

bool RoutineScheduler::SuspendOnRoutine(RoutineState& s, RoutineHandle target) {
  RoutineState* t = Lookup(target);
  if (!t) return false;
  ++s.waitSeq;
  s.wait = WaitKind::Routine;
  t->waiters.push_back({s.id, s.generation, s.waitSeq});
  return true;
}

void RoutineScheduler::RunTimers(TimerHeap& heap, long long frame, double now) {
  timerScratch.clear();
  // A little slack so that summed float frame times reach round wait lengths.
  while (!heap.empty() && heap.top().wakeAt <= now + 1e-6) {
    const Timed t = heap.top();
    heap.pop();
    RoutineState* s = Lookup(t.entry);
    if (!s) continue;
    // Parked outside the heap, as pushing it back here would make this loop pop it again without
    // end.
    if (s->suspendFrame >= frame) {
      timerScratch.push_back(t);  // suspended this frame: a zero wait still lasts one frame
      continue;
    }
    Resume(*s);
  }
  for (const Timed& t : timerScratch) heap.push(t);
}

void RoutineScheduler::ResumeFrame(long long frame, double gameTime, double realTime) {
  currentFrame = frame;
  gameNow = gameTime;
  realNow = realTime;

  // Swapping first lets entries queued by resumed routines land in the new list, not in the one
  // being iterated.
  nextFrameScratch.clear();
  nextFrameScratch.swap(nextFrame);
  for (const Entry& e : nextFrameScratch) {
    RoutineState* s = Lookup(e);
    if (!s) continue;
    if (s->suspendFrame >= frame) {
      nextFrame.push_back(e);
      continue;
    }
    Resume(*s);
  }

  RunTimers(gameTimers, frame, gameTime);
  RunTimers(realTimers, frame, realTime);

  untilScratch.clear();
  untilScratch.swap(untilList);
  for (const Entry& e : untilScratch) {
    RoutineState* s = Lookup(e);
    if (!s) continue;
    // The frame test comes first, so a condition already checked when the wait began is not called
    // again in that frame.
    if (s->suspendFrame >= frame || !s->until()) {
      untilList.push_back(e);
      continue;
    }
    // Cleared before the step, which may store a new condition with another WaitUntil.
    s->until = nullptr;
    Resume(*s);
  }
}

// Has no frame test: a wait begun earlier in this frame ends here, while one begun during this
// call lasts until the next.
void RoutineScheduler::ResumeEndOfFrame(long long frame) {
  currentFrame = frame;
  endOfFrameScratch.clear();
  endOfFrameScratch.swap(endOfFrame);
  for (const Entry& e : endOfFrameScratch) {
    if (RoutineState* s = Lookup(e)) Resume(*s);
  }
}

}  // namespace rubble
