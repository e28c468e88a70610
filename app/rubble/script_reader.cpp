/*
 * Collects bytes from the descriptor until a line break completes a line, answers that line, and
 * flushes each reply so that a program on the other end of a pipe gets it at once.
 */
#include "script_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rubble {

void AnswerLines(int fd, const std::function<std::string(const std::string&)>& answer,
                 const std::function<bool()>& stop, const std::function<void()>& idle) {
  std::string pending;
  char buffer[4096];
  auto answerComplete = [&] {
    std::size_t start = 0;
    // stop() is asked before each line, so lines that follow a stopping one in the same read stay
    // unanswered.
    for (std::size_t nl; !stop() && (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string reply = answer(pending.substr(start, nl - start));
      std::fwrite(reply.data(), 1, reply.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    // A partial line stays for the next read.
    pending.erase(0, start);
  };
  while (!stop()) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      idle();
      continue;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    answerComplete();
  }
  if (!stop() && !pending.empty()) {  // a last line without a line break
    pending.push_back('\n');
    answerComplete();
  }
}

}  // namespace rubble
