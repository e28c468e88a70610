/*
 * Turns the countdown left at a win into stars, using two shares parsed from JSON text. Load reads
 * the file and hands its text to Parse; both fall back to a default-constructed StarRating, so
 * callers get a usable rating on failure too.
 */
#include "game/core/star_rating.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/core/gameplay_settings.h"
#include "platform/core/data_file.h"
#include "platform/core/log.h"

namespace rubble {

int StarRating::StarsFor(float secondsLeft, float levelSeconds) const {
  // Written as a negation so that a NaN length also ends here, before the division.
  if (!(levelSeconds > 0)) return 1;
  const float share = std::isnan(secondsLeft) ? 0.0f : secondsLeft / levelSeconds;
  // Highest share first. With the built-in shares, 30 s left of 120 is 0.25 and earns two stars.
  if (share >= threeStars) return 3;
  if (share >= twoStars) return 2;
  return 1;
}

StarRating StarRating::Load(const std::filesystem::path& file) {
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Error("star shares " + file.string() + ": " + problem + "; using the built-in values");
    return StarRating();
  }
  return Parse(text, file.string());
}

StarRating StarRating::Parse(const std::string& text, const std::string& file) {
  StarRating s;
  nlohmann::json j;
  std::string problem;
  if (!ParseDataObject(text, j, problem)) {
    Log::Error("star shares " + file + ": " + problem + "; using the built-in values");
    return s;
  }
  const DataFields f = DataFields::Warning(j, "star shares " + file, "using the built-in value");
  // Fields go into a copy, so s still holds the built-in pair when the order check below refuses
  // what was read.
  StarRating read = s;
  f.Number("twoStars", read.twoStars, 0, 1);
  f.Number("threeStars", read.threeStars, 0, 1);
  if (read.threeStars < read.twoStars) {
    Log::Error("star shares " + file + ": \"threeStars\" must not be below \"twoStars\"; using the built-in values");
    return s;
  }
  return read;
}

std::filesystem::path StarRating::DefaultFile() { return GameplaySettings::DefaultFile().parent_path() / "stars.json"; }

const StarRating& StarRating::Shared() {
  static const StarRating rating = Load(DefaultFile());
  return rating;
}

}  // namespace rubble
