/*
 * Copies the store file and its write-ahead log into a scratch folder, opens the copy with SQLite,
 * checks it and loads its settings rows into a map. SQLite failures are not thrown but land in the
 * integrity text, so a caller should compare that with "ok" before relying on the entries.
 */
#include "tests/durability/StoreFileView.h"

#include <sqlite3.h>

namespace fs = std::filesystem;
using hurtle::SettingsStore;

StoreFileView ReadStoreCopy(const fs::path& file, const fs::path& scratch) {
  StoreFileView view;
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path copy = scratch / file.filename();
  if (!fs::exists(file)) {
    view.integrity = "ok";  // killed before the store created it: nothing was written
    return view;
  }
  fs::copy_file(file, copy);
  // Committed writes may still be only in the log, and SQLite finds it by the database's name plus
  // "-wal", so the copy must keep that pairing.
  if (fs::exists(file.string() + "-wal")) fs::copy_file(file.string() + "-wal", copy.string() + "-wal");

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    view.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return view;
  }
  // True only if the statement ran to its end. Resetting rc after a row keeps the loop going; a
  // failed prepare skips it, and finalizing a null statement does nothing.
  auto each = [&](const char* sql, auto row) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
      row(s);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
  };
  auto text = [](sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s, col));
  };
  if (!each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (view.integrity.empty()) view.integrity = text(s, 0);
      }))
    view.integrity = std::string("integrity_check failed: ") + sqlite3_errmsg(db);
  bool hasTable = false;
  // A file without the table yet gives no entries and keeps its integrity result.
  each("SELECT 1 FROM sqlite_schema WHERE name = 'settings'", [&](sqlite3_stmt*) { hasTable = true; });
  if (hasTable && !each("SELECT key, value FROM settings", [&](sqlite3_stmt* s) {
        SettingsStore::Entry e;
        e.key = text(s, 0);
        e.isInt = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        if (e.isInt) e.intValue = sqlite3_column_int64(s, 1);
        else e.stringValue = text(s, 1);
        view.entries[e.key] = e;
      }))
    view.integrity = std::string("reading the settings failed: ") + sqlite3_errmsg(db);
  sqlite3_close(db);
  return view;
}

