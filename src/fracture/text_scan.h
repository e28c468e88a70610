#pragma once
// Line and token scanning over text in memory for the text mesh readers (OBJ, ASCII STL and PLY):
// no copies, no locale, numbers by from_chars.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace rubble::fracture {

enum class NumberStatus { Ok, Malformed, NotFinite };

/// Parses the whole token as a float (a leading '+' allowed). NotFinite for "nan", "inf" and
/// values beyond the float range, which a mesh cannot hold.
inline NumberStatus ParseFloatToken(std::string_view s, float& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  if (r.ec == std::errc::result_out_of_range && r.ptr == end) return NumberStatus::NotFinite;
  if (s.empty() || r.ec != std::errc() || r.ptr != end) return NumberStatus::Malformed;
  return std::isfinite(out) ? NumberStatus::Ok : NumberStatus::NotFinite;
}

/// Parses the whole token as an integer (a leading '+' allowed).
template <typename T>
bool ParseIntToken(std::string_view s, T& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

/// Walks text line by line; within a line, token by token (separated by spaces and tabs).
class TextScanner {
 public:
  /// comment, when given, starts a comment that runs to the end of the line (for Token).
  explicit TextScanner(std::string_view text, char comment = '\0')
      : next_(text.data()), end_(text.data() + text.size()), comment_(comment) {}

  /// Moves to the next line (without its "\n" or "\r\n"); false at the end of the text.
  bool NextLine() {
    if (next_ >= end_) return false;
    const void* nl = std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_));
    const char* lineEnd = nl ? static_cast<const char*>(nl) : end_;
    p_ = next_;
    lineEnd_ = lineEnd;
    if (lineEnd_ > p_ && lineEnd_[-1] == '\r') --lineEnd_;
    next_ = nl ? lineEnd + 1 : end_;
    ++line_;
    return true;
  }
  /// Cuts the current line at the first '#' (a comment).
  void DropComment() {
    if (const void* hash = std::memchr(p_, '#', static_cast<std::size_t>(lineEnd_ - p_))) {
      lineEnd_ = static_cast<const char*>(hash);
    }
  }
  /// The next token of the current line; empty at its end or at a comment.
  std::string_view Token() {
    while (p_ < lineEnd_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
    const char* start = p_;
    while (p_ < lineEnd_ && *p_ != ' ' && *p_ != '\t' && *p_ != comment_) ++p_;
    if (p_ < lineEnd_ && *p_ == comment_ && comment_ != '\0') lineEnd_ = p_;
    return {start, static_cast<std::size_t>(p_ - start)};
  }
  /// What is left of the current line, without leading or trailing blanks.
  std::string_view Rest() {
    while (p_ < lineEnd_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
    const char* e = lineEnd_;
    while (e > p_ && (e[-1] == ' ' || e[-1] == '\t')) --e;
    return {p_, static_cast<std::size_t>(e - p_)};
  }
  /// Where the next line starts and where the text ends, for a caller that reads a simple line
  /// itself; SkipLine(next) then moves past it (next: the start of the line after it).
  const char* NextLineStart() const { return next_; }
  const char* End() const { return end_; }
  void SkipLine(const char* next) {
    next_ = next;
    ++line_;
  }
  /// 1-based number of the current line.
  std::size_t LineNumber() const { return line_; }
  /// Byte offset of the start of the next line (where binary data after a text header begins).
  std::size_t NextLineOffset(const char* base) const { return static_cast<std::size_t>(next_ - base); }

 private:
  const char* next_;
  const char* end_;
  const char* p_ = nullptr;
  const char* lineEnd_ = nullptr;
  std::size_t line_ = 0;
  char comment_;
};

}  // namespace rubble::fracture
