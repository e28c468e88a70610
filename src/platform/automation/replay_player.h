#pragma once
// Plays a recording back on an engine with a driven clock: before each frame it hands over the
// recorded automation requests and input events, runs the frame with the recorded frame time,
// and compares what the frame ended with against the recording. It stops at the first frame
// that differs and says what differs (a stored value, an analytics event, the number of active
// objects, or the placement of a named object).
#include <functional>
#include <string>

#include "platform/automation/replay_file.h"

namespace rubble {

class Engine;

struct ReplayResult {
  bool matched = false;
  long long framesPlayed = 0;
  long long firstDifferentFrame = -1;  ///< -1 when every frame matched
  std::string difference;              ///< what differs, for the player
  std::vector<std::uint64_t> hashes;   ///< per frame, as replayed
};

struct ReplayPlayerOptions {
  /// Called after each frame (drawing, pacing, screenshots); return false to stop early.
  std::function<bool(long long frame)> afterFrame;
  /// Handles a recorded automation request; the default runs it through the protocol, except
  /// "load", which only asks for the scene (the recorded frames run it).
  std::function<void(const Json& request)> command;
};

/// Plays every recorded frame on engine (whose clock must be driven).
ReplayResult PlayReplay(Engine& engine, const Replay& replay, const ReplayPlayerOptions& options = {});

}  // namespace rubble
