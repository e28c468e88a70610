/*
 * Maps each piece of progress and each setting to a key in the current settings store, with the
 * value to assume when the key is absent. Plain getters and setters pass values through unchecked,
 * while the star and best-time records clean their input and write only when it beats what is
 * stored. Nothing is cached here, so each read reflects the store as it is now.
 */
#include "game/core/player_store.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

SettingsStore& Store() { return SettingsStore::Current(); }

// Builds per-index keys: prefix "AttackStatus" with 3 gives "AttackStatus3".
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

// to_chars without a precision writes the shortest digits that read back exactly, and ignores the
// locale. It adds no terminating zero, so the string is cut at result.ptr.
std::string PlayerStore::ShortestText(float x) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

int PlayerStore::GetOpenLevelNumber() { return Store().GetInt("Level", 1); }
void PlayerStore::SetOpenLevelNumber(int x) { Store().SetInt("Level", x); }
int PlayerStore::GetCurrentLevelNumber() { return Store().GetInt("CurrentLevel", 1); }
void PlayerStore::SetCurrentLevelNumber(int x) { Store().SetInt("CurrentLevel", x); }
int PlayerStore::GetAttackStatus(int attackNo) { return Store().GetInt(Numbered("AttackStatus", attackNo), 0); }
void PlayerStore::SetAttackStatus(int attackNo) { Store().SetInt(Numbered("AttackStatus", attackNo), 1); }
int PlayerStore::GetMode() { return Store().GetInt("Mode", 1); }
void PlayerStore::SetMode(int x) { Store().SetInt("Mode", x); }
void PlayerStore::SetPolicy(int x) { Store().SetInt("Policy", x); }
void PlayerStore::SetRateUs(int x) { Store().SetInt("Rate", x); }
float PlayerStore::GetVibration() { return Store().GetFloat("Vibration", kOn); }
void PlayerStore::SetVibration(float x) { Store().SetFloat("Vibration", x); }
float PlayerStore::GetSound() { return Store().GetFloat("Sound", kOn); }
void PlayerStore::SetSound(float x) {
  Log::Info("Sound Set ==" + ShortestText(x));
  Store().SetFloat("Sound", x);
}
float PlayerStore::GetMusic() { return Store().GetFloat("Music", kOn); }
void PlayerStore::SetMusic(float x) { Store().SetFloat("Music", x); }
int PlayerStore::GetPlayer() { return Store().GetInt("Player", 1); }
void PlayerStore::SetPlayer(int p) { Store().SetInt("Player", p); }
// Ownership uses numbered keys such as "Player2", apart from the plain "Player" key that holds the
// last choice. Machine 0 is answered without the store, so a value written for it has no effect
// here.
int PlayerStore::GetPlayer(int no) {
  if (no == 0) return 1;
  return Store().GetInt(Numbered("Player", no), 0);
}
void PlayerStore::SetPlayer(int no, int x) { Store().SetInt(Numbered("Player", no), x); }
int PlayerStore::GetCoins() { return Store().GetInt("Coins", 0); }
void PlayerStore::SetCoins(int no) { Store().SetInt("Coins", no); }

float PlayerStore::GetBestTimeLeft(const std::string& city, int level) {
  // The default of -1 lies below every recordable time, so even a win with 0 seconds left is kept
  // as a first record.
  return Store().GetFloat("BestTimeLeft_" + city + "_" + std::to_string(level), -1.0f);
}

bool PlayerStore::RecordTimeLeft(const std::string& city, int level, float secondsLeft) {
  if (!(secondsLeft >= 0)) secondsLeft = 0;  // a countdown past zero (or not a number) won with none left
  // An equal time is not a new best: with 12.5 stored, 12.5 returns false and 13 is written.
  if (secondsLeft <= GetBestTimeLeft(city, level)) return false;
  Store().SetFloat("BestTimeLeft_" + city + "_" + std::to_string(level), secondsLeft);
  return true;
}

int PlayerStore::GetStars(const std::string& city, int level) {
  // The key joins city and level, so each city keeps its own stars for the same level number.
  const int stars = Store().GetInt("Stars_" + city + "_" + std::to_string(level), 0);
  return stars < 0 ? 0 : stars > 3 ? 3 : stars;  // a hand-edited store never shows a fourth star
}

bool PlayerStore::RecordStars(const std::string& city, int level, int stars) {
  stars = stars < 1 ? 1 : stars > 3 ? 3 : stars;  // a win is worth one star at least
  // The comparison uses the clamped reading: a stored -2 counts as 0, so one star replaces it,
  // while a stored 9 counts as 3 and is never replaced.
  if (stars <= GetStars(city, level)) return false;
  Store().SetInt("Stars_" + city + "_" + std::to_string(level), stars);
  return true;
}

}  // namespace rubble
