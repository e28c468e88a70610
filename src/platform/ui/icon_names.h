#pragma once
// The icon font's names: a style sheet that the font ships lists one rule per icon, a class
// named after the icon with the code point it draws (`.mdi-pause:before{content:"\F3E4"}`).
// Read once at load, it maps a name such as "pause" to the code point drawn from the icon face.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rubble {

class IconNames {
 public:
  /// Reads the name list; a missing or unreadable file is reported once and leaves it empty.
  bool Load(const std::string& path);
  /// Parses the style sheet's text (rules it cannot read are skipped).
  void Parse(std::string_view css);
  /// The code point of a name, or 0 for a name the list lacks (reported once per name).
  char32_t Find(std::string_view name) const;
  std::size_t Size() const { return codes.size(); }

 private:
  std::unordered_map<std::string, char32_t> codes;
  mutable std::unordered_set<std::string> reported;
};

}  // namespace rubble
