/*
 * Checks how the data folder is chosen from two environment values, passed in as arguments so that
 * the real environment is not touched.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>

namespace rubble {
namespace {

TEST(DataDir, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute first value wins; null, empty or relative falls back to home, and without either
  // the result is a relative folder.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/rubble"},
      {nullptr, "/home/p", "/home/p/.local/share/rubble"},
      {"", "/home/p", "/home/p/.local/share/rubble"},
      {"relative/ignored", "/home/p", "/home/p/.local/share/rubble"},
      {nullptr, nullptr, "rubble-data"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataDirFrom(c.xdg, c.home), std::filesystem::path(c.expected));
}

}  // namespace
}  // namespace rubble
