#pragma once
// Reads automation lines from a file descriptor (a script file, a pipe or a terminal) and answers
// each one. While it waits for the next line it calls an idle function every tenth of a second,
// so that work that runs on wall-clock time (the settings store's flush) goes on while a script
// sits idle.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace rubble {

/// Longest line the reader holds (16 MiB, without the line break). A longer line is answered
/// with an error (no id: it is never parsed) as soon as it passes the limit, and the rest of it
/// up to the next line break is read and dropped without being kept.
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{16} << 20;

/// Reads until end of input or until stop() says so; answer() is called for every line (blank
/// ones too, without the line break) and its result is written to out as one line. Each byte is
/// looked at once, so the time taken grows with the input, not with the square of a line.
void AnswerLines(int fd, const std::function<std::string(const std::string&)>& answer,
                 const std::function<bool()>& stop, const std::function<void()>& idle, std::FILE* out = stdout);

}  // namespace rubble
