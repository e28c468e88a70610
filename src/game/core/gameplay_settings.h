#pragma once
// Designer values of the level session and the attack bar, read from data/game/gameplay.json.
// A missing or bad file logs an error line and the built-in values below are used.
#include <filesystem>
#include <string>
#include <vector>

namespace rubble {

struct GameplaySettings {
  /// Countdown start per level (index 0 = level 1); levels past the end use the last entry.
  std::vector<float> countdownSeconds{180, 180, 180, 170, 170, 160, 160, 150, 150, 140};
  /// Price in coins per attack index.
  std::vector<int> attackPrices{300, 500, 800, 1200, 1500, 2000, 2500};
  /// Buildings in the stand-in test scene.
  int testBuildings = 8;

  /// Countdown seconds for a 1-based level number.
  float CountdownFor(int level) const;

  /// Reads the file; unknown keys are ignored, bad values keep the built-in ones (each with an
  /// error line naming the file and key).
  static GameplaySettings Load(const std::filesystem::path& file);
  /// The same from the file's text; origin names the file in error lines.
  static GameplaySettings Parse(const std::string& text, const std::string& origin);
  /// RUBBLE_GAME_DATA/gameplay.json when that variable is set, else the source tree's
  /// data/game/gameplay.json.
  static std::filesystem::path DefaultFile();
  /// Load(DefaultFile()), read once per run.
  static const GameplaySettings& Shared();
};

}  // namespace rubble
