/*
 * Finds the game's texts by key in a JSON file that holds one object of texts per language. The
 * file is parsed on first use and kept until UseFile drops it. Get tries the requested language,
 * then the default one, and finally returns the key itself, so a missing text stays visible
 * without stopping the game. Format builds on Get and fills in named marks.
 */
#include "game/core/game_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

#ifndef RUBBLE_DATA_DIR
// A relative default, resolved against the working directory of the process.
#define RUBBLE_DATA_DIR "data"
#endif

namespace rubble {
namespace {

// A static inside a function is built on first call, so texts can be requested even while other
// files' globals are being initialized.
std::optional<std::filesystem::path>& OverrideFile() {
  static std::optional<std::filesystem::path> file;
  return file;
}

// Loaded on first use; UseFile drops it.
std::optional<GameText::Table>& Cache() {
  static std::optional<GameText::Table> table;
  return table;
}
}  // namespace

std::filesystem::path GameText::DataFolder() {
  if (const char* dir = std::getenv("RUBBLE_DATA"); dir && *dir) return dir;
  return RUBBLE_DATA_DIR;
}

// An empty path goes back to strings.json in the data folder. Dropping the cache ends the life of
// the table that Loaded handed out by reference.
void GameText::UseFile(const std::filesystem::path& file) {
  if (file.empty()) OverrideFile().reset();
  else OverrideFile() = file;
  Cache().reset();
}

// A bad entry costs only itself and a bad language only that language. An unreadable file gives an
// empty table, which is cached like a good one, so it is not read again until UseFile is called.
GameText::Table GameText::Parse(const std::filesystem::path& file) {
  Table table;
  nlohmann::json doc;
  std::string problem;
  if (!ReadDataObject(file, doc, problem)) {
    Log::Error("strings " + file.string() + ": " + problem + "; texts show their keys");
    return table;
  }
  for (const auto& [language, entries] : doc.items()) {
    if (!entries.is_object()) {
      Log::Error("strings " + file.string() + ": \"" + language + "\" must hold an object of texts; that language is left out");
      continue;
    }
    auto& texts = table[language];
    for (const auto& [key, value] : entries.items()) {
      if (!value.is_string()) {
        Log::Error("strings " + file.string() + ": " + language + ".\"" + key + "\" must be a text; it is left out");
        continue;
      }
      texts.emplace(key, value.get<std::string>());
    }
  }
  if (!table.contains(kDefaultLanguage))
    Log::Error("strings " + file.string() + ": no \"en\" texts; a text missing from a language shows its key");
  return table;
}

const GameText::Table& GameText::Loaded() {
  if (!Cache()) Cache() = Parse(OverrideFile() ? *OverrideFile() : DataFolder() / "strings.json");
  return *Cache();
}

// "de_DE.UTF-8" gives "de" and "pt-BR" gives "pt"; "C.UTF-8" and "POSIX" give an empty string,
// meaning no preference.
std::string GameText::LocaleLanguage(std::string_view locale) {
  std::string lang;
  for (const char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lang == "c" || lang == "posix") return {};
  return lang;
}

bool GameText::Speaks(std::string_view language) { return Loaded().find(language) != Loaded().end(); }

std::string GameText::Language() {
  if (SettingsStore::HasCurrent()) {
    const std::string chosen = LocaleLanguage(SettingsStore::Current().GetString(kLanguageKey));
    if (!chosen.empty() && Speaks(chosen)) return chosen;
  }
  // The first locale variable that is set decides, as for the C library's messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string lang = LocaleLanguage(value);
    if (!lang.empty() && Speaks(lang)) return lang;
    // A language without texts does not pass the choice on: with LC_ALL=fr and no "fr" texts the
    // default is used, even if LANG names a language the file has.
    break;
  }
  return kDefaultLanguage;
}

std::string GameText::Get(std::string_view key) { return Get(key, Language()); }

std::string GameText::Get(std::string_view key, std::string_view language) {
  const Table& table = Loaded();
  for (const std::string_view lang : {language, std::string_view(kDefaultLanguage)}) {
    const auto texts = table.find(lang);
    if (texts == table.end()) continue;
    const auto text = texts->second.find(key);
    if (text != texts->second.end()) return text->second;
  }
  // Remembers reported keys for the whole run, so a text requested every frame logs its absence
  // once.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(key)).second) Log::Error("strings: no text for \"" + std::string(key) + "\"");
  return std::string(key);
}

std::string GameText::Format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  return Format(key, Language(), values);
}

std::string GameText::Format(std::string_view key, std::string_view language,
                             std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string text = Get(key, language);
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search goes on behind the inserted value; otherwise a value containing its own mark
    // would be replaced forever. Marks of names later in the list are still filled inside it.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// Reads from the data folder whatever UseFile has set. On failure the caller just gets an empty
// string, and the reason is in the log.
std::string GameText::ReadDataText(const std::string& name) {
  const std::filesystem::path file = DataFolder() / name;
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Error("text file " + file.string() + ": " + problem);
    return {};
  }
  return text;
}

}  // namespace rubble
