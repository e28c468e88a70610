#pragma once
// What every end-to-end run shares: a headless engine over a memory-only settings store, the
// class-wide game, camera and touch state reset before and after, and a runner that feeds a
// JSON-lines script (next to the tests) through the automation protocol as `rubble --headless
// --script` does, collecting the answers by id.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/run_statics.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/virtual_axis.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble::test {

/// One frame of the driven clock the scripts advance by.
inline constexpr double kE2eFrame = 1.0 / 60.0;

struct E2eSetup {
  std::optional<std::uint32_t> seed;  ///< random state to start from; none keeps the current one
  bool audio = true;                  ///< an audio system on a null output device
};

/// Runs every line of the script `name` (a file next to these tests) but its screenshots, which
/// the null renderer cannot draw; each `@SCENE@` in a line becomes `scene`. Answers by id.
inline std::map<std::string, Json> RunScript(const std::string& name, const std::string& scene = "") {
  const std::string file = std::string(RUBBLE_E2E_DIR) + "/" + name;
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  std::map<std::string, Json> answers;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || Json::parse(line).value("cmd", "") == "screenshot") continue;
    for (auto at = line.find("@SCENE@"); at != std::string::npos; at = line.find("@SCENE@")) line.replace(at, 7, scene);
    Json answer = Json::parse(Automation::HandleLine(line));
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
    answers[answer["id"].get<std::string>()] = answer;
  }
  return answers;
}

/// The engine of an end-to-end run, with the automation commands cleared; the test registers its
/// types, scenes and commands. `Base` is `::testing::Test` or a `TestWithParam`.
template <class Base = ::testing::Test>
class E2eTest : public Base {
 protected:
  explicit E2eTest(const E2eSetup& setup = {}) {
    Log::SetConsoleEcho(false);
    if (setup.seed) Random::InitState(*setup.seed);
    ResetRunStatics();
    if (setup.audio) engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    Automation::Clear();
  }
  ~E2eTest() override {
    Automation::Clear();
    ResetRunStatics();
    Log::SetConsoleEcho(true);
  }

  /// Sends one automation command, expecting it to succeed; the answer.
  Json Cmd(const Json& command) {
    Json answer = Json::parse(Automation::HandleLine(command.dump()));
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer;
  }
  void Press(const std::string& path) { Cmd({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"op", "Press"}}); }

  SettingsStore store;  // memory only
  Engine engine;
};

}  // namespace rubble::test
