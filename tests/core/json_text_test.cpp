// JSON text that leaves the game: bytes that are not UTF-8 never stop the writer, and the reader's
// nesting guard counts brackets the way the parser would.
#include "platform/core/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rubble {
namespace {

TEST(JsonText, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  // One flipped byte in a stored value used to abort the game through the JSON library.
  const nlohmann::json j = {{"key\xff", "A\xc3" "B"}, {"ok", "caf\xc3\xa9"}};
  std::string text;
  ASSERT_NO_THROW(text = JsonText(j));
  const auto back = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(back.is_discarded()) << text;
  EXPECT_TRUE(back.contains("key\xef\xbf\xbd")) << text;
  EXPECT_EQ(back["key\xef\xbf\xbd"], "A\xef\xbf\xbd" "B");
  EXPECT_EQ(back["ok"], "caf\xc3\xa9") << "valid text is left as it is";
  EXPECT_EQ(JsonText(nlohmann::json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
}

TEST(JsonText, Utf8CheckRefusesEveryMalformedForm) {
  const struct {
    const char* what;
    std::string text;
    bool valid;
  } cases[] = {
      {"ascii", "Coins", true},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
      {"empty", "", true},
      {"stray continuation", "a\x80", false},
      {"cut short", "\xe2\x82", false},
      {"overlong slash", "\xc0\xaf", false},
      {"overlong three bytes", "\xe0\x80\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false},
      {"0xff", "\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.what;
}

TEST(JsonText, NestingGuardCountsOnlyBracketsOutsideStrings) {
  EXPECT_TRUE(NestingWithin(R"({"a":[[1]]})", 3));
  EXPECT_FALSE(NestingWithin(R"({"a":[[1]]})", 2));
  EXPECT_TRUE(NestingWithin(R"({"a":"[[[[\"[[[["})", 1)) << "brackets and escaped quotes inside a string";
  EXPECT_FALSE(NestingWithin(std::string(1000000, '['), 64)) << "a million deep, checked without recursion";
  EXPECT_TRUE(NestingWithin("]]]]{}", 1)) << "unbalanced closers are the parser's to refuse";
}

}  // namespace
}  // namespace rubble
