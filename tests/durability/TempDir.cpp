/*
 * Creates a uniquely named folder and deletes it on destruction.
 */
#include "tests/durability/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

TempDir::TempDir(const std::string& tag) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/hurtle-" + tag + "-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = name.data();
}

TempDir::~TempDir() {
  // With an error code, a failed removal doesn't throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
