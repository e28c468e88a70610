/*
 * Writes down the conditions a run starts from, and later sets up the same conditions to see
 * whether a replay of its frames comes out alike. StartRecording gathers seed, scene, stored
 * values, network state, service settings and screen size into a header. RunReplay puts them back
 * in a fixed order: platform, game and commands, stored values, network, seed, scene, then the
 * frames. The order matters because set-up work done later could overwrite a restored value or use
 * up random numbers.
 */
#include "replay_run.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "game/game.h"
#include "platform/automation/automation.h"
#include "platform/automation/engine_types.h"
#include "platform/automation/replay_player.h"
#include "platform/automation/replay_recorder.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/device.h"
#include "platform/render/renderer.h"
#include "platform/services/services_commands.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_commands.h"
#include "platform_setup.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;

void RegisterScreenshotCommand(Platform& platform) {
  Renderer* renderer = platform.renderer;
  Automation::Register("screenshot", [renderer](const Json& r) {
    const auto it = r.find("path");
    if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"path\""};
    if (renderer->IsNull()) throw AutomationError{"no pictures: the null renderer is drawing (run with --screenshot or --demo)"};
    if (!renderer->Screenshot(it->get<std::string>())) throw AutomationError{"could not write " + it->get<std::string>()};
    return Json{{"path", *it}, {"width", renderer->Width()}, {"height", renderer->Height()}};
  });
}

// Replaces the whole store with the recorded values; keys that the recording lacks are gone
// afterwards. An entry is written only when its type label and its JSON value agree: "int" with
// 2.5 is skipped without a message, while "float" with 3 is accepted and stored as 3.0.
void RestoreStore(const Json& values) {
  SettingsStore& store = SettingsStore::Current();
  store.DeleteAll();
  for (const auto& [key, v] : values.items()) {
    const std::string type = v.value("type", std::string());
    const Json& value = v.contains("value") ? v["value"] : Json();
    if (type == "int" && value.is_number_integer()) store.SetInt(key, value.get<int>());
    else if (type == "float" && value.is_number()) store.SetFloat(key, value.get<float>());
    else if (type == "string" && value.is_string()) store.SetString(key, value.get<std::string>());
  }
}

}  // namespace

void InstallEverything(Engine& engine, Platform& platform, const RunOptions& o) {
  RegisterGameTypes();
  GameOptions game;
  game.dataDir = platform.dataDir.string();
  game.headless = o.headless;
  game.demo = o.demo;
  game.outDir = o.outDir;
  InstallGame(engine, game);
  Automation::RegisterCoreCommands(engine, o.frameTime);
  RegisterScreenshotCommand(platform);
  RegisterInputCommands(engine, o.frameTime);
  Automation::Register("ad_screen", AdScreenCommand);
  Automation::Register("consent_form", ConsentFormCommand);
  Automation::Register("network", NetworkCommand);
  RegisterDeviceCommand();
}

std::unique_ptr<RunRecording> StartRecording(Engine& engine, const Platform& platform, const RunOptions& o,
                                             std::uint32_t seed) {
  // The recorder gets plain pointers to streams that live inside this heap object, so handing the
  // unique_ptr to the caller leaves them valid, while destroying it closes the files under the
  // recorder.
  auto rec = std::make_unique<RunRecording>();
  std::vector<std::ostream*> outputs;
  std::error_code ec;
  fs::create_directories(platform.dataDir, ec);
  rec->lastRun.open(platform.dataDir / "last-run.replay", std::ios::binary | std::ios::trunc);
  if (rec->lastRun) outputs.push_back(&rec->lastRun);
  else Log::Warning("cannot write " + (platform.dataDir / "last-run.replay").string() + "; this run is not kept");
  if (!o.record.empty()) {
    rec->requested.open(o.record, std::ios::binary | std::ios::trunc);
    if (rec->requested) outputs.push_back(&rec->requested);
    else Log::Error("cannot write the recording " + o.record);
  }
  ReplayHeader h;
  h.version = BuildVersion();
  h.seed = seed;
  h.scene = o.scene;
  h.networkReachable = Device::IsReachable();
  std::string text, problem;
  if (ReadDataFile(platform.dataDir / "services.json", text, problem)) h.servicesConfig = text;
  h.store = StoreSnapshot();
  // Screen points map to the world through the screen's size: a replay needs the same one.
  h.extra = {{"demo", o.demo},
             {"playerAtScreen", o.playerAtScreen.value_or(!o.headless)},
             {"frameTime", o.frameTime},
             {"screen", Json::array({platform.renderer->Width(), platform.renderer->Height()})}};
  rec->recorder = &engine.AddSystem(std::make_unique<ReplayRecorder>(engine, h, std::move(outputs)));
  return rec;
}

