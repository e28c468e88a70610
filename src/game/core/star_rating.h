#pragma once
// How many stars a won level earns: one for the win, more by the share of the countdown left,
// with the shares read from data/game/stars.json. A missing or bad file logs an error line and
// the built-in shares below are used.
#include <filesystem>
#include <string>

namespace rubble {

struct StarRating {
  /// Share of the level's countdown left (0..1) at which a win earns two and three stars.
  float twoStars = 0.25f;
  float threeStars = 0.5f;

  /// 1 to 3 for a win with secondsLeft of levelSeconds left; 1 when the level has no countdown.
  int StarsFor(float secondsLeft, float levelSeconds) const;

  static StarRating Load(const std::filesystem::path& file);
  /// The same from the file's text; origin names the file in error lines. Three stars asking
  /// less than two is refused whole (both shares keep their built-in values).
  static StarRating Parse(const std::string& text, const std::string& origin);
  /// stars.json beside gameplay.json.
  static std::filesystem::path DefaultFile();
  /// Load(DefaultFile()), read once per run.
  static const StarRating& Shared();
};

}  // namespace rubble
