/*
 * Replays recorded frames against a live engine and returns at a difference or at the end. Frames
 * carry only changes to the store and to placements, so PlayReplay folds them into running
 * expected copies and compares those with fresh snapshots. For each frame the clock readings go in
 * first, then the requests, then the input, and only then does the frame run. Differences that can
 * be named are checked ahead of the state hash, which only tells that something differs.
 */
#include "platform/automation/replay_player.h"

#include <deque>
#include <sstream>

#include "platform/automation/automation.h"
#include "platform/automation/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics_sdk.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

void DefaultCommand(Engine& engine, const Json& r) {
  if (r.value("cmd", Json()) == "load") {
    // An integer index wins over a scene name; a load request with neither does nothing.
    if (r.contains("index") && r["index"].is_number_integer()) {
      engine.Scenes().Load(r["index"].get<int>());
    } else if (r.contains("scene") && r["scene"].is_string()) {
      engine.Scenes().Load(r["scene"].get<std::string>());
    }
    return;
  }
  Automation::Handle(r);
}

std::string Text(const Json& v) { return v.is_null() ? "absent" : JsonText(v); }

// The first stored key whose value differs from what the recording had at this frame.
std::string StoreDifference(const Json& expected, const Json& actual) {
  for (const auto& [k, v] : expected.items())
    if (!actual.contains(k) || actual[k] != v)
      return "stored value \"" + k + "\": recorded " + Text(v.value("value", Json())) + ", replayed " +
             Text(actual.contains(k) ? actual[k].value("value", Json()) : Json());
  // The first pass cannot see keys that only the replay has, so a second one looks for them.
  for (const auto& [k, v] : actual.items())
    if (!expected.contains(k)) return "stored value \"" + k + "\": recorded absent, replayed " + Text(v.value("value", Json()));
  return {};
}

// Hands the game the wall clock readings of the recording, frame by frame; past them, the last
// one again (a replay that reads the clock more often than the run did differs elsewhere).
class RecordedWallClock {
 public:
  explicit RecordedWallClock(std::int64_t start) : last(start) {
    // The source captures this, so the object must stay at one address while installed; hence the
    // deleted copies.
    WallClock::SetSource([this] {
      if (runs.empty()) return last;
      last = runs.front().reading;
      // A run of reading 500 with count 3 answers 500 three times and is then dropped; with no run
      // left, last keeps answering 500.
      if (--runs.front().count <= 0) runs.pop_front();
      return last;
    });
  }
  ~RecordedWallClock() { WallClock::SetSource({}); }
  RecordedWallClock(const RecordedWallClock&) = delete;
  RecordedWallClock& operator=(const RecordedWallClock&) = delete;
  /// The readings of the next frame and the requests before it.
  void Next(const std::vector<WallClockRun>& frame) { runs.assign(frame.begin(), frame.end()); }

 private:
  std::int64_t last;
  std::deque<WallClockRun> runs;
};

}  // namespace

