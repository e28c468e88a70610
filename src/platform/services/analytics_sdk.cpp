/*
 * Turns each analytics call into an event that is written as one JSON line to a log file and kept
 * in a bounded list in memory. The public Add methods pass through Ready, which drops events
 * before Initialize and opens a session when none is running, and then hand their fields to
 * Record. Record stamps time and session id, lets Append write the line, and stores the event.
 * Settings, session, open file and list share one state object, and a failing file does not stop
 * events from reaching the list.
 */
#include "platform/services/analytics_sdk.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kKeptInMemory = 10000;

struct AnalyticsState {
  AnalyticsSettings settings;
  bool initialized = false;
  bool inSession = false;
  std::string sessionId;
  std::vector<AnalyticsEvent> events;
  std::ofstream file;
  // Size of the live log as counted here: read from disk when the log is opened, then raised by
  // each line written, so Append need not ask the file system each time.
  std::size_t fileBytes = 0;
  // Set while writing fails, so that a run of failures logs one error. The next successful write
  // clears it, and a later failure is reported again.
  bool writeFailed = false;
};

AnalyticsState& S() {
  static AnalyticsState s;
  return s;
}

double Now() {
  const AnalyticsState& s = S();
  if (s.settings.clock) return s.settings.clock();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Builds 32 hex digits, each picked by the low four bits of one generator draw; a draw ending in
// binary 1010 gives "a".
std::string RandomSessionId() {
  std::random_device rd;
  std::mt19937_64 g((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[g() & 15];
  return id;
}

// Puts the number between stem and extension: "events.jsonl" with n = 1 becomes "events.1.jsonl"
// in the same folder.
fs::path Rotated(int n) {
  const AnalyticsSettings& st = S().settings;
  const fs::path base = st.directory / st.fileName;
  return base.parent_path() / (base.stem().string() + "." + std::to_string(n) + base.extension().string());
}

void WriteFailed(const std::string& why) {
  if (!S().writeFailed) Log::Error("Analytics: cannot write the event log " + AnalyticsSdk::LogPath().string() + " (" + why + "); events are kept in memory");
  S().writeFailed = true;
}

void OpenLog() {
  AnalyticsState& s = S();
  s.file.close();
  if (s.settings.directory.empty()) return;
  std::error_code ec;
  fs::create_directories(s.settings.directory, ec);
  const fs::path p = AnalyticsSdk::LogPath();
  // A missing file sets ec, which counts as size 0. An existing log is continued, so its present
  // size must count towards the limit.
  const auto size = fs::file_size(p, ec);
  s.fileBytes = ec ? 0 : static_cast<std::size_t>(size);
  s.file.open(p, std::ios::app | std::ios::binary);
  // The close above sets the fail bit when no file was open; a successful open clears it, so this
  // test sees only the result of the open. A folder that could not be created also shows up here.
  if (!s.file) WriteFailed("cannot open");
}

void Rotate() {
  AnalyticsState& s = S();
  s.file.close();
  std::error_code ec;
  const int keep = s.settings.keepRotated;
  if (keep <= 0) {
    fs::remove(AnalyticsSdk::LogPath(), ec);
  } else {
    // Works from the oldest file down so that no rename overwrites a file still needed. With keep
    // = 3, number 3 is deleted, 2 becomes 3, 1 becomes 2, and the live log becomes 1. Gaps in the
    // numbering only set ec, which is ignored.
    fs::remove(Rotated(keep), ec);
    for (int n = keep - 1; n >= 1; --n) fs::rename(Rotated(n), Rotated(n + 1), ec);
    fs::rename(AnalyticsSdk::LogPath(), Rotated(1), ec);
  }
  OpenLog();
}

void Append(const std::string& line) {
  AnalyticsState& s = S();
  if (s.settings.directory.empty()) return;
  // Opens the log again after Configure closed it or an earlier open failed, so a folder that
  // becomes usable later is picked up by the next event.
  if (!s.file.is_open()) OpenLog();
  if (!s.file.is_open()) return;
  // The extra 1 is the newline. With a limit of 1000, 950 bytes present and a 60-byte line, 1011
  // is too much and the log rotates first. An empty file never rotates, so a line longer than the
  // limit is still written, alone.
  if (s.fileBytes > 0 && s.fileBytes + line.size() + 1 > s.settings.maxFileBytes) Rotate();
  s.file << line << '\n';
  s.file.flush();  // a crash loses no event already sent
  if (!s.file) {
    // Without clearing the error bits, every later write on this stream would fail too. The failed
    // line is not counted in fileBytes.
    s.file.clear();
    return WriteFailed("write error");
  }
  s.fileBytes += line.size() + 1;
  s.writeFailed = false;
}

// Takes an event with its own fields filled in and adds what all events share. The session id is
// read here, so it must be set before the call. A key in fields would replace "ts" or "session" if
// it had the same name.
void Record(AnalyticsEvent e, nlohmann::json fields) {
  AnalyticsState& s = S();
  e.timestamp = Now();
  e.sessionId = s.sessionId;
  nlohmann::json j = {{"ts", e.timestamp}, {"session", s.sessionId}};
  j.update(fields);
  e.line = JsonText(j);
  Append(e.line);
  // Drops the oldest tenth in one go, so the costly shift of the list happens once per 1,000
  // events and not at each one: 10,000 become 9,000, then the new event is added.
  if (s.events.size() >= kKeptInMemory) s.events.erase(s.events.begin(), s.events.begin() + kKeptInMemory / 10);
  s.events.push_back(std::move(e));
}

void StartSession() {
  AnalyticsState& s = S();
  // The new id must be in place before Record runs, or the start event would carry the previous
  // session's id.
  s.sessionId = s.settings.newSessionId ? s.settings.newSessionId() : RandomSessionId();
  s.inSession = true;
  AnalyticsEvent e;
  e.kind = AnalyticsEventKind::SessionStart;
  Record(std::move(e), {{"kind", "session_start"}});
}

// False (with a warning) when events cannot be taken yet.
bool Ready(std::string_view what) {
  AnalyticsState& s = S();
  if (!s.initialized) {
    Log::Warning("Analytics: not initialised; " + std::string(what) + " dropped");
    return false;
  }
  // After EndSession the next event lands here, so its session_start line comes before its own.
  if (!s.inSession) StartSession();
  return true;
}

}  // namespace

const char* ToString(ProgressionStatus st) {
  switch (st) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the enumeration.
  return "start";
}

const char* ToString(AnalyticsAdAction a) {
  switch (a) {
    case AnalyticsAdAction::Clicked: return "clicked";
    case AnalyticsAdAction::Show: return "show";
    case AnalyticsAdAction::FailedShow: return "failed_show";
    case AnalyticsAdAction::RewardReceived: return "reward_received";
    case AnalyticsAdAction::Request: return "request";
    case AnalyticsAdAction::Loaded: return "loaded";
  }
  return "show";
}

const char* ToString(AnalyticsAdType t) {
  switch (t) {
    case AnalyticsAdType::Video: return "video";
    case AnalyticsAdType::RewardedVideo: return "rewarded_video";
    case AnalyticsAdType::Playable: return "playable";
    case AnalyticsAdType::Interstitial: return "interstitial";
    case AnalyticsAdType::OfferWall: return "offer_wall";
    case AnalyticsAdType::Banner: return "banner";
  }
  return "video";
}

void AnalyticsSdk::Configure(AnalyticsSettings settings) {
  // Closing here makes the next open use the new path; lines already written stay in the old file.
  S().file.close();
  S().settings = std::move(settings);
}

void AnalyticsSdk::Initialize() {
  AnalyticsState& s = S();
  if (s.initialized) return;
  s.initialized = true;
  OpenLog();
  StartSession();
}

bool AnalyticsSdk::IsInitialized() { return S().initialized; }

void AnalyticsSdk::AddDesignEvent(std::string_view eventId) {
  // Checked before Ready, so that an empty identifier cannot start a session.
  if (eventId.empty()) {
    Log::Warning("Analytics: design event with an empty identifier dropped");
    return;
  }
  if (!Ready("design event " + std::string(eventId))) return;
  AnalyticsEvent e;
  e.kind = AnalyticsEventKind::Design;
  e.eventId = std::string(eventId);
  Record(std::move(e), {{"kind", "design"}, {"id", std::string(eventId)}});
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2, int score) {
  if (!Ready("progression event")) return;
  AnalyticsEvent e;
  e.kind = AnalyticsEventKind::Progression;
  e.status = status;
  e.progression01 = std::string(p1);
  e.progression02 = std::string(p2);
  e.score = score;
  Record(std::move(e), {{"kind", "progression"},
                        {"status", ToString(status)},
                        {"progression01", std::string(p1)},
                        {"progression02", std::string(p2)},
                        {"score", score}});
}

void AnalyticsSdk::AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view sdkName, std::string_view placement) {
  if (!Ready("ad event")) return;
  AnalyticsEvent e;
  e.kind = AnalyticsEventKind::Ad;
  e.adAction = action;
  e.adType = type;
  e.adSdkName = std::string(sdkName);
  e.adPlacement = std::string(placement);
  Record(std::move(e), {{"kind", "ad"},
                        {"action", ToString(action)},
                        {"type", ToString(type)},
                        {"sdk", std::string(sdkName)},
                        {"placement", std::string(placement)}});
}

void AnalyticsSdk::EndSession() {
  AnalyticsState& s = S();
  if (!s.initialized || !s.inSession) return;
  AnalyticsEvent e;
  e.kind = AnalyticsEventKind::SessionEnd;
  // Recorded directly, without Ready, while the session id is still current.
  Record(std::move(e), {{"kind", "session_end"}});
  s.inSession = false;
}

// Refers to the live list: a later event may move or drop entries, so copy what must outlast it.
const std::vector<AnalyticsEvent>& AnalyticsSdk::Events() { return S().events; }

std::vector<std::string> AnalyticsSdk::DesignIds() {
  std::vector<std::string> ids;
  for (const AnalyticsEvent& e : S().events)
    if (e.kind == AnalyticsEventKind::Design) ids.push_back(e.eventId);
  return ids;
}

void AnalyticsSdk::ClearEvents() { S().events.clear(); }
const std::string& AnalyticsSdk::SessionId() { return S().sessionId; }

fs::path AnalyticsSdk::LogPath() {
  const AnalyticsSettings& st = S().settings;
  return st.directory.empty() ? fs::path() : st.directory / st.fileName;
}

void AnalyticsSdk::Reset() {
  S().file.close();
  S() = AnalyticsState{};
}

}  // namespace rubble
