#include "script_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace rubble {
namespace {

// Runs the reader over input written to a temporary file; returns the answer lines and the
// lines the answer function was given.
struct Transcript {
  std::vector<std::string> answers;
  std::vector<std::string> seen;
};

Transcript ReadAll(const std::string& input) {
  Transcript run;
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  AnswerLines(
      fileno(in),
      [&run](const std::string& line) {
        run.seen.push_back(line.size() > 64 ? "<" + std::to_string(line.size()) + " bytes>" : line);
        return "answer " + std::to_string(run.seen.size());
      },
      [] { return false; }, [] {}, out);
  std::rewind(out);
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string l(buffer);
    if (!l.empty() && l.back() == '\n') l.pop_back();
    run.answers.push_back(l);
  }
  std::fclose(in);
  std::fclose(out);
  return run;
}

const std::string kTooLong = R"({"ok":false,"error":"line longer than 16777216 bytes"})";

// A 20 MB line once took seconds (the buffer was searched from its start on every read) and was
// kept whole; a line with no end grew without bound.
TEST(ScriptReaderTest, LineLongerThanTheLimitIsRefusedAndTheNextLineStillAnswered) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> answers;
    std::vector<std::string> seen;
  };
  const std::string huge(20u << 20, 'x');
  const std::string limit(kMaxScriptLineBytes, 'y');
  const Case cases[] = {
      {"long line between two", "first\n" + huge + "\nnext\n", {"answer 1", kTooLong, "answer 2"}, {"first", "next"}},
      {"long last line without a break", "first\n" + huge, {"answer 1", kTooLong}, {"first"}},
      {"two long lines", huge + "\n" + huge + "\nok", {kTooLong, kTooLong, "answer 1"}, {"ok"}},
      {"exactly the limit is kept", limit + "\nnext\n", {"answer 1", "answer 2"},
       {"<" + std::to_string(kMaxScriptLineBytes) + " bytes>", "next"}},
      {"blank lines are answered", "\n\nlast", {"answer 1", "answer 2", "answer 3"}, {"", "", "last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Transcript run = ReadAll(c.input);
    EXPECT_EQ(run.answers, c.answers);
    EXPECT_EQ(run.seen, c.seen);
  }
}

}  // namespace
}  // namespace rubble
