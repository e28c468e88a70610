/*
 * Decodes one sequence per pass of the loop. The lead byte fixes how many bytes follow and how far
 * the first of them may range, which shuts out overlong forms. Each pass consumes at least one
 * byte, so the loop ends on any input.
 */
#include "platform/ui/utf8.h"

namespace rubble {

void DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      out.push_back(kReplacementChar);
      ++i;
      continue;
    }
    ++i;
    bool ok = true;
    for (int k = 0; k < need; ++k) {
      if (i >= n) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(s[i]);
      if (c < lo || c > hi) {
        ok = false;  // the offending byte starts the next sequence
        break;
      }
      // The narrowed range holds for the first continuation byte alone.
      lo = 0x80;
      hi = 0xBF;
      // Each byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
      ++i;
    }
    // E2 82 41 yields one replacement character, then 'A'.
    out.push_back(ok ? cp : kReplacementChar);
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8(text, out);
  return out;
}

}  // namespace rubble
