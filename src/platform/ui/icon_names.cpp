/*
 * Scans a style sheet for icon rules and keeps a table from name to code point. Load reads the
 * whole file as bytes and hands it to Parse, which adds to the table without clearing it. Find
 * answers from that table and records misses in a mutable set, so each missing name is logged once
 * even though the lookup is const.
 */
#include "platform/ui/icon_names.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace rubble {

bool IconNames::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Icon name list \"" + path + "\" could not be read; icons are not drawn");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str());
  if (codes.empty()) Log::Warning("Icon name list \"" + path + "\" names no icon; icons are not drawn");
  return !codes.empty();
}

void IconNames::Parse(std::string_view css) {
  static constexpr std::string_view kPrefix = ".mdi-";
  std::size_t at = 0;
  while ((at = css.find(kPrefix, at)) != std::string_view::npos) {
    at += kPrefix.size();
    std::size_t end = at;
    while (end < css.size() && (std::isalnum(static_cast<unsigned char>(css[end])) || css[end] == '-')) ++end;
    const std::string_view name = css.substr(at, end - at);
    // Only "name:before" rules carry a code point (".mdi-spin" and the size classes do not).
    if (name.empty() || css.compare(end, 7, ":before") != 0) continue;
    const std::size_t close = css.find('}', end);
    const std::size_t content = css.find("content:", end);
    // A match past the brace belongs to a later rule. Without a closing brace, close is npos, so a
    // cut-off last rule can still be read.
    if (content == std::string_view::npos || content > close) continue;
    const std::size_t slash = css.find('\\', content);
    if (slash == std::string_view::npos || slash > close) continue;
    char32_t code = 0;
    std::size_t k = slash + 1;
    int digits = 0;
    for (; k < css.size() && digits < 6 && std::isxdigit(static_cast<unsigned char>(css[k])); ++k, ++digits) {
      const char ch = css[k];
      // Setting bit 0x20 folds letters to lower case: 'F' becomes 'f', giving 15.
      const int v = ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
      code = code * 16 + static_cast<char32_t>(v);
    }
    // emplace keeps the first code point when a name occurs twice.
    if (digits > 0 && code != 0 && code <= 0x10FFFF) codes.emplace(std::string(name), code);
    at = k;
  }
}

char32_t IconNames::Find(std::string_view name) const {
  if (auto it = codes.find(std::string(name)); it != codes.end()) return it->second;
  if (reported.insert(std::string(name)).second)
    Log::Warning("Icon \"" + std::string(name) + "\" is not in the icon font's name list; it is not drawn");
  return 0;
}

}  // namespace rubble