int RunReplay(RunOptions o) {
  std::string text, problem;
  if (!ReadDataFile(o.replay, text, problem)) {
    std::fprintf(stderr, "rubble: cannot replay '%s': it %s\n", o.replay.c_str(), problem.c_str());
    return 2;
  }
  std::string error;
  const std::string version = BuildVersion();
  const auto replay = ReadReplay(text, error, &version);
  if (!replay) {
    std::fprintf(stderr, "rubble: cannot replay '%s': %s\n", o.replay.c_str(), error.c_str());
    return 2;
  }
  if (!replay->complete)
    std::fprintf(stderr, "rubble: '%s' has no end line (the run did not end cleanly); playing its %zu frames unchecked by the checksum\n",
                 o.replay.c_str(), replay->frames.size());

  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char scratch[] = "/tmp/rubble-replay-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::fprintf(stderr, "rubble: cannot make a scratch folder for the replay\n");
    return 2;
  }
  // Declared outside the engine's block, so the folder is removed only after the engine and the
  // platform are destroyed, and on the early return too. The error code keeps a failed removal
  // from throwing out of the destructor.
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{scratch};
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // SetUpPlatform hands the folder to the services.
  if (!replay->header.servicesConfig.empty())
    std::ofstream(fs::path(scratch) / "services.json", std::ios::binary) << replay->header.servicesConfig;
  o.dataDir = scratch;
  o.scene = replay->header.scene;
  o.demo = replay->header.extra.value("demo", false);
  o.playerAtScreen = replay->header.extra.value("playerAtScreen", false);
  o.frameTime = replay->header.extra.value("frameTime", o.frameTime);
  o.screenshot.clear();
  // Anything but two integers leaves the size from the options. The clamp bounds what a damaged
  // file can ask for: 8 becomes 16 and 20000 becomes 16384.
  if (const Json screen = replay->header.extra.value("screen", Json());
      screen.is_array() && screen.size() == 2 && screen[0].is_number_integer() && screen[1].is_number_integer()) {
    o.width = std::clamp(screen[0].get<int>(), 16, 16384);
    o.height = std::clamp(screen[1].get<int>(), 16, 16384);
  }

  int rc = 1;
  {
    Engine engine;  // driven by the recorded frame times
    std::unique_ptr<Platform> platform = SetUpPlatform(engine, o);
    InstallEverything(engine, *platform, o);
    RestoreStore(replay->header.store);
    // This has to follow SetUpPlatform, which reads reachability from the environment and could
    // replace the recorded state.
    Device::SetReachable(replay->header.networkReachable);
    // Seeded last before the scene loads, so random numbers drawn during set-up cannot shift the
    // recorded sequence.
    Random::InitState(replay->header.seed);
    const bool loaded = o.scene.empty() ? engine.Scenes().Load(0) : engine.Scenes().Load(o.scene);
    if (!loaded) {
      std::fprintf(stderr, "rubble: cannot replay '%s': this build has no scene \"%s\"\n", o.replay.c_str(), o.scene.c_str());
      return 2;
    }
    ReplayPlayerOptions play;
    if (!o.headless) {
      // In a window the replay keeps the recorded pace and can be closed.
      auto last = std::chrono::steady_clock::now();
      std::size_t index = 0;
      play.afterFrame = [&, last](long long) mutable {
        SDL_Event e;
        while (SDL_PollEvent(&e))
          if (e.type == SDL_QUIT) return false;
        const double dt = index < replay->frames.size() ? replay->frames[index++].dt : 0;
        // The deadline advances by the recorded time instead of being measured from now, so sleep
        // overshoot does not pile up; a frame that runs late finds its deadline passed and goes on
        // at once.
        last += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(last);
        return true;
      };
    }
    const ReplayResult r = PlayReplay(engine, *replay, play);
    Json line;
    if (r.firstDifferentFrame < 0) {
      line = {{"replay", "matched"}, {"frames", r.framesPlayed}};
      rc = 0;
    } else {
      line = {{"replay", "differs"}, {"frame", r.firstDifferentFrame}, {"what", r.difference}};
      std::fprintf(stderr, "rubble: the replay differs from its recording at frame %lld: %s\n", r.firstDifferentFrame,
                   r.difference.c_str());
    }
    // The difference text may hold bytes that are not valid UTF-8; replacing them keeps dump from
    // throwing.
    std::printf("%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    // Shut down while the platform still exists, since the UI system was given a plain pointer to
    // the platform's sink.
    engine.Shutdown();
  }
  return rc;
}

}  // namespace rubble
