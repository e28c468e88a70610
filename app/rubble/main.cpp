// The game executable. With a display it opens a window; with --headless it runs the same game
// on a driven clock, optionally answering automation commands from a script.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "front_end.h"
#include "game/game.h"
#include "options.h"
#include "platform/automation/automation.h"
#include "platform/automation/engine_types.h"
#include "platform/automation/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/services/services_commands.h"
#include "platform/ui/ui_commands.h"
#include "platform/store/settings_store_system.h"
#include "platform_setup.h"
#include "replay_run.h"
#include "script_reader.h"

using namespace rubble;

namespace {

int RunScript(Engine& engine, int fd, ReplayRecorder* recorder) {
  SettingsStoreSystem* store = engine.GetSystem<SettingsStoreSystem>();
  AnswerLines(
      fd,
      [recorder](const std::string& line) {
        // Requests that change the game between frames go into the recording before they run.
        Json request;
        std::string error;
        if (recorder && Automation::ParseLine(line, request, error) && ReplayRecorder::ChangesStateOutsideFrames(request))
          recorder->NoteCommand(request);
        return Automation::HandleLine(line);
      },
      [&engine] { return engine.QuitRequested(); },
      [store] {
        if (store) store->FlushIfDue();
      });
  return 0;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The demo writes a picture every two seconds of game time into the output folder.
void DemoScreenshots(Engine& engine, Platform& platform, const RunOptions& o, long long frame, long long frames) {
  const long long every = static_cast<long long>(2.0 / o.frameTime + 0.5);
  if (platform.renderer->IsNull() || (frame % every != every - 1 && frame != frames - 1)) return;
  const std::string path = o.outDir + "/demo_" + std::to_string(frame + 1) + ".png";
  if (platform.renderer->Screenshot(path)) Log::Info("demo screenshot " + path);
  (void)engine;
}

int RunHeadless(Engine& engine, Platform& platform, const RunOptions& o, ReplayRecorder* recorder) {
  if (!o.script.empty()) {
    if (o.script == "-") return RunScript(engine, STDIN_FILENO, recorder);
    const int fd = open(o.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "rubble: cannot open script '%s'\n", o.script.c_str());
      return 2;
    }
    const int rc = RunScript(engine, fd, recorder);
    close(fd);
    return rc;
  }
  long long frames = o.frames;
  if (frames < 0) {
    const double seconds = o.seconds >= 0 ? o.seconds : 10.0;
    frames = static_cast<long long>(seconds / o.frameTime + 0.5);
  }
  for (long long i = 0; i < frames && !engine.QuitRequested(); ++i) {
    engine.Tick(o.frameTime);
    if (o.demo) DemoScreenshots(engine, platform, o, i, frames);
  }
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
  if (!o.headless && !HasDisplay()) {
    std::fprintf(stderr, "rubble: no display; running headless\n");
    o.headless = true;
  }
  if (!o.replay.empty()) return RunReplay(o);
  if (o.demo && o.seconds < 0 && o.frames < 0) o.seconds = 5;
  // The demo plays the first city; a plain run starts at the first scene (boot).
  if (o.demo && o.scene.empty()) o.scene = "ToonEnv";
  // Imported models stand in the Sandbox: a run that brings some starts there.
  if (!o.imports.empty() && o.scene.empty()) o.scene = "Sandbox";
  const std::uint32_t seed = o.seed >= 0 ? static_cast<std::uint32_t>(o.seed) : Random::kDefaultSeed;
  Random::InitState(seed);
  // The recording's files outlive the engine, whose shutdown writes the recording's end line.
  std::unique_ptr<RunRecording> recording;
  // Headless runs use the driven clock; a window runs on the real one. Automation answers go
  // to standard output, so the log keeps to standard error.
  Engine engine(o.headless ? nullptr : std::make_unique<SystemClock>());
  std::unique_ptr<Platform> platform = SetUpPlatform(engine, o);
  InstallEverything(engine, *platform, o);
  recording = StartRecording(engine, *platform, o, seed);

  const bool loaded = o.scene.empty() ? engine.Scenes().Load(0) : engine.Scenes().Load(o.scene);
  if (!loaded) return 2;
  engine.Tick(o.frameTime);

  int rc;
  if (o.headless) {
    rc = RunHeadless(engine, *platform, o, recording->recorder);
  } else {
    rc = RunWindowed(engine, *platform);
  }
  if (rc == 0 && !o.screenshot.empty() && !platform->renderer->Screenshot(o.screenshot)) rc = 1;
  engine.Shutdown();
  return rc;
}
