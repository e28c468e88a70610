// Recording a run and playing it back: a small world whose motion depends on input, on a
// script's field change, on the random generator and on the frame time.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/automation.h"
#include "platform/automation/replay_file.h"
#include "platform/automation/replay_player.h"
#include "platform/automation/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

// Walks along x; each new touch turns it round and costs a coin; wobbles by the random generator.
struct Walker : ComponentOf<Walker> {
  // Positive walks towards +x and negative towards -x, so a touch turns the walker by changing the
  // sign.
  float speed = 2;
  // Draws one random number per physics step and puts it into the position, so a different seed or
  // a different number of steps shows up in the placement.
  void OnFixedStep() override {
    Vec3 p = GetTransform().Position();
    p.x += speed * Time::FixedDelta();
    p.y = Random::Range(0.0f, 0.1f);
    GetTransform().SetPosition(p);
  }
  // Only the Began phase counts, so a finger that stays down for several frames costs one coin,
  // not one per frame.
  void OnFrame() override {
    for (const Touch& t : Input::Touches())
      if (t.phase == TouchPhase::Began) {
        speed = -speed;
        SettingsStore::Current().SetInt("Coins", SettingsStore::Current().GetInt("Coins") - 1);
      }
  }
};

// Used both to seed the generator and in the header, so the recording names the seed that its run
// really started from.
constexpr std::uint32_t kSeed = 4242;

// One run of the little world, recorded or replayed.
struct World {
  // Brings every run to the same start, with 10 coins, the same seed and one walker, before the
  // first tick. A different walkerSpeed stands for a changed build.
  explicit World(float walkerSpeed = 2) {
    Reflection::Register<Walker>("Walker").Field("speed", &Walker::speed, {-100, 100});
    Automation::RegisterCoreCommands(engine, 1.0 / 60.0);
    engine.AddSystem(std::make_unique<InputSystem>());
    store.SetInt("Coins", 10);
    Random::InitState(kSeed);
    engine.CreateObject("Walker").AddComponent<Walker>().speed = walkerSpeed;
  }
  ~World() { Automation::Clear(); }
  // Takes the stored values as they are at the moment of the call, so it has to be called before
  // the first tick, while there are still 10 coins.
  ReplayHeader Header() const {
    ReplayHeader h;
    h.version = BuildVersion();
    h.seed = kSeed;
    h.store = StoreSnapshot();
    return h;
  }
  // Declared before the engine and so destroyed after it; the store outlives the objects that
  // write to it.
  SettingsStore store;
  Engine engine;
};

// Records 200 frames: taps, a script's change of a field, two frame times.
std::string Record() {
  World w;
  std::ostringstream out;
  ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
  // Pass i produces frame i + 1, which is stored as frames[i]. The taps at 30 and 90 turn the
  // speed from 2 to -2 and back and take the coins from 10 to 8; the command at 120 then sets the
  // speed to 5.
  for (int i = 0; i < 200; ++i) {
    if (i == 30 || i == 90) drive::FingerDown(0, {100, 100});
    if (i == 31 || i == 91) drive::FingerUp(0, {100, 100});
    if (i == 120) {
      const Json set{{"cmd", "set"}, {"path", "Walker"}, {"component", "Walker"}, {"field", "speed"}, {"value", 5}};
      // The command is noted and carried out before the tick, so it belongs to the frame about to
      // run, frames[120].
      rec.NoteCommand(set);
      Automation::Handle(set);
    }
    w.engine.Tick(i < 100 ? 1.0 / 60.0 : 1.0 / 30.0);
  }
  // Must come before the text is taken: a recording without its closing checksum line is read back
  // as incomplete.
  rec.Finish();
  return out.str();
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. On failure the
// caller gets an empty Replay.
Replay Read(const std::string& text) {
  std::string error;
  auto r = ReadReplay(text, error);
  EXPECT_TRUE(r.has_value()) << error;
  return r ? *r : Replay{};
}

TEST(ReplayRun, PlaysBackFrameForFrameTwice) {
  const Replay replay = Read(Record());
  ASSERT_TRUE(replay.complete);
  ASSERT_EQ(replay.frames.size(), 200u);
  EXPECT_EQ(replay.frames[30].input.size(), 1u) << "the touch pushed before frame 31";
  EXPECT_EQ(replay.frames[120].commands.size(), 1u);
  EXPECT_TRUE(replay.frames[30].store.contains("Coins")) << "the coin spent in that frame";

  std::vector<std::uint64_t> first, second;
  // Each pass gets a world of its own, so nothing from the first playback can help the second one
  // match.
  for (auto* hashes : {&first, &second}) {
    World w;
    const ReplayResult r = PlayReplay(w.engine, replay);
    EXPECT_TRUE(r.matched) << "frame " << r.firstDifferentFrame << ": " << r.difference;
    EXPECT_EQ(r.framesPlayed, 200);
    // The two replayed taps leave 8 of the 10 coins, and the speed of 5 shows that the noted
    // command was carried out again.
    EXPECT_EQ(w.store.GetInt("Coins"), 8);
    EXPECT_EQ(w.engine.Find("Walker")->GetComponent<Walker>()->speed, 5.0f);
    *hashes = r.hashes;
  }
  EXPECT_EQ(first, second);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], replay.frames[i].hash) << "frame " << i + 1;
}

