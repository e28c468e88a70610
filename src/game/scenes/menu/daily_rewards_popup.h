#pragma once
// The main menu's daily rewards: the pop-up with ten day buttons in their three looks, the
// countdown texts, the button that opens it (with its highlight when a reward waits), and the
// calendar and countdown components. The countdown's duration and texts come from
// data/menu/daily_rewards.json.
#include <filesystem>
#include <string>

namespace rubble {

class Engine;
class SceneObject;

/// The designer values of the daily countdown.
struct DailyRewardSettings {
  int hours = 24, minutes = 0, seconds = 0;
  std::string lock = "Next reward in";
  std::string unlock = "Your reward is ready!";
};

/// Reads the file. A file that cannot be used logs a warning and gives the built-in values; a
/// bad field logs a warning and keeps its built-in value.
DailyRewardSettings LoadDailyRewardSettings(const std::filesystem::path& file);

/// Builds the pop-up on canvas and the components on session.
void BuildDailyRewards(Engine& engine, SceneObject& canvas, SceneObject& session);

}  // namespace rubble
