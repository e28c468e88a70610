/*
 * Loads a whole file either as a private read-only mapping or, where mapping fails, into a string,
 * and writes a whole buffer back out. A non-null mapped_ marks the mapping as the source and View
 * goes by it alone, so Open and move assignment call Release first to leave no old bytes behind.
 * The descriptor is closed once the bytes are in place, because a mapping outlives it.
 */
#include "fracture/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rubble::fracture {
namespace {

std::string Reason(int error) { return error == ENOENT ? "no such file" : std::strerror(error); }

}  // namespace

// Nulling the source's pointer keeps its destructor from unmapping pages that now belong to this
// object.
FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), size_(std::exchange(other.size_, 0)), copy_(std::move(other.copy_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Release();
    mapped_ = std::exchange(other.mapped_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
  }
  return *this;
}

FileBytes::~FileBytes() { Release(); }

void FileBytes::Release() {
  if (mapped_) munmap(mapped_, size_);
  mapped_ = nullptr;
  size_ = 0;
  copy_.clear();
}

bool FileBytes::Open(const std::string& path, std::string& error) {
  Release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;  // the parser reads every page: map them all at once
#endif
    void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, flags, fd, 0);
    if (p != MAP_FAILED) {
      mapped_ = p;
      size_ = static_cast<std::size_t>(st.st_size);
      ::close(fd);
      return true;
    }
  }
  // Not mappable (a pipe, an empty or special file): read it to the end.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      copy_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error = "read error: " + Reason(errno);
      ::close(fd);
      copy_.clear();
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may accept fewer bytes than asked, so the loop resumes at done; a call interrupted by a
  // signal is repeated and any other failure ends it.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close comes first in the condition so that it runs even after a short write, and its own
  // result counts because it can report a delayed write error.
  return (::close(fd) == 0) && done == bytes.size();
}

}  // namespace rubble::fracture
