#pragma once
// Recording every run, and playing a recording back.
//
// Every run (but a replay) is recorded into the data folder as last-run.replay, so that a bug
// report can carry it, and also into the file --record names. --replay FILE plays a recording
// on a driven clock, in a scratch data folder (the player's own progress is not touched), with
// the recorded seed, stored values, network and service settings, and checks every frame.
#include <fstream>
#include <memory>
#include <string>

#include "options.h"

namespace rubble {

class Engine;
class ReplayRecorder;
struct Platform;

/// The open recording of this run (its files stay open as long as this lives).
struct RunRecording {
  std::ofstream lastRun, requested;
  ReplayRecorder* recorder = nullptr;
};

/// Starts recording onto the engine (call after the platform is set up, before the first frame).
std::unique_ptr<RunRecording> StartRecording(Engine& engine, const Platform& platform, const RunOptions& options,
                                             std::uint32_t seed);

/// The whole --replay run; returns the exit code (0 every frame matched, 1 a frame differs,
/// 2 the recording was refused).
int RunReplay(RunOptions options);

/// Installs the game and the automation commands as every run does.
void InstallEverything(Engine& engine, Platform& platform, const RunOptions& options);

}  // namespace rubble
