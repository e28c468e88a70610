// The game executable. With a display it opens a window; with --headless it runs the same game
// on a driven clock, optionally answering automation commands from a script.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "options.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace rubble;

namespace {

int RunScript(Engine& engine, std::istream& in) {
  std::string line;
  while (!engine.QuitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << Automation::HandleLine(line) << '\n' << std::flush;
  }
  return 0;
}

int RunHeadless(Engine& engine, const RunOptions& o) {
  if (!o.script.empty()) {
    if (o.script == "-") return RunScript(engine, std::cin);
    std::ifstream file(o.script);
    if (!file) {
      std::fprintf(stderr, "rubble: cannot open script '%s'\n", o.script.c_str());
      return 2;
    }
    return RunScript(engine, file);
  }
  long long frames = o.frames;
  if (frames < 0) {
    const double seconds = o.seconds >= 0 ? o.seconds : 10.0;
    frames = static_cast<long long>(seconds / o.frameTime + 0.5);
  }
  for (long long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Tick(o.frameTime);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "rubble: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  RunOptions o = *options;
  if (!o.headless) {
    // The windowed front end arrives with the renderer; until then the game runs headless.
    std::fprintf(stderr, "rubble: no window backend in this build; running headless\n");
    o.headless = true;
  }
  // Automation answers go to standard output, so the log keeps to standard error.
  Engine engine;
  RegisterGameTypes();
  GameOptions game;
  game.dataDir = o.dataDir;
  game.headless = o.headless;
  game.demo = o.demo;
  InstallGame(engine, game);
  Automation::RegisterCoreCommands(engine, o.frameTime);

  const bool loaded = o.scene.empty() ? engine.Scenes().Load(0) : engine.Scenes().Load(o.scene);
  if (!loaded) return 2;
  engine.Tick(o.frameTime);

  const int rc = RunHeadless(engine, o);
  engine.Shutdown();
  return rc;
}
