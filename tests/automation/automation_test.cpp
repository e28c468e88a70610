#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace rubble {
namespace {

struct Counter : ComponentOf<Counter> {
  int presses = 0;
  float speed = 2.5f;
  void Press() { ++presses; }
};

class AutomationProtocol : public ::testing::Test {
 protected:
  AutomationProtocol() {
    Reflection::Register<Counter>("Counter").Field("presses", &Counter::presses).Field("speed", &Counter::speed).Op(
        "Press", &Counter::Press);
    engine.Scenes().Register("Menu", [](Engine& e) {
      SceneObject& canvas = e.CreateObject("Canvas");
      e.CreateObject("PlayButton", &canvas).AddComponent<Counter>();
    });
    Automation::RegisterCoreCommands(engine, 1.0 / 60.0);
  }
  ~AutomationProtocol() override { Automation::Clear(); }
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
      {R"({"cmd":"advance","frames":-3})", "\"frames\" must be a non-negative integer"},
      {R"({"cmd":"load","scene":"Nowhere"})", "unknown scene"},
      {R"({"cmd":"get","path":"No/Such","component":"Counter","field":"presses"})", "no object at path \"No/Such\""},
  };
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

TEST_F(AutomationProtocol, SeedRestartsTheRandomSequence) {
  EXPECT_TRUE(Send(R"({"cmd":"seed","value":42})")["ok"].get<bool>());
  const std::uint32_t first = Random::Next();
  Random::Next();
  Send(R"({"cmd":"seed","value":42})");
  EXPECT_EQ(Random::Next(), first) << "the same seed gives the same choices";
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
  EXPECT_TRUE(Send(R"({"cmd":"log"})")["lines"].empty());
}

}  // namespace
}  // namespace rubble
