// The automation protocol: any bytes as one request line, against the headless game as the
// runner sets it up (null renderer, null audio, store in a scratch folder, the first city
// loaded). Every input must get exactly one answer: one line of valid JSON with "ok".
//
// Requests that would only run many frames (long advances, holds, drags) are skipped: they
// are slow, not interesting, and their bounds are checked by the tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/automation/automation.h"
#include "platform/automation/engine_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services_commands.h"
#include "platform/ui/ui_commands.h"
#include "platform_setup.h"

using namespace rubble;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
  Engine engine;
  std::unique_ptr<Platform> platform;
};

Game* game = nullptr;

// True for requests that would run more than a few dozen frames.
bool TooLong(std::string_view line) {
  const Json r = Json::parse(line.begin(), line.end(), nullptr, false);
  if (!r.is_object()) return false;
  auto over = [&](const char* key, double limit) {
    const auto it = r.find(key);
    return it != r.end() && it->is_number() && !(it->get<double>() <= limit);
  };
  return over("frames", 30) || over("seconds", 0.5) || over("hold", 0.5);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleEcho(false);
  char scratch[] = "/tmp/rubble-fuzz-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  RunOptions o;
  o.headless = true;
  o.dataDir = scratch;
  game = new Game;
  game->platform = SetUpPlatform(game->engine, o);
  RegisterGameTypes();
  GameOptions g;
  g.dataDir = scratch;
  g.headless = true;
  InstallGame(game->engine, g);
  Automation::RegisterCoreCommands(game->engine, kFrame);
  RegisterInputCommands(game->engine, kFrame);
  Automation::Register("ad_screen", AdScreenCommand);
  Automation::Register("consent_form", ConsentFormCommand);
  Automation::Register("network", NetworkCommand);
  RegisterDeviceCommand();
  Automation::Register("quit", [](const Json&) { return Json::object(); });  // the run goes on
  game->engine.Scenes().Load(0);
  game->engine.Tick(kFrame);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string_view::npos || TooLong(line)) return 0;
  const std::string answer = Automation::HandleLine(line);
  const Json parsed = Json::parse(answer, nullptr, false);
  if (answer.find('\n') != std::string::npos || !parsed.is_object() || !parsed.contains("ok")) {
    std::fprintf(stderr, "bad answer: %s\n", answer.c_str());
    std::abort();
  }
  Log::TakeRecent();  // the captured log would otherwise grow for the whole run
  return 0;
}
