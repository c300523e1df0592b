/*
 * Holds an exclusive flock through an open descriptor that Take hands to the returned object,
 * whose destructor closes it and so ends the lock. The process id in the file only feeds the
 * message of a later start.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Paths.h"

InstanceLock::~InstanceLock() { close(fd_); }

std::string InstanceLock::AlreadyRunning(const std::string& dataDir, const std::string& holder) {
  return "Hurtle is already running on " + dataDir + (holder.empty() ? "" : " (process " + holder + ")") +
         "; close it first";
}

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::string& dataDir, std::string& error,
                                                 bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  if (!hurtle::Paths::EnsureDir(dataDir)) {
    error = "cannot create the data folder " + dataDir;
    return nullptr;
  }
  const std::string file = dataDir + "/hurtle.lock";
  bool onFile = true;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A directory opened for reading can be flocked too. onFile then keeps the pid code below away
  // from a descriptor it cannot read or write as text.
  if (fd < 0) {
    onFile = false;
    fd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    error = "cannot open " + file + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because pread and close may overwrite errno.
    const int why = errno;
    std::string holder;
    if (onFile) {
      char text[32] = {};
      const ssize_t n = pread(fd, text, sizeof text - 1, 0);
      if (n > 0) holder.assign(text, static_cast<std::size_t>(n));
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    }
    close(fd);
    if (heldElsewhere) *heldElsewhere = why == EWOULDBLOCK;
    error = why == EWOULDBLOCK ? AlreadyRunning(dataDir, holder)
                               : "cannot lock " + file + ": " + std::strerror(why);
    return nullptr;
  }
  if (onFile) {
    // Who holds it, for the message of a second start; the lock itself is the flock, not this text.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first keeps an older, longer pid from showing through: "98" written over "12345"
    // would leave "45" on a second line.
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      // A full disk: the lock holds all the same.
    }
  }
  // The descriptor stays open from here on, since closing it would drop the lock.
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}
