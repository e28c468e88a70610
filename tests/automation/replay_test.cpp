// Recording a run and playing it back: a small world whose motion depends on input, on a
// script's field change, on the random generator and on the frame time.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/automation.h"
#include "platform/automation/replay_file.h"
#include "platform/automation/replay_player.h"
#include "platform/automation/replay_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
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

// ---- damaged files --------------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines joined again with an end line whose checksum and count fit them, as someone who
// knows the format would reseal a changed file.
std::string Sealed(const std::vector<std::string>& lines) {
  std::string out;
  std::uint64_t sum = Fnv1a(nullptr, 0);
  long long frames = 0;
  for (const std::string& l : lines) {
    out += l + "\n";
    sum = Fnv1a(l.data(), l.size(), sum);
    sum = Fnv1a("\n", 1, sum);
    frames += l.rfind("{\"more\"", 0) != 0 && l.find("\"rubbleReplay\"") == std::string::npos;
  }
  return out + JsonText(Json{{"checksum", HexHash(sum)}, {"end", true}, {"frames", frames}}) + "\n";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Fields of the wrong type used to abort the player (an uncaught type error), even with the
// checksum resealed or the end line cut off; each is refused with the field named.
TEST(ReplayFile, FieldsOfTheWrongTypeAreRefusedNamingTheField) {
  std::vector<std::string> lines = Lines(Record());
  lines.pop_back();  // the end line
  const struct {
    bool header;
    const char* field;
    Json wrong;
  } cases[] = {
      {true, "version", 7},
      {true, "seed", "4242"},
      {true, "seed", -1},
      {true, "seed", 4294967296ll},
      {true, "seed", 1.5},
      {true, "scene", Json::array()},
      {true, "networkReachable", "yes"},
      {true, "servicesConfig", 7},
      {true, "wallClock", "now"},
      {true, "store", Json::array()},
      {true, "store", {{"Coins", 7}}},
      {true, "store", {{"Coins", {{"type", "int"}, {"value", "ten"}}}}},
      {true, "store", {{"Coins", {{"type", "int"}, {"value", 1e12}}}}},
      {true, "store", {{"Coins", {{"type", 3}, {"value", 1}}}}},
      {true, "store", {{"Coins", {{"type", "int"}, {"value", 1}, {"parts", 2}}}}},
      {true, "extra", 7},
      {false, "f", "2"},
      {false, "dt", "fast"},
      {false, "dt", -1},
      {false, "in", 7},
      {false, "in", Json::array({7})},
      {false, "cmd", {{"cmd", "set"}}},
      {false, "cmd", Json::array({"set"})},
      {false, "wc", 7},
      {false, "wc", Json::array({Json::array({1})})},
      {false, "wc", Json::array({Json::array({"a", 1})})},
      {false, "wc", Json::array({Json::array({1, 0})})},
      {false, "h", 7},
      {false, "h", "not hex"},
      {false, "n", "3"},
      {false, "n", -1},
      {false, "store", 7},
      {false, "store", {{"Coins", "eight"}}},
      {false, "an", "x"},
      {false, "an", Json::array({7})},
      {false, "moved", Json::array()},
      {false, "moved", {{"Walker", Json::array({1, 2, 3})}}},
      {false, "moved", {{"Walker", "here"}}},
  };
  const std::string version = BuildVersion();
  for (const auto& c : cases) {
    std::vector<std::string> changed = lines;
    std::string& line = changed[c.header ? 0 : 5];
    Json j = Json::parse(line);
    j[c.field] = c.wrong;
    line = JsonText(j);
    const std::string quoted = std::string("\"") + c.field + "\"";
    for (const auto& [variant, text] : {std::pair{"resealed", Sealed(changed)}, std::pair{"without an end line", Joined(changed)}}) {
      std::string error;
      std::optional<Replay> r;
      ASSERT_NO_THROW(r = ReadReplay(text, error, &version)) << c.field << " " << variant;
      EXPECT_FALSE(r.has_value()) << c.field << " = " << JsonText(c.wrong) << ", " << variant;
      EXPECT_NE(error.find("damaged"), std::string::npos) << error;
      EXPECT_NE(error.find(quoted), std::string::npos) << c.field << " " << variant << ": " << error;
    }
  }
  // The resealing itself is sound: unchanged lines sealed again still read.
  std::string error;
  EXPECT_TRUE(ReadReplay(Sealed(lines), error, &version).has_value()) << error;
}

// Nesting ten thousand to a million deep used to overflow the stack in the JSON parser.
TEST(ReplayFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::vector<std::string> lines = Lines(Record());
  lines.pop_back();
  const std::string version = BuildVersion();
  for (const std::size_t depth : {std::size_t{65}, std::size_t{10000}, std::size_t{1000000}}) {
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    for (const bool header : {true, false}) {
      std::vector<std::string> changed = lines;
      std::string& line = changed[header ? 0 : 5];
      line.insert(line.size() - 1, std::string(",\"") + (header ? "extra2" : "cmd2") + "\":" + deep);
      std::string error;
      EXPECT_FALSE(ReadReplay(Sealed(changed), error, &version).has_value()) << depth;
      EXPECT_NE(error.find("line " + std::to_string(header ? 1 : 6) + " of the recording nests deeper than 64 levels"),
                std::string::npos)
          << error;
    }
  }
}

TEST(ReplayFile, SlicesOfLongStoredTextsMustAllBeThere) {
  World w;
  w.store.SetString("Note", std::string(3u << 20, 'n'));
  std::ostringstream out;
  ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
  w.engine.Tick(1.0 / 60.0);
  rec.Finish();
  std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u) << "header, two slices, one frame, end";
  const std::string version = BuildVersion();
  std::string error;
  std::vector<std::string> cut = lines;
  cut.erase(cut.begin() + 2);
  cut.pop_back();
  EXPECT_FALSE(ReadReplay(Sealed(cut), error, &version).has_value());
  EXPECT_NE(error.find("1 more slices of stored value \"Note\" were expected"), std::string::npos) << error;
  std::vector<std::string> extra = lines;
  extra.pop_back();
  extra.insert(extra.begin() + 3, R"({"more":"n"})");
  EXPECT_FALSE(ReadReplay(Sealed(extra), error, &version).has_value());
  EXPECT_NE(error.find("a slice of a stored value that no line asked for"), std::string::npos) << error;
}

