#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rubble {

/// Driven frame times the runner accepts: from ten thousand frames a second (finer steps only
/// multiply the frames a command must run) to one a second (the engine caps a frame's time
/// below that anyway).
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1;
/// Longest run budget (about three years): its frame count stays a whole number at any
/// accepted frame time.
inline constexpr double kMaxRunSeconds = 1e8;

struct RunOptions {
  bool headless = false;
  bool demo = false;
  double frameTime = 1.0 / 60.0;  ///< driven clock step in headless runs (seconds)
  long long frames = -1;          ///< frame budget; -1 when not set
  double seconds = -1;            ///< time budget; -1 when not set
  std::string script;             ///< JSON-lines command file, "-" for standard input
  std::string scene;              ///< first scene; empty: build index 0 (the Sandbox with --import)
  std::vector<std::string> imports;  ///< model files to stand in the Sandbox (--import, repeatable)
  std::string dataDir;
  std::string outDir = ".";
  std::string screenshot;         ///< write the last frame here as PNG
  std::string record;             ///< also write this run's recording here
  std::string replay;             ///< play this recording back instead of a new run
  long long seed = -1;            ///< seed of the shared random generator; -1: the default
  /// Whether a player answers ads and the consent form (default: when there is a window); a
  /// replay sets what the recorded run had.
  std::optional<bool> playerAtScreen;
  int width = 1280, height = 720; ///< window or offscreen picture size in pixels
  bool help = false;
};

/// Parses the command line; on error returns nothing and sets error to a readable message.
std::optional<RunOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace rubble
