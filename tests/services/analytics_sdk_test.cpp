/*
 * Compares the analytics log on disk with the events kept in memory. Start directs the SDK to a
 * temporary folder with a clock the test sets by hand and numbered session ids, so times and
 * sessions can be checked exactly. Each event becomes one JSON line and one entry in memory, with
 * a session start ahead of the first. Configure has to come before Initialize, and events sent
 * before Initialize are lost.
 */
#include "platform/services/analytics_sdk.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "services/services_fixture.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class AnalyticsLog : public test::ServicesTest {
 protected:
  // The default limit is 1 MiB, far more than the small tests write, so that only the rotation
  // test reaches it.
  void Start(std::size_t maxBytes = 1 << 20, int keep = 3) {
    AnalyticsSettings s;
    s.directory = dir.Path() / "analytics";
    s.maxFileBytes = maxBytes;
    s.keepRotated = keep;
    // The clock reads now whenever it is called, so raising now stamps later events with the new
    // time. Both lambdas hold the fixture's address and are usable only while it lives.
    s.clock = [this] { return now; };
    s.newSessionId = [this] { return "session-" + std::to_string(++sessions); };
    AnalyticsSdk::Configure(s);
    AnalyticsSdk::Initialize();
  }
  // Parsing throws on a damaged line, so reading the log also checks that no record spreads over
  // several lines. A missing file gives an empty list.
  static std::vector<Json> ReadLog(const fs::path& p) {
    std::vector<Json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }

  test::TempDir dir;
  double now = 1766460000.5;
  int sessions = 0;
};

TEST_F(AnalyticsLog, LogHoldsTheExactIdentifiersWithTimeAndSession) {
  Start();
  // The id with quotes and a line break must be escaped, or it would split its record in two. The
  // misspelt one has to arrive unchanged.
  const std::vector<std::string> ids = {"GamePlay:Missile_Attack:3", "GamePlay:LevelStart:2", "MainMenu:RateUs:1",
                                        "screenName:Main \"Menu\"\n", "GamePlay:Lighning_Unlocked:1"};
  for (const auto& id : ids) AnalyticsSdk::AddDesignEvent(id);
  now += 2;
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", 2);
  AnalyticsSdk::AddAdEvent(AnalyticsAdAction::RewardReceived, AnalyticsAdType::RewardedVideo, "GamePlay", "1");

  EXPECT_EQ(AnalyticsSdk::DesignIds(), ids);
  const auto lines = ReadLog(AnalyticsSdk::LogPath());
  // One session start, five design events, one progression and one ad event: 8 lines, with the
  // progression at index 6.
  ASSERT_EQ(lines.size(), 1 + ids.size() + 2) << "one line per event (session start first)";
  EXPECT_EQ(lines[0]["kind"], "session_start");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(lines[1 + i]["kind"], "design");
    EXPECT_EQ(lines[1 + i]["id"], ids[i]);
    EXPECT_EQ(lines[1 + i]["session"], "session-1");
    EXPECT_DOUBLE_EQ(lines[1 + i]["ts"].get<double>(), 1766460000.5);
  }
  const Json& p = lines[ids.size() + 1];
  EXPECT_EQ(p["kind"], "progression");
  EXPECT_EQ(p["status"], "complete");
  EXPECT_EQ(p["progression01"], "GamePlay");
  EXPECT_EQ(p["progression02"], "Level");
  EXPECT_EQ(p["score"], 2);
  EXPECT_DOUBLE_EQ(p["ts"].get<double>(), 1766460002.5);
  const Json& a = lines.back();
  EXPECT_EQ(a["kind"], "ad");
  EXPECT_EQ(a["action"], "reward_received");
  EXPECT_EQ(a["type"], "rewarded_video");
  EXPECT_EQ(a["sdk"], "GamePlay");
  EXPECT_EQ(a["placement"], "1");
  // The parsed line can be compared as text because the library's default object type sorts its
  // keys, so dumping it gives the same order again.
  EXPECT_EQ(AnalyticsSdk::Events().back().line, a.dump());
}

TEST_F(AnalyticsLog, BrokenTextStillGivesOneValidLine) {
  Start();
  AnalyticsSdk::AddDesignEvent("GamePlay:\xff\xfe:1");
  const auto lines = ReadLog(AnalyticsSdk::LogPath());  // parses: invalid bytes were replaced
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["id"], "GamePlay:\xEF\xBF\xBD\xEF\xBF\xBD:1");
  EXPECT_EQ(AnalyticsSdk::DesignIds().back(), "GamePlay:\xff\xfe:1") << "memory keeps the bytes as sent";
}

TEST_F(AnalyticsLog, EndSessionThenANewSessionOnTheNextEvent) {
  Start();
  AnalyticsSdk::AddDesignEvent("a:b");
  AnalyticsSdk::EndSession();
  AnalyticsSdk::AddDesignEvent("c:d");
  const auto lines = ReadLog(AnalyticsSdk::LogPath());
  // The lines are start, a:b, end, start, c:d. The end line still carries the old id; the new
  // session begins only with the next event.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2]["kind"], "session_end");
  EXPECT_EQ(lines[2]["session"], "session-1");
  EXPECT_EQ(lines[3]["kind"], "session_start");
  EXPECT_EQ(lines[4]["session"], "session-2");
}

TEST_F(AnalyticsLog, LogIsRotatedAtItsSizeLimit) {
  Start(/*maxBytes=*/2000, /*keep=*/2);
  // A line with its id, kind, session and time is over 80 bytes, so a hundred of them exceed 8000.
  // The current file and two older ones hold about 6000 at this limit, so the oldest events must
  // drop out.
  for (int i = 0; i < 100; ++i) AnalyticsSdk::AddDesignEvent("GamePlay:Event_" + std::to_string(i) + ":1");
  const fs::path current = AnalyticsSdk::LogPath();
  const fs::path older = current.parent_path() / "events.1.jsonl";
  const fs::path oldest = current.parent_path() / "events.2.jsonl";
  EXPECT_LE(fs::file_size(current), 2000u);
  EXPECT_TRUE(fs::exists(older));
  EXPECT_TRUE(fs::exists(oldest));
  EXPECT_FALSE(fs::exists(current.parent_path() / "events.3.jsonl"));
  const auto last = ReadLog(current);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back()["id"], "GamePlay:Event_99:1") << "the newest events are in the current file";
  // The hundred events plus the session start.
  EXPECT_EQ(AnalyticsSdk::Events().size(), 101u) << "memory keeps what rotation dropped";
}

TEST_F(AnalyticsLog, EventsBeforeInitialisationAreDropped) {
  AnalyticsSdk::AddDesignEvent("early:1");
  EXPECT_TRUE(log.ContainsText("not initialised"));
  EXPECT_TRUE(AnalyticsSdk::Events().empty());
  AnalyticsSdk::Initialize();  // no folder configured: memory only
  AnalyticsSdk::AddDesignEvent("late:1");
  // Only the later event remains: the early one is dropped, not held back until start-up. The
  // session start is missing here because DesignIds lists design events alone.
  EXPECT_EQ(AnalyticsSdk::DesignIds(), (std::vector<std::string>{"late:1"}));
  // No newSessionId was configured, so this is the length of the SDK's own ids.
  EXPECT_EQ(AnalyticsSdk::SessionId().size(), 32u);
}

}  // namespace
}  // namespace rubble
