#pragma once
// The game's only path to the analytics service: turns game calls into design, progression and
// ad events with fixed strings.
#include <string>
#include <string_view>

namespace rubble {

class Analytics {
 public:
  /// Starts the analytics service; val is ignored.
  static void initialize(int val);
  /// Design event "screenName:<screenName>".
  static void LogScreen(const std::string& screenName);
  /// Design event "<category>:<name>:<value>".
  static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
  /// Progression start ("GamePlay", "Level", levelNo), then design event GamePlay:LevelStart:<n>.
  static void LogLevelStart(int levelNo);
  /// Progression complete, then design event GamePlay:LevelComplete:<n>.
  static void LogLevelComplete(int levelNo);
  /// Progression fail, then design event GamePlay:LevelFail:<n>.
  static void LogLevelFail(int levelNo);
  /// LogEvent(scene, eventName, value), then a failed-show ad event for a rewarded video.
  static void rewardedVideoFailed(const std::string& scene, const std::string& eventName, int value);
  /// LogEvent(scene, eventName, value), then a reward-received ad event for a rewarded video.
  static void rewardGivenToUser(const std::string& scene, const std::string& eventName, int value);
  /// Ends the analytics session.
  static void GameOver();

  /// Design event names sent after the completion and failure progression events.
  static constexpr std::string_view kLevelCompleteEvent = "LevelComplete";
  static constexpr std::string_view kLevelFailEvent = "LevelFail";

  /// A number as it appears inside a design identifier: whole numbers without a decimal point,
  /// fractions with up to seven significant digits.
  static std::string NumberText(float value);
  /// "<category>:<name>:<value>".
  static std::string EventId(std::string_view category, std::string_view name, float value);
};

}  // namespace rubble