// ---- what the recorder writes, the player plays -------------------------------------------

// The player refused files past 16 MiB, which half an hour of play or one 17 MB stored value
// made; now no line is longer than the bound and the whole file plays.
// Rewrites a stored text on its fourth frame, as the game would.
struct BlobWriter : ComponentOf<BlobWriter> {
  static inline std::string text;
  void OnFrame() override {
    if (Time::FrameCount() == 4) SettingsStore::Current().SetString("Blob", text + "!");
  }
};

TEST(ReplayRun, RecordingLargerThan16MiBWithHugeStoredTextsPlaysBack) {
  // Two-byte characters, so that slices must end between characters.
  std::string huge = "x";
  while (huge.size() < (17u << 20)) huge += "\xc3\xa9";
  BlobWriter::text = huge;
  std::string text;
  {
    World w;
    w.engine.CreateObject("Writer").AddComponent<BlobWriter>();
    w.store.SetString("Blob", huge);
    std::ostringstream out;
    ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
    for (int i = 0; i < 6; ++i) w.engine.Tick(1.0 / 60.0);
    rec.Finish();
    text = out.str();
  }
  EXPECT_GT(text.size(), 32u << 20);
  for (const std::string& line : Lines(text)) ASSERT_LT(line.size(), 16u << 20);
  std::string error;
  std::istringstream in(text);
  const auto replay = ReadReplay(in, error);
  ASSERT_TRUE(replay.has_value()) << error;
  EXPECT_TRUE(replay->complete);
  EXPECT_EQ(replay->header.store["Blob"]["value"], huge);
  ASSERT_EQ(replay->frames.size(), 6u);
  EXPECT_EQ(replay->frames[3].store["Blob"]["value"], huge + "!");
  World w;
  w.engine.CreateObject("Writer").AddComponent<BlobWriter>();
  w.store.SetString("Blob", huge);
  const ReplayResult r = PlayReplay(w.engine, *replay);
  EXPECT_TRUE(r.matched) << "frame " << r.firstDifferentFrame << ": " << r.difference.substr(0, 200);
}

