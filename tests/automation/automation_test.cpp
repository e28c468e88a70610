/*
 * Drives the automation protocol as a client would: one JSON line goes into Automation::HandleLine
 * and one JSON answer comes back. The fixture registers a reflected component, a small scene and
 * the core commands at 1/60 s a frame, then clears the commands afterwards. The tests build up
 * state through earlier lines, so the order of sends within a test matters. Besides the answers
 * they check side effects through the clock, the log and the random generator, above all that a
 * refused command leaves state as it was.
 */
#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace rubble {
namespace {

struct Counter : ComponentOf<Counter> {
  int presses = 0;
  // 2.5 is exact in binary, so a value read back through JSON can be compared for equality.
  float speed = 2.5f;
  void Press() { ++presses; }
};

class AutomationProtocol : public ::testing::Test {
 protected:
  // The strings registered here are the names the JSON lines use for the component, its fields,
  // its operation and the scene. The scene function builds its objects on load, so a test that
  // does not send "load" has no PlayButton to address.
  AutomationProtocol() {
    Reflection::Register<Counter>("Counter").Field("presses", &Counter::presses).Field("speed", &Counter::speed).Op(
        "Press", &Counter::Press);
    engine.Scenes().Register("Menu", [](Engine& e) {
      SceneObject& canvas = e.CreateObject("Canvas");
      e.CreateObject("PlayButton", &canvas).AddComponent<Counter>();
    });
    Automation::RegisterCoreCommands(engine, 1.0 / 60.0);
  }
  // This body runs before the engine member is destroyed, so the commands registered with that
  // engine are gone while it still exists.
  ~AutomationProtocol() override { Automation::Clear(); }
  // Parsing throws on malformed text, so using this helper also checks that the answer is valid
  // JSON.
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
  Engine engine;
};

TEST_F(AutomationProtocol, LoadPressAndReadFields) {
  EXPECT_TRUE(Send(R"({"cmd":"load","scene":"Menu"})")["ok"]);
  EXPECT_TRUE(Send(R"({"cmd":"call","path":"Canvas/PlayButton","component":"Counter","op":"Press"})")["ok"]);
  EXPECT_EQ(Send(R"({"cmd":"get","path":"Canvas/PlayButton","component":"Counter","field":"presses"})")["value"], 1);
  EXPECT_EQ(Send(R"({"cmd":"set","path":"Canvas/PlayButton","component":"Counter","field":"speed","value":4})")["value"],
            4.0);
  const Json adv = Send(R"({"cmd":"advance","seconds":0.5,"id":"a"})");
  EXPECT_EQ(adv["id"], "a");
  // Half a second is 30 frames of 1/60 s; the expected time holds one frame more, 31 in all.
  EXPECT_NEAR(adv["time"].get<double>(), 0.5 + 1.0 / 60.0, 1e-4);
  const Json objs = Send(R"({"cmd":"objects"})");
  ASSERT_EQ(objs["objects"].size(), 2u);
  EXPECT_EQ(objs["objects"][1]["path"], "Canvas/PlayButton");
}

TEST_F(AutomationProtocol, BadLinesGetOneErrorAnswerEach) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"not json", "malformed JSON line"},
      {"[1,2]", "a command must be a JSON object"},
      {R"({"x":1})", "missing string field \"cmd\""},
      {R"({"cmd":"fly"})", "unknown command \"fly\""},
      {R"({"cmd":"advance","frames":-3})", "\"frames\" must be an integer between 0 and 216000"},
      {"", "empty line"},
      {" \t \r", "empty line"},
      {R"({"cmd":"load","scene":"Nowhere"})", "unknown scene"},
      {R"({"cmd":"get","path":"No/Such","component":"Counter","field":"presses"})", "no object at path \"No/Such\""},
  };
  // The unknown scene's answer does not include its name, so the log is captured to check that the
  // name is reported there.
  LogCapture log;
  for (const Case& c : cases) {
    const Json answer = Send(c.line);
    EXPECT_FALSE(answer["ok"]) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
  // The protocol keeps working afterwards.
  EXPECT_TRUE(Send(R"({"cmd":"advance","frames":1})")["ok"]);
  EXPECT_TRUE(log.ContainsText("Nowhere"));
}

