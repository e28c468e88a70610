// Designer data files that cannot be used are named for what they are, and their fields are
// read against their ranges with one kind of message.
#include "platform/core/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The process id in the directory name keeps two runs on one machine apart. GoogleTest builds a
// new fixture object for each test, so every test starts with its own empty directory and the
// destructor removes the whole tree after it.
class DataFileRead : public ::testing::Test {
 protected:
  DataFileRead() { fs::create_directories(dir); }
  ~DataFileRead() override { fs::remove_all(dir); }
  fs::path dir = fs::temp_directory_path() / ("rubble_data_file_" + std::to_string(::getpid()));
};

TEST_F(DataFileRead, UnusableFilesSayWhatTheyAre) {
  // A blocking open for reading on a pipe without a writer waits for one. A reader that opened the
  // file before checking its type would hang here instead of failing an expectation.
  mkfifo((dir / "pipe").c_str(), 0600);
  fs::create_directories(dir / "folder.json");
  // A symbolic link to an endless device once read until memory ran out.
  fs::create_symlink("/dev/zero", dir / "zero.json");
  // Over the cap without writing 16 MiB: a sparse file.
  { std::ofstream(dir / "huge.json") << "{"; }
  // The stream above is a temporary, closed at the end of its statement, so the resize acts on a
  // finished file. One byte over the cap is the smallest size to refuse; the next test takes the
  // cap itself.
  fs::resize_file(dir / "huge.json", kMaxDataFileBytes + 1);
  struct Case {
    fs::path file;
    const char* problem;
  } const cases[] = {
      {dir / "missing.json", "does not exist"},
      {dir / "folder.json", "is a directory, not a file"},
      {"/dev/null", "is not a regular file"},
      {dir / "zero.json", "is not a regular file"},
      {dir / "pipe", "is not a regular file"},  // and is not waited on: no writer ever comes
      {dir / "huge.json", "is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // The text starts filled so that the emptiness check below proves a refused read clears the
    // caller's string, rather than leaving earlier content to be parsed as if it came from this
    // file.
    std::string text = "left over", problem;
    EXPECT_FALSE(ReadDataFile(c.file, text, problem));
    EXPECT_EQ(problem, c.problem);
    EXPECT_TRUE(text.empty());
    Json doc;
    EXPECT_FALSE(ReadDataObject(c.file, doc, problem));
    EXPECT_EQ(problem, c.problem);
  }
}

TEST_F(DataFileRead, RegularFileIsReadWhole) {
  // That is 8 + 200000 + 1 = 200009 bytes. The last one, 0xff, is valid in neither UTF-8 nor JSON,
  // so the comparison shows that this call hands back raw bytes and leaves judging them to the
  // parse step.
  const std::string content = std::string("{\"a\":1}\n") + std::string(200000, ' ') + "\xff";
  std::ofstream(dir / "data.json", std::ios::binary) << content;
  std::string text, problem;
  ASSERT_TRUE(ReadDataFile(dir / "data.json", text, problem)) << problem;
  EXPECT_EQ(text, content);
  // A file exactly at the cap is still read.
  fs::resize_file(dir / "data.json", kMaxDataFileBytes);
  // The string still holds the 200009 bytes of the first read, so the size check also shows that a
  // read replaces the text instead of appending to it.
  EXPECT_TRUE(ReadDataFile(dir / "data.json", text, problem)) << problem;
  EXPECT_EQ(text.size(), kMaxDataFileBytes);
}

TEST(DataObjectParse, OnlyAJsonObjectIsAFile) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"", "is not valid JSON"},
      {"{\"a\": ", "is not valid JSON"},
      {"null", "must hold a JSON object, not null"},
      {"[1, 2]", "must hold a JSON object, not array"},
      {"7", "must hold a JSON object, not number"},
  };
  for (const auto& c : cases) {
    // Starting from an array makes the is_object check meaningful: it passes only if the refusal
    // itself replaced the document.
    Json doc = Json::array();
    std::string problem;
    EXPECT_FALSE(ParseDataObject(c.text, doc, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
    EXPECT_TRUE(doc.is_object()) << "a refused file reads as an empty object";
  }
  Json doc;
  std::string problem;
  ASSERT_TRUE(ParseDataObject(R"({"a": 1})", doc, problem));
  EXPECT_EQ(doc["a"], 1);
}

// One field of every kind, read from a small object; each case is a value and what the reader
// makes of it.
TEST(DataFieldRead, EveryKindIsCheckedForTypeAndRange) {
  using Read = std::function<bool(const DataFields&)>;
  // The number and the integer start at -1, outside the ranges they are read against, so the
  // values checked after the loop can only have come from an accepted row.
  float number = -1;
  int integer = -1;
  // An unsigned char holds 0 to 255, so the range of 0 to 1000 asked for below is reported as 0 to
  // 255. Checked only against the wider range, 300 would pass and be stored as 300 - 256 = 44.
  unsigned char small = 0;
  Vec3 vector{-1, -1, -1};
  Color colour{};
  bool flag = false;
  std::string text;
  std::vector<float> numbers;
  std::vector<int> integers;
  enum class Kind { A, B } kind = Kind::A;
  const Read readNumber = [&](const DataFields& f) { return f.Number("v", number, 0.5, 20); };
  const Read readInteger = [&](const DataFields& f) { return f.Integer("v", integer, 1, 40); };
  const Read readSmall = [&](const DataFields& f) { return f.Integer("v", small, 0, 1000); };
  const Read readVector = [&](const DataFields& f) { return f.Vector("v", vector, -10, 10); };
  const Read readColour = [&](const DataFields& f) { return f.Colour("v", colour); };
  const Read readFlag = [&](const DataFields& f) { return f.Flag("v", flag); };
  const Read readText = [&](const DataFields& f) { return f.Text("v", text, true); };
  // The final 1 is the fewest entries allowed. It makes an empty list an error here and puts
  // "non-empty" in the message, while the integer list below leaves it out and accepts [].
  const Read readNumbers = [&](const DataFields& f) { return f.NumberList("v", numbers, 0, 60, 1); };
  const Read readIntegers = [&](const DataFields& f) { return f.IntegerList("v", integers, 0, 100); };
  const Read readKind = [&](const DataFields& f) { return f.Choice("v", kind, {{"a", Kind::A}, {"b", Kind::B}}); };
  const struct {
    std::string value;
    // Rows point at a shared reader, and each reader writes to one variable by reference. The rows
    // for one field kind therefore act on the same target in table order.
    const Read* read;
    const char* message;  // empty: taken
  } cases[] = {
      {"2.5", &readNumber, ""},
      {"20", &readNumber, ""},
      {"0.4", &readNumber, "\"v\" must be a number from 0.5 to 20, not 0.4"},
      {"1e39", &readNumber, "\"v\" must be a number from 0.5 to 20, not 1e+39"},
      {"\"3\"", &readNumber, "\"v\" must be a number from 0.5 to 20, not \"3\""},
      {"null", &readNumber, "\"v\" must be a number from 0.5 to 20, not null"},
      {"40", &readInteger, ""},
      {"41", &readInteger, "\"v\" must be a whole number from 1 to 40, not 41"},
      {"2.5", &readInteger, "\"v\" must be a whole number from 1 to 40, not 2.5"},
      // Past 32 and 64 bits: never wrapped to a small number.
      {"4294967301", &readInteger, "\"v\" must be a whole number from 1 to 40, not 4294967301"},
      {"18446744073709551615", &readInteger, "\"v\" must be a whole number from 1 to 40, not 18446744073709551615"},
      {"-9223372036854775808", &readInteger, "\"v\" must be a whole number from 1 to 40, not -9223372036854775808"},
      // The range asked for is narrowed to what the field's type holds.
      {"300", &readSmall, "\"v\" must be a whole number from 0 to 255, not 300"},
      {"[1, -2, 3.5]", &readVector, ""},
      {"[1, 2]", &readVector, "\"v\" must be three numbers from -10 to 10, not array"},
      {"[1, 2, 11]", &readVector, "\"v\" must be three numbers from -10 to 10, not array"},
      {"[0, 0.5, 1]", &readColour, ""},
      {"[0, 1.5, 1]", &readColour, "\"v\" must be three numbers from 0 to 1, not array"},
      {"true", &readFlag, ""},
      {"1", &readFlag, "\"v\" must be true or false, not 1"},
      {"\"x\"", &readText, ""},
      {"\"\"", &readText, "\"v\" must be a text that is not empty, not \"\""},
      {"\"" + std::string(100, 'x') + "\"", &readNumber,
       "\"v\" must be a number from 0.5 to 20, not \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
      {"[1, 60]", &readNumbers, ""},
      {"[]", &readNumbers, "\"v\" must be a non-empty list of numbers from 0 to 60, not array"},
      {"[1, 61]", &readNumbers, "\"v\" must be a non-empty list of numbers from 0 to 60, not 61"},
      {"{\"a\": 1}", &readNumbers, "\"v\" must be a non-empty list of numbers from 0 to 60, not object"},
      {"[]", &readIntegers, ""},
      {"[1, 4294967296]", &readIntegers, "\"v\" must be a list of whole numbers from 0 to 100, not 4294967296"},
      {"\"b\"", &readKind, ""},
      {"\"c\"", &readKind, "\"v\" must be one of \"a\", \"b\", not \"c\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The value is spliced in as raw JSON, which is why text rows carry their own escaped quotes.
    const Json doc = Json::parse("{\"v\": " + c.value + "}");
    const std::string expected = std::string("building 2: ") + c.message;
    try {
      // A refusal arrives as an exception, so a row that should be refused but is taken gets as
      // far as the next line and fails there on its non-empty message. A good row that throws
      // fails in the handler, where only "building 2: " is expected.
      EXPECT_TRUE((*c.read)(DataFields(doc, "building 2")));
      EXPECT_EQ(std::string(c.message), "") << "taken";
    } catch (const DataFieldError& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
  // The number took 2.5 and then 20, and five refused rows followed, among them 0.4 and 1e39.
  // Still reading 20 shows that a refusal leaves the target untouched.
  EXPECT_EQ(number, 20);
  EXPECT_EQ(integer, 40);
  EXPECT_EQ(vector, (Vec3{1, -2, 3.5f}));
  EXPECT_EQ(colour.g, 0.5f);
  // The JSON list has three numbers and none for alpha, which is expected to be 1 all the same.
  EXPECT_EQ(colour.a, 1);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(numbers, (std::vector<float>{1, 60}));
  // The refused row [1, 4294967296] begins with a valid entry. The list staying empty shows that
  // entries are not stored one by one before the whole list has passed.
  EXPECT_TRUE(integers.empty());
  EXPECT_EQ(kind, Kind::B);
}

TEST(DataFieldRead, AbsentFieldsKeepTheirValueAndSectionsNameTheirPlace) {
  const Json doc = Json::parse(R"({"tornado": {"force": 5}, "list": [{"n": "x"}], "flat": 3})");
  const DataFields file(doc);
  float force = 1, radius = 2;
  // The result tells whether the field was there: true when read, false when absent. Absence is no
  // error, and a section that is itself absent acts like an empty one, so optional settings need
  // no check beforehand.
  EXPECT_TRUE(file.Section("tornado").Number("force", force, 0, 10));
  EXPECT_FALSE(file.Section("tornado").Number("radius", radius, 0, 10));
  EXPECT_FALSE(file.Section("absent").Number("radius", radius, 0, 10));
  EXPECT_EQ(force, 5);
  EXPECT_EQ(radius, 2);
  const struct {
    // Each read is wrapped in a function so that it throws inside the try block below, not while
    // the table is being built.
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { file.Section("flat"); }, "flat must be an object, not number"},
      {[&] { file.Section("tornado").Need("radius"); }, "tornado: missing \"radius\""},
      {[&] { file.List("tornado"); }, "\"tornado\" must be a list, not object"},
      {[&] { file.Nested(file.List("list")[0], "entry 1").Number("n", radius, 0, 1); },
       "entry 1: \"n\" must be a number from 0 to 1, not \"x\""},
      {[&] { file.Section("tornado").Fail("lifts nothing"); }, "tornado: lifts nothing"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      // Without this line a read that threw nothing would pass unnoticed, since the only
      // comparison is in the handler.
      ADD_FAILURE() << c.message << " was not refused";
    } catch (const DataFieldError& e) {
      EXPECT_EQ(e.what(), std::string(c.message));
    }
  }
}

TEST(DataFieldRead, WarningReaderLogsEachBadFieldAndKeepsItsValue) {
  Log::SetConsoleEcho(false);
  LogCapture log;
  const Json doc = Json::parse(R"({"hours": 4294967301, "minutes": 30, "seconds": "ten", "texts": [1], "extra": 1})");
  const DataFields f = DataFields::Warning(doc, "menu/daily.json", "using the built-in value");
  int hours = 24, minutes = 0, seconds = 0;
  // 4294967301 is 2^32 + 5, so cut to 32 bits it would become 5 and look like a valid hour count.
  // The refusal has to come before any narrowing, and hours keeps its 24.
  EXPECT_FALSE(f.Integer("hours", hours, 0, 8760));
  EXPECT_TRUE(f.Integer("minutes", minutes, 0, 59));
  EXPECT_FALSE(f.Integer("seconds", seconds, 0, 59));
  // With a warning reader a section of the wrong type does not throw. It is logged, and the reader
  // handed back has no fields, so calling code can carry on with its lookups.
  EXPECT_FALSE(f.Section("texts").Has("lock"));
  f.OnlyKnown({"hours", "minutes", "seconds", "texts"});
  EXPECT_EQ(hours, 24);
  EXPECT_EQ(minutes, 30);
  EXPECT_EQ(seconds, 0);
  EXPECT_TRUE(log.Contains(
      "menu/daily.json: \"hours\" must be a whole number from 0 to 8760, not 4294967301; using the built-in value", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("menu/daily.json: \"seconds\" must be a whole number from 0 to 59, not \"ten\"; using the built-in value", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("menu/daily.json: texts must be an object, not array; using the built-in value", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("menu/daily.json: \"extra\" is not a known setting; using the built-in value", LogLevel::Warning));
  // One warning each for hours, seconds, texts and extra. The good minutes field and the lookup in
  // the refused section add none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
  // The echo setting is static and would otherwise stay off for later tests in the same process.
  Log::SetConsoleEcho(true);
}

TEST(DataNumberText, WholeNumbersHaveNoFractionAndOthersTheirShortestForm) {
  // The usual six-digit general format would print this as 1e+06, which reads badly in a range
  // message.
  EXPECT_EQ(DataNumberText(1000000), "1000000");
  EXPECT_EQ(DataNumberText(-3), "-3");
  EXPECT_EQ(DataNumberText(0.1), "0.1");
  EXPECT_EQ(DataNumberText(1e39), "1e+39");
}

}  // namespace
}  // namespace rubble