// Keys are not sliced: one longer than the bound is left out of the recording and of what the
// replay compares, so the rest still plays.
TEST(ReplayRun, StoredKeysLongerThanTheBoundAreLeftOutOnBothSides) {
  LogCapture log;
  const std::string longKey(5000, 'k');
  std::string text;
  {
    World w;
    w.store.SetString(longKey, "v");
    std::ostringstream out;
    ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
    for (int i = 0; i < 3; ++i) w.engine.Tick(1.0 / 60.0);
    rec.Finish();
    text = out.str();
  }
  EXPECT_EQ(text.find(longKey), std::string::npos);
  EXPECT_TRUE(log.ContainsText("(5000 bytes) is longer than 1024 bytes; recordings leave it out"));
  World w;
  const ReplayResult r = PlayReplay(w.engine, Read(text));
  EXPECT_TRUE(r.matched) << r.difference;
}

// A stored text with a stray byte (written at run time: the store skips such text on load)
// used to abort the recorder's every frame.
TEST(ReplayRun, StoredTextThatIsNotUtf8IsRecordedAsReplacementCharacters) {
  World w;
  w.store.SetString("Name", "A\xff");
  std::ostringstream out;
  ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
  for (int i = 0; i < 3; ++i) ASSERT_NO_THROW(w.engine.Tick(1.0 / 60.0));
  rec.Finish();
  for (const std::string& line : Lines(out.str())) EXPECT_FALSE(Json::parse(line, nullptr, false).is_discarded()) << line;
  const Replay replay = Read(out.str());
  EXPECT_EQ(replay.header.store["Name"]["value"], "A\xef\xbf\xbd");
}

// Claims a timed reward: the end time is the wall clock's reading plus a day, taken by a request
// between frames ("claim") or by a touch during a frame; each frame also shows the time left.
struct Reward : ComponentOf<Reward> {
  void OnFrame() override {
    for (const Touch& t : Input::Touches())
      if (t.phase == TouchPhase::Began) Claim("touchEndtime");
    if (const auto end = SettingsStore::Current().TryGetString("endtime"))
      SettingsStore::Current().SetInt("left", static_cast<int>(*WallClock::Parse(*end) - WallClock::Now()));
  }
  static void Claim(const char* key) {
    SettingsStore::Current().SetString(key, WallClock::Format(WallClock::Now() + 86400));
  }
};

// The wall clock was not recorded: a replay of claiming a daily reward ended at another time
// ("endtime recorded …:05, replayed …:08"), and so did recordings cut off by a kill.
TEST(ReplayRun, WallClockReadingsArePlayedBack) {
  const std::int64_t start = *WallClock::Parse("2026-05-01 10:00:00");
  const auto makeWorld = [](World& w) {
    Reflection::Register<Reward>("Reward");
    w.engine.CreateObject("Reward").AddComponent<Reward>();
    Automation::Register("claim", [](const Json&) {
      Reward::Claim("endtime");
      return Json::object();
    });
  };
  std::string text;
  {
    World w;
    makeWorld(w);
    WallClock::SetFixed(start);
    std::ostringstream out;
    ReplayRecorder& rec = w.engine.AddSystem(std::make_unique<ReplayRecorder>(w.engine, w.Header(), std::vector<std::ostream*>{&out}));
    for (int i = 0; i < 240; ++i) {
      if (i % 50 == 49) WallClock::Advance(1);  // the seconds go by while the run plays
      if (i == 100) {
        const Json claim{{"cmd", "claim"}};
        rec.NoteCommand(claim);
        Automation::Handle(claim);
      }
      if (i == 150) drive::FingerDown(0, {10, 10});
      if (i == 151) drive::FingerUp(0, {10, 10});
      w.engine.Tick(1.0 / 60.0);
    }
    EXPECT_EQ(w.store.GetString("endtime"), "2026-05-02 10:00:02");
    EXPECT_EQ(w.store.GetString("touchEndtime"), "2026-05-02 10:00:03");
    rec.Finish();
    text = out.str();
  }
  const Replay replay = Read(text);
  const std::string cut = text.substr(0, text.rfind("{\"checksum\""));
  for (const Replay& r : {replay, Read(cut)}) {
    World w;
    makeWorld(w);
    WallClock::SetFixed(start + 3);  // replayed later
    const ReplayResult result = PlayReplay(w.engine, r);
    EXPECT_TRUE(result.matched) << "frame " << result.firstDifferentFrame << ": " << result.difference;
    EXPECT_EQ(w.store.GetString("endtime"), "2026-05-02 10:00:02");
    EXPECT_EQ(WallClock::Now(), start + 3) << "the replay hands the clock back";
  }
  WallClock::Reset();
}

}  // namespace
}  // namespace rubble