ReplayResult PlayReplay(Engine& engine, const Replay& replay, const ReplayPlayerOptions& options) {
  ReplayResult result;
  Json expectedStore = replay.header.store;
  // Events logged before the replay starts belong to no recorded frame and are skipped.
  std::size_t analyticsSeen = AnalyticsSdk::Events().size();
  Json expectedPlacements = Json::object();
  InputSystem* input = engine.GetSystem<InputSystem>();
  long long hashDifferedAt = -1;
  std::string hashDifference;
  // Fills in the mismatch and returns a copy of result, so framesPlayed and the hashes gathered so
  // far are kept.
  auto differs = [&](long long frame, std::string what) {
    result.firstDifferentFrame = frame;
    result.difference = std::move(what);
    return result;
  };
  RecordedWallClock wallClock(replay.header.wallClock.value_or(WallClock::Now()));
  for (const ReplayFrame& f : replay.frames) {
    // Must precede the requests, since their clock readings are recorded with this frame. Readings
    // left over from the frame before are discarded.
    wallClock.Next(f.wallClock);
    for (const Json& c : f.commands) {
      if (options.command) options.command(c);
      else DefaultCommand(engine, c);
    }
    if (!f.input.empty() && !input) return differs(f.frame, "the recording has input but this run has no input system");
    for (const InputEvent& e : f.input) input->Push(e);
    if (engine.Driven()) engine.Tick(f.dt);
    else engine.Frame();
    ++result.framesPlayed;
    const long long frame = Time::FrameCount();
    if (frame != f.frame)
      return differs(f.frame, "frame numbers: recorded " + std::to_string(f.frame) + ", replayed " + std::to_string(frame));

    // Named differences first: they say more than the hash.
    if (!f.store.is_null())
      for (const auto& [k, v] : f.store.items()) {
        // A null marks a key deleted during the recording.
        if (v.is_null()) expectedStore.erase(k);
        else expectedStore[k] = v;
      }
    const Json store = StoreSnapshot();
    if (const std::string d = StoreDifference(expectedStore, store); !d.empty()) return differs(frame, d);
    const auto& events = AnalyticsSdk::Events();
    // A shorter list means it was cleared: with 5 seen and 2 there now, both count as fresh. The
    // recorder applies the same rule, so the two lists stay comparable.
    if (events.size() < analyticsSeen) analyticsSeen = 0;
    std::vector<std::string> fresh;
    for (std::size_t i = analyticsSeen; i < events.size(); ++i) fresh.push_back(AnalyticsKey(events[i]));
    analyticsSeen = events.size();
    if (fresh != f.analytics) {
      std::ostringstream s;
      s << "analytics events: recorded [";
      for (std::size_t i = 0; i < f.analytics.size(); ++i) s << (i ? ", " : "") << f.analytics[i];
      s << "], replayed [";
      for (std::size_t i = 0; i < fresh.size(); ++i) s << (i ? ", " : "") << fresh[i];
      s << "]";
      return differs(frame, s.str());
    }
    std::string placementDifference;
    if (f.moved.is_object()) {
      for (const auto& [path, v] : f.moved.items()) {
        if (v.is_null()) expectedPlacements.erase(path);
        else expectedPlacements[path] = v;
      }
      const Json now = PlacementSnapshot(engine);
      for (const auto& [path, v] : expectedPlacements.items()) {
        const Json got = now.contains(path) ? now[path] : Json();
        if (got != v) {
          placementDifference = "object \"" + path + "\": recorded " + Text(v) + " (x, y, z, active), replayed " + Text(got);
          break;
        }
      }
    }
    // The store already matched above, so a hash that differs from here on points to placements or
    // game time.
    const FrameState state = CaptureFrameState(engine, store);
    result.hashes.push_back(state.hash);
    // If the hash differs at frame 130 and the next placements come at 180, the result names frame
    // 130 and adds the object found at 180.
    if (hashDifferedAt >= 0) {
      // Placements are recorded only every so many frames: the first frame that differed is
      // known by its hash, the object that differs is named at the next recorded placements.
      if (f.moved.is_object())
        return differs(hashDifferedAt, hashDifference + (placementDifference.empty() ? "" : "; at frame " +
                                                          std::to_string(frame) + ", " + placementDifference));
    } else if (!placementDifference.empty()) {
      return differs(frame, placementDifference);
    } else if (state.activeObjects != f.activeObjects) {
      return differs(frame, "active objects: recorded " + std::to_string(f.activeObjects) + ", replayed " +
                                std::to_string(state.activeObjects));
    } else if (state.hash != f.hash) {
      // Playing on instead of returning gives a later frame with placements the chance to name the
      // object.
      hashDifferedAt = frame;
      hashDifference = "object placements or game time (state hash recorded " + HexHash(f.hash) + ", replayed " +
                       HexHash(state.hash) + ")";
    }
    if (options.afterFrame && !options.afterFrame(frame)) break;
  }
  // The frames ended, or afterFrame stopped them, before placements came up again, so the hash
  // difference is reported without an object.
  if (hashDifferedAt >= 0) return differs(hashDifferedAt, hashDifference);
  result.matched = true;
  return result;
}

}  // namespace rubble
