#pragma once
// Whole-file reads and writes without copies through streams: the mesh readers parse straight
// from the file's pages and the writers build their text or binary in memory and write it in one
// call, so that disk speed is the limit.
#include <cstddef>
#include <string>
#include <string_view>

namespace rubble::fracture {

/// A file's whole contents, mapped read-only (or read into memory where it cannot be mapped).
/// Move-only; the bytes live as long as the object.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  /// Opens path; false with the reason in error ("no such file", ...).
  bool Open(const std::string& path, std::string& error);
  std::string_view View() const { return mapped_ ? std::string_view(static_cast<const char*>(mapped_), size_) : std::string_view(copy_); }

 private:
  void Release();
  void* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;
};

/// Replaces the file with bytes; false when it cannot be created or fully written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace rubble::fracture
