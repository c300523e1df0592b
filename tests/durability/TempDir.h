#pragma once
// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the test.
#include <filesystem>
#include <string>

class TempDir {
 public:
  /// `tag` goes into the folder's name, to tell the tests' folders apart.
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
