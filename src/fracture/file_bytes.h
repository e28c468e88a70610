#pragma once
// Whole-file reads and writes in one system call each: the mesh readers parse from memory and
// the writers build their text or binary in memory, so disk speed is the limit.
#include <string>
#include <string_view>

namespace rubble::fracture {

/// Reads the whole file into out; false with the reason in error ("no such file", ...).
bool ReadFileBytes(const std::string& path, std::string& out, std::string& error);

/// Replaces the file with bytes; false when it cannot be created or fully written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace rubble::fracture
