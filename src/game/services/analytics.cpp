/*
 * Forwards game calls straight to the SDK and keeps no state of its own. Events with a value go
 * through LogEvent, which packs category, name and number into one colon-separated id, so the
 * number travels as text within the id. Level and rewarded-video calls each send two events, a
 * design event and a typed one.
 */
#include "game/services/analytics.h"

#include <cstdio>

#include "platform/services/analytics_sdk.h"

namespace rubble {

std::string Analytics::NumberText(float value) {
  char buffer[32];
  // %g drops trailing zeros, so 12.0f gives "12" and 0.5f gives "0.5"; from 1e7 up it turns to
  // exponent form, "1e+07".
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

std::string Analytics::EventId(std::string_view category, std::string_view name, float value) {
  std::string id;
  // Room for two colons and ten characters of number; longer text just makes the string grow.
  id.reserve(category.size() + name.size() + 12);
  id.append(category).append(":").append(name).append(":").append(NumberText(value));
  return id;
}

void Analytics::initialize(int /*val*/) { AnalyticsSdk::Initialize(); }

void Analytics::LogScreen(const std::string& screenName) { AnalyticsSdk::AddDesignEvent("screenName:" + screenName); }

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName, float value) {
  AnalyticsSdk::AddDesignEvent(EventId(eventCategory, eventName, value));
}

void Analytics::LogLevelStart(int levelNo) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", levelNo);
  LogEvent("GamePlay", "LevelStart", static_cast<float>(levelNo));
}

void Analytics::LogLevelComplete(int levelNo) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", levelNo);
  // The explicit std::string is needed because a string_view does not convert to one implicitly.
  LogEvent("GamePlay", std::string(kLevelCompleteEvent), static_cast<float>(levelNo));
}

void Analytics::LogLevelFail(int levelNo) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, "GamePlay", "Level", levelNo);
  LogEvent("GamePlay", std::string(kLevelFailEvent), static_cast<float>(levelNo));
}

void Analytics::rewardedVideoFailed(const std::string& scene, const std::string& eventName, int value) {
  LogEvent(scene, eventName, static_cast<float>(value));
  AnalyticsSdk::AddAdEvent(AnalyticsAdAction::FailedShow, AnalyticsAdType::RewardedVideo, scene, std::to_string(value));
}

void Analytics::rewardGivenToUser(const std::string& scene, const std::string& eventName, int value) {
  LogEvent(scene, eventName, static_cast<float>(value));
  AnalyticsSdk::AddAdEvent(AnalyticsAdAction::RewardReceived, AnalyticsAdType::RewardedVideo, scene, std::to_string(value));
}

void Analytics::GameOver() { AnalyticsSdk::EndSession(); }

}  // namespace rubble
