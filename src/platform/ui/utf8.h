#pragma once
// UTF-8 decoding for UI text. Malformed input never fails: each maximal ill-formed
// subsequence becomes one U+FFFD replacement character, as browsers do.
#include <string>
#include <string_view>

namespace rubble {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes into out (cleared first).
void DecodeUtf8(std::string_view text, std::u32string& out);
std::u32string DecodeUtf8(std::string_view text);

}  // namespace rubble
