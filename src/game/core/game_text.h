#pragma once
// The game's on-screen wording in each language it speaks, from the designer file
// data/strings.json:
//
//   {"en": {"purchase.question": "Buy this weapon for {price} coins?", ...},
//    "zh": {"purchase.question": "购买这个武器花费 {price} 金币？", ...}}
//
// English is the default and the fallback for a key another language lacks. The language is
// the store's "Language" value when it names a language of the file, else the system locale
// (LC_ALL, then LC_MESSAGES, then LANG: "zh_CN.UTF-8" speaks "zh"), else English. A screen
// takes all of its texts from here, so it never mixes two languages.
//
//   label.text = GameText::Get("garage.owned");
//   question.text = GameText::Format("purchase.question", {{"price", "500"}});
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace rubble {

class GameText {
 public:
  static constexpr const char* kDefaultLanguage = "en";
  /// Store key of the player's chosen language ("en", "zh").
  static constexpr const char* kLanguageKey = "Language";

  /// The language texts are shown in now.
  static std::string Language();
  /// The text of key in the current language; English when that language lacks it; the key
  /// itself (logged once) when no language has it.
  static std::string Get(std::string_view key);
  static std::string Get(std::string_view key, std::string_view language);
  /// Get, with every "{name}" replaced by its value.
  static std::string Format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values);
  static std::string Format(std::string_view key, std::string_view language,
                            std::initializer_list<std::pair<std::string_view, std::string>> values);
  /// True when the file has the language.
  static bool Speaks(std::string_view language);

  /// The plain text of a designer text file under the data folder (for example
  /// "privacy_policy.txt"); empty with an error logged when it cannot be read.
  static std::string ReadDataText(const std::string& name);

  /// The data folder (RUBBLE_DATA, else the source tree's data/).
  static std::filesystem::path DataFolder();
  /// Reads the table from file instead (tests); an empty path goes back to data/strings.json.
  static void UseFile(const std::filesystem::path& file);

  /// The language of a locale name ("zh_CN.UTF-8" -> "zh", "C" -> ""), lower case.
  static std::string LocaleLanguage(std::string_view locale);

  /// language -> key -> text.
  using Table = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

 private:
  static const Table& Loaded();
  static Table Parse(const std::filesystem::path& file);
};

}  // namespace rubble
