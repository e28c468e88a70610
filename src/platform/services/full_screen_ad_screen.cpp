/*
 * Holds the single slot for a full-screen ad and plays its course on the service queue. Open fills
 * the slot and schedules the end of the countdown and the configured viewer's close; Close empties
 * it, informs the frequency cap and queues the closed callback. Scheduled steps are not withdrawn,
 * so each compares its own generation with the current one.
 */
#include "platform/services/full_screen_ad_screen.h"

#include <cstdint>

#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct Screen {
  bool showing = false;
  std::uint64_t generation = 0;  // tells scheduled steps of an earlier ad to stand down
  FullScreenAdView view;
  double openedAt = 0;
  FullScreenAdScreen::Callbacks callbacks;
};

Screen& S() {
  static Screen s;
  return s;
}

void Post(std::function<void()> f) {
  if (f) ServiceQueue::Main().Post(std::move(f));
}

}  // namespace

bool FullScreenAdScreen::IsShowing() { return S().showing; }

std::optional<FullScreenAdView> FullScreenAdScreen::Current() {
  const Screen& s = S();
  if (!s.showing) return std::nullopt;
  FullScreenAdView v = s.view;
  v.elapsed = ServiceQueue::Main().Now() - s.openedAt;
  return v;
}

// Zero can stand for "none" because Open raises the generation before use, making the first ad 1.
std::uint64_t FullScreenAdScreen::Showing() { return S().showing ? S().generation : 0; }

std::uint64_t FullScreenAdScreen::Open(FullScreenAdKind kind, AdFormat format, std::string unitId,
                                       const FullScreenAdBehaviour& b, Callbacks callbacks) {
  Screen& s = S();
  if (s.showing) return 0;
  s.showing = true;
  const std::uint64_t gen = ++s.generation;
  s.view = {kind, std::move(unitId), b.duration > 0 ? b.duration : 0.0, 0, false, b.closeButtonAfter, format};
  s.openedAt = ServiceQueue::Main().Now();
  s.callbacks = std::move(callbacks);
  // Queued, not called, so that the caller has stored the returned number before its opened
  // handler runs.
  Post(s.callbacks.opened);

  ServiceQueue& q = ServiceQueue::Main();
  // If ad 1 runs for 10 seconds but closes at 3, and ad 2 opens at 5, the step due at 10 sees
  // generation 2 and does nothing.
  q.PostAfter(s.view.duration, [gen] {
    Screen& now = S();
    if (!now.showing || now.generation != gen || now.view.watchedToEnd) return;
    now.view.watchedToEnd = true;
    if (now.callbacks.countdownEnded) now.callbacks.countdownEnded();
  });
  if (b.viewer == ViewerAction::WatchToEnd) {
    // Posted after the countdown step, so at the same time it still runs second.
    q.PostAfter(s.view.duration, [gen] {
      if (S().showing && S().generation == gen) Close();
    });
  } else if (b.viewer == ViewerAction::CloseEarly) {
    // A close time not below the duration falls back to half of it: for a 10-second ad, 4 stays 4,
    // but 12 becomes 5.
    q.PostAfter(b.closeEarlyAfter < s.view.duration ? b.closeEarlyAfter : s.view.duration * 0.5, [gen] {
      if (S().showing && S().generation == gen) Close();
    });
  }
  return gen;
}

bool FullScreenAdScreen::Close() {
  Screen& s = S();
  if (!s.showing) return false;
  s.showing = false;
  AdFrequencyCap::RecordClosed(s.view.format);
  const bool watched = s.view.watchedToEnd;
  // Taken out before the callbacks are cleared; clearing releases the ad they hold.
  auto closed = std::move(s.callbacks.closed);
  s.callbacks = {};
  if (closed) ServiceQueue::Main().Post([closed = std::move(closed), watched] { closed(watched); });
  return true;
}

bool FullScreenAdScreen::CloseIfClosable() {
  const auto v = Current();
  return v && v->Closable() && Close();
}

bool FullScreenAdScreen::Click() {
  Screen& s = S();
  if (!s.showing) return false;
  Post(s.callbacks.clicked);
  return true;
}

void FullScreenAdScreen::Reset() {
  Screen& s = S();
  s.showing = false;
  s.callbacks = {};
  // Makes steps still scheduled for the dropped ad stand down, even if a new one opens.
  ++s.generation;
}

}  // namespace rubble