// Each of these once hung the runner, aborted it or answered ok while doing nothing.
TEST_F(AutomationProtocol, NumericArgumentsOutsideTheirRangeAreRefused) {
  // Several values are chosen to look valid after a careless conversion: 18446744073709551615
  // becomes -1 as a signed 64-bit number, and 4294967296 and 4294967297 become 0 and 1 when cut to
  // 32 bits. 1e39 is beyond the largest float, about 3.4e38. The others are fractional or outside
  // the allowed range.
  const char* lines[] = {
      R"({"cmd":"advance","frames":9223372036854775807})",
      R"({"cmd":"advance","frames":18446744073709551615})",
      R"({"cmd":"advance","frames":1.5})",
      R"({"cmd":"advance","seconds":1e300})",
      R"({"cmd":"advance","seconds":-0.5})",
      R"({"cmd":"advance","seconds":3600.5})",
      R"({"cmd":"time_scale","value":1e6})",
      R"({"cmd":"time_scale","value":1e39})",
      R"({"cmd":"time_scale","value":18446744073709551615})",
      R"({"cmd":"time_scale","value":-1})",
      R"({"cmd":"load","index":4294967296})",
      R"({"cmd":"set","path":"Canvas/PlayButton","component":"Counter","field":"presses","value":4294967297})",
      R"({"cmd":"set","path":"Canvas/PlayButton","component":"Counter","field":"speed","value":1e39})",
  };
  // Without the scene, the two "set" lines would be refused for their path and say nothing about
  // their values.
  Send(R"({"cmd":"load","scene":"Menu"})");
  for (const char* line : lines) {
    const Json answer = Send(line);
    EXPECT_FALSE(answer["ok"]) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
  EXPECT_EQ(Send(R"({"cmd":"time_scale"})")["value"], 1.0) << "a refused scale changes nothing";
  EXPECT_EQ(Send(R"({"cmd":"get","path":"Canvas/PlayButton","component":"Counter","field":"presses"})")["value"], 0);
  EXPECT_EQ(Send(R"({"cmd":"get","path":"Canvas/PlayButton","component":"Counter","field":"speed"})")["value"], 2.5);
  // At 1/60 s a frame, 3600 s is exactly 216000 frames. This comes last, after the checks that the
  // refused lines changed nothing.
  EXPECT_TRUE(Send(R"({"cmd":"advance","seconds":3600})")["ok"]) << "the bounds themselves are allowed";
}

// Refusals once came back without the request's id: a line with no "cmd", an unknown command
// and a command that is not a string.
TEST_F(AutomationProtocol, EveryAnswerEchoesTheRequestId) {
  // The list mixes refusals with "help", which succeeds, so the loop checks the id alone and not
  // "ok".
  const char* lines[] = {
      R"({"id":5})",
      R"({"cmd":"nope","id":5})",
      R"({"cmd":7,"id":5})",
      R"({"cmd":null,"id":5})",
      R"({"cmd":"advance","id":5})",
      R"({"cmd":"advance","frames":-1,"id":5})",
      R"({"cmd":"get","path":"No/Such","component":"Counter","field":"presses","id":5})",
      R"({"cmd":"help","id":5})",
  };
  for (const char* line : lines) {
    const Json answer = Send(line);
    EXPECT_EQ(answer["id"], 5) << line;
  }
  EXPECT_EQ(Send(R"({"cmd":"nope","id":{"run":[1,"a"]}})")["id"], Json::parse(R"({"run":[1,"a"]})"))
      << "any id comes back as it was";
}

// time_scale 100 and then an hour's advance once held the runner for over half an hour: the
// frames were allowed, the physics steps they hold were not counted.
TEST_F(AutomationProtocol, WorkOneCommandMayAskForIsBounded) {
  struct Case {
    double scale;
    const char* line;
    bool ok;
  };
  // Two limits apply, both 216000: frames and physics steps. A step is 0.02 s, so at scale 100 a
  // 1/60 s frame holds 83.3 steps: 2590 frames need about 215833 steps and pass, 2600 need about
  // 216667 and fail. At scale 10 an hour is within the frame limit but needs 1.8 million steps.
  const Case cases[] = {
      {1, R"({"cmd":"advance","frames":216000})", true},  // an hour of frames at one step or less each
      {1, R"({"cmd":"advance","frames":216001})", false},
      {100, R"({"cmd":"advance","seconds":3600})", false},
      {100, R"({"cmd":"advance","frames":2590})", true},  // 83.3 steps a frame: just under 216000 steps
      {100, R"({"cmd":"advance","frames":2600})", false},
      {10, R"({"cmd":"advance","seconds":3600})", false},
      {0, R"({"cmd":"advance","seconds":3600})", true},  // no physics steps at scale 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Time::SetScale(static_cast<float>(c.scale));
    // The cases share one engine and the accepted ones run frames, so a refusal is measured
    // against the count just before it rather than against zero.
    const long long before = Time::FrameCount();
    const Json answer = Send(c.line);
    EXPECT_EQ(answer["ok"].get<bool>(), c.ok) << answer.dump();
    if (!c.ok) {
      EXPECT_EQ(Time::FrameCount(), before) << "a refused advance runs no frame";
      EXPECT_NE(answer["error"].get<std::string>().find("216000"), std::string::npos) << answer.dump();
    }
  }
}

// A frame time of 1e-300 made the frame limit overflow ("between 0 and -9223372036854775808"),
// and 1e-9 made a 0.001 s advance run a million frames.
TEST(AutomationFrameTime, TinyFrameTimesKeepTheFrameLimit) {
  // An advance of 0.001 s at 1e-9 s a frame would be a million frames, above the limit although
  // the time asked for is tiny. The frame limit in the first error must stay 216000 whatever the
  // frame time. The engine is made anew for both values because the frame time is given when the
  // commands are registered.
  for (const double frameTime : {1e-300, 1e-9}) {
    SCOPED_TRACE(frameTime);
    Engine engine;
    Automation::RegisterCoreCommands(engine, frameTime);
    const Json frames = Json::parse(Automation::HandleLine(R"({"cmd":"advance","frames":216001})"));
    EXPECT_EQ(frames["error"], "\"frames\" must be an integer between 0 and 216000");
    const Json seconds = Json::parse(Automation::HandleLine(R"({"cmd":"advance","seconds":0.001})"));
    EXPECT_FALSE(seconds["ok"].get<bool>());
    EXPECT_NE(seconds["error"].get<std::string>().find("at most 216000 frames"), std::string::npos) << seconds.dump();
    EXPECT_EQ(Time::FrameCount(), 0);
    Automation::Clear();
  }
}

TEST_F(AutomationProtocol, FastestTimeScaleAdvancesGameTimeWithinTheStepCap) {
  ASSERT_TRUE(Send(R"({"cmd":"time_scale","value":100})")["ok"]);
  // The clock is read first so that the check uses the difference, not the total time.
  const Json before = Send(R"({"cmd":"clock"})");
  const Json after = Send(R"({"cmd":"advance","frames":10})");
  ASSERT_TRUE(after["ok"]);
  // 1/60 s frames at scale 100 are 1.67 s of game time each: under the 100-step (2 s) cap.
  EXPECT_NEAR(after["time"].get<double>() - before["time"].get<double>(), 10 * 100.0 / 60.0, 1e-3);
}

TEST_F(AutomationProtocol, DeeplyNestedLinesAreRefusedBeforeTheyAreParsed) {
  // Puts the brackets in the id of an otherwise valid "help" command, so depth is the only reason
  // to refuse it. The enclosing object counts as a level too: kMaxNesting - 1 brackets reach the
  // limit exactly.
  auto nested = [](int depth) {
    return R"({"cmd":"help","id":)" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
  };
  const Json deep = Send(nested(100000));
  EXPECT_FALSE(deep["ok"]);
  EXPECT_EQ(deep["error"], "nesting deeper than 64 levels");
  // The id is inside the text that was not parsed, so this refusal cannot echo it.
  EXPECT_FALSE(deep.contains("id"));
  EXPECT_TRUE(Send(nested(Automation::kMaxNesting - 1))["ok"]) << "the id itself sits one level down";
  // Brackets inside strings do not count.
  EXPECT_TRUE(Send(R"({"cmd":"help","id":")" + std::string(500, '[') + "\\\"" + R"("})")["ok"]);
}

