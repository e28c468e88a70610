#pragma once
// The game's progress and settings, read and written only through these operations. They sit
// over the current settings store; writes reach disk when the store flushes on its own.
//
// The sound, music and vibration switches are floats: 2.0 on, 1.0 off, absent reads 2.0.
#include <string>

namespace rubble {

class PlayerStore {
 public:
  /// Highest open level (1-based).
  static int GetOpenLevelNumber();
  static void SetOpenLevelNumber(int x);
  /// Level the gameplay scene plays next (1-based).
  static int GetCurrentLevelNumber();
  static void SetCurrentLevelNumber(int x);
  /// 1 once the attack behind lock button attackNo (0-based) has been bought.
  static int GetAttackStatus(int attackNo);
  /// Marks the attack bought; there is no way to lock it again.
  static void SetAttackStatus(int attackNo);
  /// Selected environment, 1 to 3.
  static int GetMode();
  static void SetMode(int x);
  static void SetPolicy(int x);
  static void SetRateUs(int x);
  static float GetVibration();
  static void SetVibration(float x);
  static float GetSound();
  /// Logs "Sound Set ==<x>" before storing.
  static void SetSound(float x);
  static float GetMusic();
  static void SetMusic(float x);
  /// Machine last chosen on the machine picker (1-based).
  static int GetPlayer();
  static void SetPlayer(int p);
  /// 1 when machine no (0-based) is owned; machine 0 always is.
  static int GetPlayer(int no);
  static void SetPlayer(int no, int x);
  static int GetCoins();
  /// Writes the new balance (not a difference).
  static void SetCoins(int no);

  /// The most countdown seconds left when the player won level (1-based) of a city (its scene
  /// name), or a negative value when that level was never won there.
  static float GetBestTimeLeft(const std::string& city, int level);
  /// Keeps secondsLeft as the city's level's best when it beats the stored one; true then.
  static bool RecordTimeLeft(const std::string& city, int level, float secondsLeft);
  /// The most stars (1 to 3) won on level (1-based) of a city, 0 when never won there.
  static int GetStars(const std::string& city, int level);
  /// Keeps stars (kept within 1..3) as the city's level's best when it beats the stored one;
  /// true then.
  static bool RecordStars(const std::string& city, int level, int stars);

  /// Switch value meaning "on".
  static constexpr float kOn = 2.0f;
  /// Switch value meaning "off".
  static constexpr float kOff = 1.0f;

  /// Shortest decimal text that reads back as x ("2" for 2.0, "1.5" for 1.5).
  static std::string ShortestText(float x);
};

}  // namespace rubble
