#include "script_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace rubble {
namespace {

void WriteLine(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace

void AnswerLines(int fd, const std::function<std::string(const std::string&)>& answer,
                 const std::function<bool()>& stop, const std::function<void()>& idle, std::FILE* out) {
  static const std::string kTooLong =
      R"({"ok":false,"error":"line longer than )" + std::to_string(kMaxScriptLineBytes) + R"( bytes"})";
  std::string line;        // the line read so far (never more than the limit)
  bool skipping = false;   // inside a line past the limit: drop bytes up to its line break
  std::vector<char> buffer(std::size_t{64} << 10);
  // Takes one chunk: every byte is visited once, by memchr or by the copy into line.
  auto take = [&](const char* p, const char* end) {
    while (p < end && !stop()) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* stopAt = nl ? nl : end;
      if (skipping) {
        skipping = nl == nullptr;
      } else if (line.size() + static_cast<std::size_t>(stopAt - p) > kMaxScriptLineBytes) {
        WriteLine(out, kTooLong);
        line.clear();
        line.shrink_to_fit();
        skipping = nl == nullptr;
      } else {
        line.append(p, stopAt);
        if (nl) {
          WriteLine(out, answer(line));
          line.clear();
        }
      }
      p = nl ? nl + 1 : end;
    }
  };
  while (!stop()) {
    pollfd pfd{fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      idle();
      continue;
    }
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    take(buffer.data(), buffer.data() + n);
  }
  if (!stop() && !skipping && !line.empty()) WriteLine(out, answer(line));  // a last line without a line break
}

}  // namespace rubble
