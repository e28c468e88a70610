#include "fracture/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rubble::fracture {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = errno == ENOENT ? "no such file" : std::strerror(errno);
    return false;
  }
  // The size from seeking is only a hint (pipes and special files have none): read to the end.
  std::size_t have = 0;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(f.get());
    std::rewind(f.get());
    if (size > 0) {
      out.resize(static_cast<std::size_t>(size));
      have = std::fread(out.data(), 1, out.size(), f.get());
      out.resize(have);
    }
  }
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) out.append(buffer, got);
  if (std::ferror(f.get())) {
    error = "read error";
    return false;
  }
  return true;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  return written && std::fclose(f.release()) == 0;
}

}  // namespace rubble::fracture
