#pragma once
// The analytics SDK stand-in: design, progression and ad events and the session end. Every event
// becomes one JSON line (with a timestamp and the session id) appended to a local event log in
// the data folder, rotated at a size limit, and is kept in memory for tests and tools.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AnalyticsAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class AnalyticsEventKind { SessionStart, Design, Progression, Ad, SessionEnd };

struct AnalyticsEvent {
  AnalyticsEventKind kind = AnalyticsEventKind::Design;
  double timestamp = 0;  ///< seconds since 1970 (UTC)
  std::string sessionId;
  std::string eventId;   ///< design: the identifier ("GamePlay:LevelStart:2")
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression01, progression02;
  int score = 0;
  AnalyticsAdAction adAction = AnalyticsAdAction::Show;
  AnalyticsAdType adType = AnalyticsAdType::RewardedVideo;
  std::string adSdkName, adPlacement;
  std::string line;      ///< the JSON line as written to the log
};

struct AnalyticsSettings {
  /// Folder of the event log; empty keeps events in memory only.
  std::filesystem::path directory;
  std::string fileName = "events.jsonl";
  std::size_t maxFileBytes = 1 << 20;
  int keepRotated = 3;
  /// Seconds since 1970; empty reads the system clock.
  std::function<double()> clock;
  /// Session ids; empty makes random ones.
  std::function<std::string()> newSessionId;
};

class AnalyticsSdk {
 public:
  /// Where and how events are logged (takes effect at the next Initialize).
  static void Configure(AnalyticsSettings settings);
  /// Starts a session. Events sent before are dropped with a warning.
  static void Initialize();
  static bool IsInitialized();

  static void AddDesignEvent(std::string_view eventId);
  static void AddProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                                  int score);
  static void AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view sdkName, std::string_view placement);
  /// Ends the session; the next event starts a new one.
  static void EndSession();

  /// Events of this run, oldest first (the newest 10,000 at most).
  static const std::vector<AnalyticsEvent>& Events();
  /// The identifiers of the design events kept in memory, in order.
  static std::vector<std::string> DesignIds();
  static void ClearEvents();
  static const std::string& SessionId();
  static std::filesystem::path LogPath();
  /// Not initialised, nothing kept, default settings.
  static void Reset();
};

const char* ToString(ProgressionStatus s);
const char* ToString(AnalyticsAdAction a);
const char* ToString(AnalyticsAdType t);

}  // namespace rubble
