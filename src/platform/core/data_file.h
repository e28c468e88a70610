#pragma once
// Reading a designer data file whole. Every loader reports a file it cannot use in the same
// words, so a designer sees at once what is wrong: "does not exist", "is a directory, not a
// file", "is not a regular file", "is larger than 16 MiB", "cannot be read (<reason>)".
#include <filesystem>
#include <string>

namespace rubble {

/// Largest data file read (bytes).
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

/// Reads the file into text. On failure returns false and sets problem to one of the phrases
/// above (without the file name).
bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& problem);

}  // namespace rubble