TEST_F(AutomationProtocol, NonUtf8LogLinesAreAnsweredAsValidJson) {
  // Discards lines logged earlier, so the next call returns just the warning below.
  Send(R"({"cmd":"log"})");
  Log::Warning("cannot open /tmp/\xff\xc3(.png");
  const std::string line = Automation::HandleLine(R"({"cmd":"log"})");
  const Json answer = Json::parse(line);  // throws on invalid UTF-8
  ASSERT_EQ(answer["lines"].size(), 1u);
  // Both stray bytes become U+FFFD, written EF BF BD in UTF-8. \xc3 would start a two-byte
  // character, but "(" cannot continue it, so \xc3 alone is replaced and "(" is kept.
  EXPECT_EQ(answer["lines"][0]["text"], "cannot open /tmp/\xef\xbf\xbd\xef\xbf\xbd(.png");
}

TEST_F(AutomationProtocol, ClockReportsFramesGameAndRealTime) {
  Send(R"({"cmd":"advance","frames":30})");
  Send(R"({"cmd":"time_scale","value":0.5})");
  Send(R"({"cmd":"advance","frames":30})");
  const Json c = Send(R"({"cmd":"clock"})");
  EXPECT_EQ(c["frame"], 60);
  // The first 30 frames add 0.5 s of game time and the next 30, at half scale, add 0.25 s.
  // Unscaled time counts all 60 frames in full. Real time is expected to match it, so it follows
  // the frames' length and not how fast the test runs.
  EXPECT_NEAR(c["time"].get<double>(), 0.5 + 0.25, 1e-4);
  EXPECT_NEAR(c["unscaledTime"].get<double>(), 1.0, 1e-4);
  EXPECT_NEAR(c["realTime"].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(c["timeScale"], 0.5);
}

TEST_F(AutomationProtocol, SeedRestartsTheRandomSequence) {
  EXPECT_TRUE(Send(R"({"cmd":"seed","value":42})")["ok"].get<bool>());
  const std::uint32_t first = Random::Next();
  // Moves the generator further on, so the match below has to come from seeding again.
  Random::Next();
  Send(R"({"cmd":"seed","value":42})");
  EXPECT_EQ(Random::Next(), first) << "the same seed gives the same choices";
  // A seed is required and must be a whole number that fits 32 unsigned bits; 4294967296 is one
  // too large, and a number in quotes is refused as well.
  for (const char* bad : {R"({"cmd":"seed"})", R"({"cmd":"seed","value":-1})", R"({"cmd":"seed","value":1.5})",
                          R"({"cmd":"seed","value":"7"})", R"({"cmd":"seed","value":4294967296})"})
    EXPECT_FALSE(Send(bad)["ok"].get<bool>()) << bad;
}

TEST_F(AutomationProtocol, LogReturnsLinesSinceTheLastCall) {
  Send(R"({"cmd":"log"})");
  Log::Warning("first");
  Json a = Send(R"({"cmd":"log"})");
  ASSERT_EQ(a["lines"].size(), 1u);
  EXPECT_EQ(a["lines"][0]["text"], "first");
  EXPECT_EQ(a["lines"][0]["level"], "warning");
  // The previous call already handed out "first", so nothing is left to return.
  EXPECT_TRUE(Send(R"({"cmd":"log"})")["lines"].empty());
}

}  // namespace
}  // namespace rubble
