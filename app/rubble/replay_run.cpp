/*
 * Installs the game and its automation commands, records a run and plays a recording back.
 * Recording gathers the state a run starts from (seed, scene, settings, network, services
 * configuration and some options) into a header and adds a recorder to the engine. Replaying reads
 * that header, builds a fresh engine on a scratch data folder, puts the same state back and
 * compares the frames. Both sides have to agree: a value added to the header in StartRecording
 * also needs restoring in ReadRecordedOptions or RunReplay. The platform must be set up before
 * installing, and the scene is loaded after both.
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
#include "platform/core/json_text.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;

// The handler keeps the raw renderer pointer, not the platform, so it may only run while the
// engine that owns the renderer is alive.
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

// The run's options that the recording's header keeps under "extra"; false with a sentence when
// one has the wrong type or is out of range.
bool ReadRecordedOptions(const Json& extra, RunOptions& o, std::string& error) {
  // A missing flag is accepted and leaves out as it was. The comma expression stores the value and
  // then returns true, so a recorded false is not taken for a failure.
  const auto flag = [&](const char* name, bool& out) {
    const auto it = extra.find(name);
    if (it == extra.end()) return true;
    if (it->is_boolean()) return out = it->get<bool>(), true;
    error = std::string("the recording's header is damaged: \"extra.") + name + "\" must be true or false";
    return false;
  };
  bool demo = false, playerAtScreen = false;
  if (!flag("demo", demo) || !flag("playerAtScreen", playerAtScreen)) return false;
  // Both flags replace what the command line gave, and a missing one counts as false. Since
  // playerAtScreen now has a value, SetUpPlatform does not derive it from headless: a run recorded
  // in a window keeps its player when replayed with --headless.
  o.demo = demo;
  o.playerAtScreen = playerAtScreen;
  if (const auto it = extra.find("frameTime"); it != extra.end()) {
    double ft = 0;
    if (!FromJson(*it, ft) || ft <= 0 || ft > 1) {
      error = "the recording's header is damaged: \"extra.frameTime\" must be seconds in (0, 1]";
      return false;
    }
    o.frameTime = ft;
  }
  if (const auto it = extra.find("screen"); it != extra.end()) {
    int w = 0, h = 0;
    if (!it->is_array() || it->size() != 2 || !FromJson((*it)[0], w) || !FromJson((*it)[1], h)) {
      error = "the recording's header is damaged: \"extra.screen\" must be [width, height]";
      return false;
    }
    // A size out of range is pulled in rather than refused: [8, 20000] becomes 16 by 16384.
    o.width = std::clamp(w, 16, 16384);
    o.height = std::clamp(h, 16, 16384);
  }
  return true;
}

// Opens a recording to be read line by line: recordings grow with the run, so they are not read
// whole (and have no size cap); anything but a regular file is refused before it is opened.
bool OpenRecording(const std::string& path, std::ifstream& in, std::string& problem) {
  std::error_code ec;
  // status looks at the file without opening it, since opening a named pipe could block until
  // something writes to it. It follows symbolic links, so a link to a regular file passes. The
  // not_found test comes before ec because a missing file can set ec as well.
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) problem = "does not exist";
  else if (ec) problem = "cannot be read (" + ec.message() + ")";
  else if (st.type() == fs::file_type::directory) problem = "is a directory, not a file";
  else if (st.type() != fs::file_type::regular) problem = "is not a regular file";
  else {
    in.open(path, std::ios::binary);
    if (in) return true;
    problem = "cannot be read";
  }
  return false;
}

// Clears the current store first, so that settings missing from the recording are missing in the
// replay too. RunReplay calls this only after SetUpPlatform has put a store in the scratch folder.
void RestoreStore(const Json& values) {
  SettingsStore& store = SettingsStore::Current();
  store.DeleteAll();
  // Entries were checked when the recording was read (IsStoreEntry).
  for (const auto& [key, v] : values.items()) {
    const std::string type = v.value("type", std::string());
    // A missing value reads as null, which none of the branches below accepts, so such an entry is
    // skipped. An entry with type "int" and value 3 becomes SetInt(key, 3).
    const Json& value = v.contains("value") ? v["value"] : Json();
    if (type == "int" && value.is_number_integer()) store.SetInt(key, value.get<int>());
    else if (type == "float" && value.is_number()) store.SetFloat(key, value.get<float>());
    else if (type == "string" && value.is_string()) store.SetString(key, value.get<std::string>());
  }
}

}  // namespace

// Needs the data folder and renderer that SetUpPlatform fills in. The options must be final by
// now, as frameTime is handed to the core and input commands; RunReplay therefore takes the
// recorded one over first.
void InstallEverything(Engine& engine, Platform& platform, const RunOptions& o) {
  RegisterGameTypes();
  GameOptions game;
  game.dataDir = platform.dataDir.string();
  game.headless = o.headless;
  game.demo = o.demo;
  game.outDir = o.outDir;
  game.imports = o.imports;
  InstallGame(engine, game);
  Automation::RegisterCoreCommands(engine, o.frameTime);
  RegisterScreenshotCommand(platform);
  RegisterInputCommands(engine, o.frameTime);
  Automation::Register("ad_screen", AdScreenCommand);
  Automation::Register("consent_form", ConsentFormCommand);
  Automation::Register("network", NetworkCommand);
  RegisterDeviceCommand();
}

// The recorder belongs to the engine and writes through plain pointers to the streams inside the
// returned object. That object lives on the heap, so the streams keep their addresses when it is
// handed to the caller.
std::unique_ptr<RunRecording> StartRecording(Engine& engine, const Platform& platform, const RunOptions& o,
                                             std::uint32_t seed) {
  auto rec = std::make_unique<RunRecording>();
  std::vector<std::ostream*> outputs;
  std::error_code ec;
  // The error is not looked at here: if the folder cannot be made, opening the file below fails
  // and gives the warning.
  fs::create_directories(platform.dataDir, ec);
  rec->lastRun.open(platform.dataDir / "last-run.replay", std::ios::binary | std::ios::trunc);
  if (rec->lastRun) outputs.push_back(&rec->lastRun);
  else Log::Warning("cannot write " + (platform.dataDir / "last-run.replay").string() + "; this run is not kept");
  // A file that cannot be opened does not stop the run. The recorder is added even with no
  // outputs, because main reads its pointer.
  if (!o.record.empty()) {
    rec->requested.open(o.record, std::ios::binary | std::ios::trunc);
    if (rec->requested) outputs.push_back(&rec->requested);
    else Log::Error("cannot write the recording " + o.record);
  }
  ReplayHeader h;
  h.version = BuildVersion();
  h.seed = seed;
  h.scene = o.scene;
  // SetUpPlatform has already read the environment's override, so this is the state the run really
  // starts with.
  h.networkReachable = Device::IsReachable();
  std::string text, problem;
  // Keeps the file's text, not its path. Without a file the field stays empty, and RunReplay then
  // writes none.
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

// Returns 0 when the replay matches, 1 when it differs and 2 when it cannot be played. The options
// come by value because the recorded ones are written over them.
int RunReplay(RunOptions o) {
  std::ifstream file;
  std::string problem;
  if (!OpenRecording(o.replay, file, problem)) {
    std::fprintf(stderr, "rubble: cannot replay '%s': it %s\n", o.replay.c_str(), problem.c_str());
    return 2;
  }
  std::string error;
  const std::string version = BuildVersion();
  const auto replay = ReadReplay(file, error, &version);
  if (!replay || !ReadRecordedOptions(replay->header.extra, o, error)) {
    std::fprintf(stderr, "rubble: cannot replay '%s': %s\n", o.replay.c_str(), error.c_str());
    return 2;
  }
  if (!replay->complete)
    std::fprintf(stderr, "rubble: '%s' has no end line (the run did not end cleanly); playing its %zu frames unchecked by the checksum\n",
                 o.replay.c_str(), replay->frames.size());

  // mkdtemp writes the real folder name over the six X characters, so this has to be a writable
  // array.
  char scratch[] = "/tmp/rubble-replay-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::fprintf(stderr, "rubble: cannot make a scratch folder for the replay\n");
    return 2;
  }
  // Declared before the engine's block, so the folder is removed only after the engine and
  // platform are gone, and on the early return for an unknown scene too.
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{scratch};
  // Written before SetUpPlatform hands the folder to the services. The temporary stream closes at
  // the end of the statement, so the file is complete by then.
  if (!replay->header.servicesConfig.empty())
    std::ofstream(fs::path(scratch) / "services.json", std::ios::binary) << replay->header.servicesConfig;
  // Keeps the replay away from the user's own data folder: RestoreStore deletes all settings
  // before it fills in the recorded ones.
  o.dataDir = scratch;
  o.scene = replay->header.scene;
  // With no screenshot asked for, a headless replay uses the null renderer, unless the recorded
  // run was a demo.
  o.screenshot.clear();

  int rc = 1;
  {
    Engine engine;  // driven by the recorded frame times
    std::unique_ptr<Platform> platform = SetUpPlatform(engine, o);
    InstallEverything(engine, *platform, o);
    // The recorded state goes in after set-up, which reads the network setting from the
    // environment and would override it, and before the scene loads and can use any of it.
    RestoreStore(replay->header.store);
    Device::SetReachable(replay->header.networkReachable);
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
        last += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(last);
        return true;
      };
    }
    const ReplayResult r = PlayReplay(engine, *replay, play);
    Json line;
    // A negative frame number means that no difference was found; only then does rc change from 1
    // to 0.
    if (r.firstDifferentFrame < 0) {
      line = {{"replay", "matched"}, {"frames", r.framesPlayed}};
      rc = 0;
    } else {
      line = {{"replay", "differs"}, {"frame", r.firstDifferentFrame}, {"what", r.difference}};
      std::fprintf(stderr, "rubble: the replay differs from its recording at frame %lld: %s\n", r.firstDifferentFrame,
                   r.difference.c_str());
    }
    // Standard output gets this one JSON line for either result, while the readable message goes
    // to standard error.
    std::printf("%s\n", JsonText(line).c_str());
    // Shuts down while the scratch folder still exists, so the store's last flush has somewhere to
    // go.
    engine.Shutdown();
  }
  return rc;
}

}  // namespace rubble
