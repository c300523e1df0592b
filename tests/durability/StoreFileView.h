#pragma once
// The settings file as a killed game left it, read by plain SQLite from a copy (the file and its
// WAL), so the original stays exactly as it was for the next run to open.
#include <filesystem>
#include <string>

#include "tests/durability/StorePlan.h"

struct StoreFileView {
  std::string integrity;  // the first row of PRAGMA integrity_check, or what went wrong
  StorePlan::State entries;
};

/// Copies `file` (and its -wal) into `scratch`, emptied first, and reads the copy. A file that does
/// not exist reads as an intact empty store: the game was killed before it created one.
StoreFileView ReadStoreCopy(const std::filesystem::path& file, const std::filesystem::path& scratch);
