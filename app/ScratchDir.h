#pragma once
/// A fresh private directory under $TMPDIR (or /tmp) that is removed with everything in it when
/// the object goes away. Driven runs without --data-dir, replays and the simulator play in one, so
/// the player's progress is never touched.
#include <string>

class ScratchDir {
 public:
  /// Empty path() (and `error` set) when no directory could be made.
  explicit ScratchDir(std::string& error);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
