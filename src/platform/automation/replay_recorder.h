#pragma once
// Records a run into the replay format (replay_file.h) while it plays: an engine system that
// sees every input event as it is pushed, is told about state-changing automation requests,
// and writes one line per frame with the frame's time and a hash of the world it ended with.
// Lines go to every output stream given; they are flushed every second of frames, so a run
// that crashes leaves a recording of everything up to the last second.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/replay_file.h"
#include "platform/core/engine_system.h"

namespace rubble {

class Engine;
struct AnalyticsEvent;

/// What a frame ended with, as the recorder hashes it (also used by the player to compare).
struct FrameState {
  std::uint64_t hash = 0;
  long long activeObjects = 0;
};
/// store is the frame's StoreSnapshot() (the caller has taken it already).
FrameState CaptureFrameState(const Engine& engine, const Json& store);

/// An analytics event as recordings name it (no time stamp or session: those differ per run).
std::string AnalyticsKey(const AnalyticsEvent& e);

/// The stored values of the current settings store, as the header and store lines hold them.
Json StoreSnapshot();
/// Placement and activity of every live object by path (keyframes and mismatch reports).
Json PlacementSnapshot(const Engine& engine);

class ReplayRecorder final : public EngineSystem {
 public:
  /// Writes the header now. The streams must outlive the recorder.
  ReplayRecorder(Engine& engine, const ReplayHeader& header, std::vector<std::ostream*> outputs);
  ~ReplayRecorder() override;

  /// An automation request that changes state without running frames of its own; it is
  /// replayed before the next frame. Requests that only read, or only push input and run
  /// frames, need not be noted (their input is recorded as it is pushed).
  void NoteCommand(const Json& request);
  /// True for requests of that kind.
  static bool ChangesStateOutsideFrames(const Json& request);

  void BeginFrame() override;
  void EndFrame() override;
  void OnQuit() override;

  /// Writes the end line (once); nothing is recorded after it.
  void Finish();
  long long Frames() const { return frames; }

 private:
  void Write(const std::string& line);
  /// Writes line, whose store (header values or frame changes) may hold long texts that go
  /// into slice lines after it.
  void WriteWithSlices(Json& line, Json& store);

  Engine* engine;
  std::vector<std::ostream*> outputs;
  std::uint64_t checksum;
  std::vector<InputEvent> pendingInput;
  std::vector<Json> pendingCommands;
  std::vector<InputEvent> frameInput;
  std::vector<Json> frameCommands;
  double frameDt = 0;
  double lastDt = -1;
  double lastRealTime = 0;
  long long frames = 0;
  Json lastStore;
  std::size_t analyticsSeen = 0;
  Json lastPlacements;
  std::vector<WallClockRun> readings;  // wall clock readings since the last line
  std::int64_t lastReading = 0;
  bool finished = false;
};

}  // namespace rubble
