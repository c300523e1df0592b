#pragma once
/// One game per data folder. Two games on the same progress each keep the balance in memory and write
/// it whole, so one's coins overwrite the other's; the second start is refused instead. The lock is
/// an flock on "hurtle.lock" in the data folder (on the folder itself when no file can be made
/// there, a read-only folder), held until the process ends; the kernel drops it when the process
/// dies however it dies, so a killed game never leaves a stale lock.
#include <memory>
#include <string>

class InstanceLock {
 public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// The lock for `dataDir`, or null when another process holds it (`heldElsewhere`) or it cannot be
  /// taken at all (a folder that cannot be made); `error` then holds one line saying which.
  static std::unique_ptr<InstanceLock> Take(const std::string& dataDir, std::string& error,
                                            bool* heldElsewhere = nullptr);
  /// "Hurtle is already running on DIR (process N)": the line for a second start.
  static std::string AlreadyRunning(const std::string& dataDir, const std::string& holder);

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};
