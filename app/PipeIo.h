#pragma once
/// Whole records over a pipe between two copies of this program (a forked push or worker and the
/// process it was copied from): writes and reads that go on after a signal or a short transfer.
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace hurtle::pipe_io {

/// False when the other end is gone before all `size` bytes were written.
inline bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

/// False when the pipe ends (or fails) before all `size` bytes were read.
inline bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace hurtle::pipe_io
