// Designer data files that cannot be used are named for what they are.
#include "platform/core/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace rubble {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty scratch folder and removes it afterwards. The process id in the name
// keeps test processes running at the same time apart.
class DataFileRead : public ::testing::Test {
 protected:
  DataFileRead() { fs::create_directories(dir); }
  ~DataFileRead() override { fs::remove_all(dir); }
  fs::path dir = fs::temp_directory_path() / ("rubble_data_file_" + std::to_string(::getpid()));
};

TEST_F(DataFileRead, UnusableFilesSayWhatTheyAre) {
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  mkfifo((dir / "pipe").c_str(), 0600);
  fs::create_directories(dir / "folder.json");
  struct Case {
    fs::path file;
    const char* problem;
  } const cases[] = {
      {dir / "missing.json", "does not exist"},
      {dir / "folder.json", "is a directory, not a file"},
      {"/dev/null", "is not a regular file"},
      {dir / "pipe", "is not a regular file"},  // and is not waited on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // The text starts non-empty so that the check below proves a failed read clears it.
    std::string text = "left over", problem;
    EXPECT_FALSE(ReadDataFile(c.file, text, problem));
    EXPECT_EQ(problem, c.problem);
    EXPECT_TRUE(text.empty());
  }
}

TEST_F(DataFileRead, RegularFileIsReadWhole) {
  // 8 + 200000 + 1 bytes, ending in one that is not valid UTF-8, so neither size nor encoding may
  // alter the content.
  const std::string content = std::string("{\"a\":1}\n") + std::string(200000, ' ') + "\xff";
  std::ofstream(dir / "data.json", std::ios::binary) << content;
  std::string text, problem;
  ASSERT_TRUE(ReadDataFile(dir / "data.json", text, problem)) << problem;
  EXPECT_EQ(text, content);
}

}  // namespace
}  // namespace rubble