TEST(ReplayRun, StopsAtTheFirstFrameThatDiffersAndSaysWhat) {
  const Replay replay = Read(Record());
  {
    // A 1/60 s frame is shorter than the 0.02 s physics step, so nothing moves in frame 1 and the
    // faster walker first shows in frame 2.
    World w(2.5f);  // a build that walks faster
    const ReplayResult r = PlayReplay(w.engine, replay);
    EXPECT_FALSE(r.matched);
    EXPECT_EQ(r.firstDifferentFrame, 2) << r.difference << " (the first frame with a physics step)";
    EXPECT_NE(r.difference.find("state hash"), std::string::npos) << r.difference;
    // A hash can only tell that something differs; the object's name comes from the placements
    // recorded at frame 60.
    EXPECT_NE(r.difference.find("at frame 60, object \"Walker\""), std::string::npos) << r.difference;
  }
  {
    World w;
    w.store.SetInt("Coins", 50);  // the start values were not restored
    const ReplayResult r = PlayReplay(w.engine, replay);
    EXPECT_EQ(r.firstDifferentFrame, 1);
    EXPECT_EQ(r.difference, "stored value \"Coins\": recorded 10, replayed 50");
  }
  {
    World w;
    // Replaces the seed set by the World constructor. The mismatch shows that playback relies on
    // the caller to seed the generator.
    Random::InitState(kSeed + 1);  // another seed
    const ReplayResult r = PlayReplay(w.engine, replay);
    EXPECT_FALSE(r.matched);
    EXPECT_EQ(r.framesPlayed, 60) << "played on to the recorded placements to name the object: " << r.difference;
  }
}

TEST(ReplayFile, ChangedOrForeignRecordingsAreRefused) {
  const std::string good = Record();
  const std::size_t firstFrame = good.find('\n') + 1;  // the line after the header
  ASSERT_NE(good.find("\"f\":1,", firstFrame), std::string::npos);
  // Takes the text by value and changes the first match only, so good stays intact for the next
  // case. The check on the position keeps a case from running on text that was never altered.
  auto replace = [&](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The closing line with the checksum, up to the end of the text; it is cut off whole further
  // down.
  const std::string endLine = good.substr(good.rfind("{\"checksum\""));
  const std::string version = BuildVersion();
  // Several of these edits would spoil the checksum as well, so the expected text also fixes which
  // check answers first: a foreign version and a damaged frame are reported as such, not as a
  // checksum mismatch.
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a changed value", replace(good, "\"value\":10", "\"value\":11"), "checksum does not match"},
      {"a frame left out", replace(good, good.substr(firstFrame, good.find('\n', firstFrame) - firstFrame + 1), ""),
       "checksum does not match"},
      {"lines after the end", good + "{\"f\":999,\"h\":\"0\",\"n\":0}\n", "lines after its end"},
      {"cut mid-line", good.substr(0, firstFrame + 10) + "\n", "not valid JSON"},
      {"another version", replace(good, version, "rubble 0.0"), "recorded by rubble 0.0 and this is"},
      {"no recording", "{\"cmd\":\"help\"}\n", "not a Rubble recording"},
      {"empty", "", "empty"},
      {"a damaged frame", replace(good, "\"h\":\"", "\"h\":\"zz"), "damaged"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Passing the version makes the reader compare it with the one in the header; Read() above
    // leaves it out.
    EXPECT_FALSE(ReadReplay(c.text, error, &version).has_value()) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // A run that did not end cleanly keeps what it recorded, without the checksum's guarantee.
  std::string error;
  // Without its last line the text still parses: all 200 frames are kept and only complete turns
  // false.
  const auto cut = ReadReplay(good.substr(0, good.size() - endLine.size()), error, &version);
  ASSERT_TRUE(cut.has_value()) << error;
  EXPECT_FALSE(cut->complete);
  EXPECT_EQ(cut->frames.size(), 200u);
}

TEST(ReplayFile, InputEventsSurviveTheirTextForm) {
  const InputEvent events[] = {InputEvent::TouchDown(3, {1.25f, 2.5f}), InputEvent::TouchCancel(2),
                               InputEvent::MouseDown(MouseButton::Secondary, {7, 8}), InputEvent::Wheel({0, -1}),
                               InputEvent::KeyUp(Key::Escape), InputEvent::FocusLost()};
  for (const InputEvent& e : events) {
    InputEvent back;
    // Goes through dump and parse, so the real text form is tested and not just the Json object.
    // The coordinates, such as 1.25, are exact in binary and can be compared without tolerance.
    ASSERT_TRUE(FromJson(Json::parse(ToJson(e).dump()), back));
    EXPECT_EQ(back.kind, e.kind);
    EXPECT_EQ(back.id, e.id);
    EXPECT_EQ(back.position.x, e.position.x);
    EXPECT_EQ(back.button, e.button);
    EXPECT_EQ(back.key, e.key);
    EXPECT_EQ(back.wheel.y, e.wheel.y);
  }
  InputEvent e;
  // An unknown kind and a key number out of range must be refused, not turned into an enum value
  // that doesn't exist.
  EXPECT_FALSE(FromJson(Json{{"k", 99}}, e));
  EXPECT_FALSE(FromJson(Json{{"k", 8}, {"key", 100000}}, e));
}

}  // namespace
}  // namespace rubble
