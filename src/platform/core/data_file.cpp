/*
 * Reads a regular file whole through POSIX calls, giving either the full text or an empty one with
 * the problem named.
 */
#include "platform/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rubble {

bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& problem) {
  text.clear();
  // Opened without blocking, so that a named pipe is reported rather than waited on.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) {
      problem = "does not exist";
    } else if (errno == EISDIR) {
      problem = "is a directory, not a file";
    } else {
      problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    // Opening a directory for reading succeeds on POSIX systems, so it is usually recognised here
    // and not by the error from open.
    problem = "is a directory, not a file";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
    ok = false;
  } else if (static_cast<std::size_t>(st.st_size) > kMaxDataFileBytes) {
    problem = "is larger than 16 MiB";
    ok = false;
  }
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(n) > kMaxDataFileBytes) {
      // The size from fstat can be out of date if the file grows, so the limit is checked again
      // before each append. Exactly 16 MiB is still accepted.
      problem = "is larger than 16 MiB";
      ok = false;
    } else {
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  if (!ok) text.clear();
  return ok;
}

}  // namespace rubble
