#pragma once
// Reads automation lines from a file descriptor (a script file, a pipe or a terminal) and answers
// each one. While it waits for the next line it calls an idle function every tenth of a second,
// so that work that runs on wall-clock time (the settings store's flush) goes on while a script
// sits idle.
#include <functional>
#include <string>

namespace rubble {

/// Reads until end of input or until stop() says so; answer() is called for every line (blank
/// ones too, without the line break) and its result is written to standard output as one line.
void AnswerLines(int fd, const std::function<std::string(const std::string&)>& answer,
                 const std::function<bool()>& stop, const std::function<void()>& idle);

}  // namespace rubble
