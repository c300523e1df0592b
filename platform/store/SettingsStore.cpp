#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/ranges.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace hurtle {

namespace {

SettingsStore* g_current = nullptr;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

enum class OpenResult { Ok, Damaged, Unusable };

struct Opened {
  OpenResult result = OpenResult::Unusable;
  sqlite3* db = nullptr;
  std::string reason;
};

bool IsDamageCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that returns one text column per row and collects the rows ("PRAGMA ...").
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checked before SQLite opens the file: on closing a connection to a file that is not a database,
// SQLite deletes the "-wal" file next to it, and that file must be moved aside with the rest.
bool HasDatabaseHeader(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return true;  // SQLite starts an empty file
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // unreadable: SQLite reports why
  char header[16] = {};
  std::size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return n == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

Opened TryOpen(const std::string& path) {
  Opened out;
  if (!HasDatabaseHeader(path)) {
    out.result = OpenResult::Damaged;
    out.reason = "file is not a database";
    return out;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string reason) {
    out.result = IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unusable;
    out.reason = std::move(reason);
    sqlite3_close(db);
    return out;
  };
  if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // The delivery run of notifications may hold the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);

  // Only reads until the file is known to be ours: a file that is moved aside must stay as it was found.
  auto damaged = [&](std::string reason) { return fail(SQLITE_CORRUPT, std::move(reason)); };
  std::vector<std::string> rows;
  if ((rc = QueryTexts(db, "PRAGMA integrity_check", rows)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (rows.empty() || rows.front() != "ok") {
    return damaged("integrity check: " + (rows.empty() ? std::string("no answer") : rows.front()));
  }
  rows.clear();
  if ((rc = QueryTexts(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", rows)) != SQLITE_OK) {
    return fail(rc, sqlite3_errmsg(db));
  }
  if (!rows.empty()) {
    // Some other program's database, or one with a "settings" table of another shape.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rows.size() != 1 || rows.front() != "settings" || rc != SQLITE_OK) {
      return damaged("not a settings database: it holds the tables " + fmt::format("{}", fmt::join(rows, ", ")));
    }
  }
  rows.clear();
  if ((rc = QueryTexts(db, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK ||
      (rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(rc, sqlite3_errmsg(db));
  }
  if (rows.empty() || rows.front() != "wal") {
    Log::Warning("settings: {} cannot use write-ahead logging (journal mode {}); writes stay durable but slower",
                 path, rows.empty() ? "unknown" : rows.front());
  }
  out.result = OpenResult::Ok;
  out.db = db;
  return out;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Moves the file and its WAL companions aside. The WAL must go with it: a stale WAL next to a fresh
// file would be replayed into it.
bool MoveAside(const std::string& path, std::string& movedTo) {
  std::error_code ec;
  std::string base = path + ".damaged-" + Timestamp();
  movedTo = base;
  for (int n = 1; fs::exists(movedTo, ec); ++n) movedTo = fmt::format("{}-{}", base, n);
  fs::rename(path, movedTo, ec);
  if (ec) {
    Log::Error("settings: cannot move the damaged file {} aside: {}", path, ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, movedTo + suffix, ec);
    if (ec) {
      Log::Error("settings: cannot move {}{} aside: {}", path, suffix, ec.message());
      return false;
    }
  }
  return true;
}

// Only a regular file (or a link to one) is ever opened: a FIFO at the path would block the game in
// open, and a device or folder is nothing SQLite could use.
bool RegularOrAbsent(const std::string& path, std::string& why) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode)) return true;
  why = "it is not a regular file";
  return false;
}

sqlite3* NewMemoryDb() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("settings: cannot create an in-memory database: {}", sqlite3_errstr(rc));
    std::abort();  // only when out of memory
  }
  return db;
}

// Copies every page of `from` into `to` through SQLite's backup API.
bool CopyDatabase(sqlite3* from, sqlite3* to, std::string& why) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) {
    why = sqlite3_errmsg(to);
    return false;
  }
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errstr(rc);
    return false;
  }
  return true;
}

// Reads the file as it stands, without writing anything next to it (no WAL, no shared memory file
// where that cannot be made), into `memory`. True when the file held our settings table.
bool ReadIntoOnce(const std::string& path, sqlite3* memory, std::string& why, bool immutable) {
  sqlite3* db = nullptr;
  // immutable: no lock, no shared memory file, and any WAL ignored.
  char* uri = sqlite3_mprintf("file:%s%s", path.c_str(), immutable ? "?immutable=1" : "");
  int rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_free(uri);
  bool ok = rc == SQLITE_OK;
  if (ok) {
    sqlite3_stmt* probe = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT 0", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!ok) why = sqlite3_errmsg(db);
  } else {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  ok = ok && CopyDatabase(db, memory, why);
  sqlite3_close(db);
  return ok;
}

bool ReadInto(const std::string& path, sqlite3* memory, std::string& why) {
  if (ReadIntoOnce(path, memory, why, false)) return true;
  // A WAL database needs its shared memory file even to be read, and a read-only folder or a full
  // disk cannot give it one. With no WAL left (the last run closed cleanly) the file alone is the
  // whole state, and it can be read as it stands.
  std::error_code ec;
  const std::string wal = path + "-wal";
  if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return false;
  return ReadIntoOnce(path, memory, why, true);
}

std::string LocalDateOf(const std::string& file) {
  struct stat st{};
  if (stat(file.c_str(), &st) != 0) return "an unknown date";
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return text;
}

// Puts the last good generation where the damaged file was (already moved aside); its date in `date`.
bool RestoreGeneration(const std::string& path, std::string& date) {
  const std::string backup = SettingsStore::BackupPath(path);
  std::error_code ec;
  if (!fs::is_regular_file(backup, ec)) return false;
  const std::string restoring = path + ".restoring";
  fs::copy_file(backup, restoring, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(restoring, path, ec);
  if (ec) {
    Log::Error("settings: cannot put the backup {} in place of {}: {}", backup, path, ec.message());
    fs::remove(restoring, ec);
    return false;
  }
  date = LocalDateOf(backup);
  return true;
}

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SettingsStore::SettingsStore(std::unique_ptr<sqlite3, DbCloser> db, std::string path)
    : db_(std::move(db)), path_(std::move(path)), persistent_(!path_.empty()) {}

SettingsStore::~SettingsStore() {
  if (g_current == this) g_current = nullptr;
  RetryPending();
  if (!pending_.empty()) {
    Log::Error("settings: {} changed values of this run never reached {}", pending_.size(), path_);
  } else {
    KeepGeneration();  // a clean close: this is the last good generation
  }
}

std::string SettingsStore::BackupPath(const std::string& path) { return path + ".backup"; }

void SettingsStore::KeepGeneration() {
  if (!persistent_ || detached_ || !pending_.empty()) return;
  // A name of this process's own: the notification delivery run may keep a generation at the same time.
  const std::string backup = BackupPath(path_), fresh = backup + ".new-" + std::to_string(getpid());
  sqlite3* dest = nullptr;
  std::string why;
  bool ok = sqlite3_open_v2(fresh.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (!ok) why = dest ? sqlite3_errmsg(dest) : "cannot open";
  // One fsync of the whole copy below instead of SQLite's several.
  ok = ok && sqlite3_exec(dest, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && CopyDatabase(db_.get(), dest, why);
  sqlite3_close(dest);
  if (ok) {
    const int fd = open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
    ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!ok) why = std::strerror(errno);
  }
  std::error_code ec;
  if (ok) {
    fs::rename(fresh, backup, ec);
    if (ec) {
      ok = false;
      why = ec.message();
    }
  }
  if (!ok) {
    fs::remove(fresh, ec);
    LogOnce("store.backupFailed." + path_, LogLevel::Warning,
            fmt::format("settings: cannot keep a backup of {} in {}: {}", path_, backup, why));
  }
}

bool SettingsStore::Reattach() {
  if (!detached_) return true;
  if (!mayReattach_ || !RegularOrAbsent(path_, detachedWhy_)) return false;
  std::error_code ec;
  // Started from nothing (the path held no file): progress that has appeared there since is not ours
  // to write over.
  if (startedEmpty_ && fs::exists(path_, ec) && fs::file_size(path_, ec) > 0) return false;
  Opened o = TryOpen(path_);
  if (o.result != OpenResult::Ok) return false;
  get_.reset();
  set_.reset();
  cas_.reset();
  delete_.reset();
  deleteAll_.reset();
  dump_.reset();
  db_.reset(o.db);
  detached_ = false;
  persistent_ = true;
  if (!Prepare()) {
    // Cannot happen with a file TryOpen accepted; stay on an empty memory store rather than crash.
    db_.reset(NewMemoryDb());
    Prepare();
    detached_ = true;
    persistent_ = false;
    mayReattach_ = false;
    return false;
  }
  Log::Info("settings: {} can be written again; the values held in memory go to it", path_);
  return true;
}

std::string SettingsStore::saveProblem() const {
  if (detached_) return detachedWhy_;
  if (!pending_.empty() && batchDepth_ == 0) return lastError_.empty() ? std::string("writing failed") : lastError_;
  return {};
}

std::string SettingsStore::notice() const {
  std::string out;
  if (!restoredFrom_.empty())
    out = "Your progress file was damaged: the progress saved on " + restoredFrom_ + " was restored.";
  if (const std::string problem = saveProblem(); !problem.empty()) {
    if (!out.empty()) out += '\n';
    out += "Progress is not being saved: " + problem + ".";
  }
  return out;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  std::string why, restoredFrom;
  std::string parent = fs::path(path).parent_path().string();
  if (!parent.empty() && !Paths::EnsureDir(parent)) {
    why = "its folder " + parent + " cannot be created";
  } else if (RegularOrAbsent(path, why)) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Opened o = TryOpen(path);
      if (o.result == OpenResult::Ok) {
        std::unique_ptr<SettingsStore> store(new SettingsStore(std::unique_ptr<sqlite3, DbCloser>(o.db), path));
        if (store->Prepare()) {
          store->restoredFrom_ = restoredFrom;
          store->KeepGeneration();
          return store;
        }
        why = "its statements cannot be prepared";
        break;
      }
      why = o.reason;
      if (o.result != OpenResult::Damaged || attempt == 2) break;
      std::string movedTo;
      if (!MoveAside(path, movedTo)) break;
      // The backup itself damaged (the second attempt): a fresh start.
      if (attempt == 0 && RestoreGeneration(path, restoredFrom)) {
        Log::Warning("settings: {} is damaged ({}); moved it to {} and restored the backup of {}", path, o.reason,
                     movedTo, restoredFrom);
        continue;
      }
      restoredFrom.clear();
      Log::Warning("settings: {} is damaged ({}); moved it to {} and starting from defaults", path, o.reason,
                   movedTo);
    }
  }
  // Not writable now: show what the file holds, hold this run's writes, and say so.
  sqlite3* memory = NewMemoryDb();
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  std::string readWhy;
  const bool regular = exists && fs::is_regular_file(path, ec);
  const bool read = regular && ReadInto(path, memory, readWhy);
  std::unique_ptr<SettingsStore> store(new SettingsStore(std::unique_ptr<sqlite3, DbCloser>(memory), path));
  store->persistent_ = false;
  store->detached_ = true;
  // A regular file that could not be read may hold progress this run never saw: never written over.
  store->mayReattach_ = read || !regular;
  store->startedEmpty_ = !read;
  store->detachedWhy_ = path + " cannot be written (" + why + ")";
  store->restoredFrom_ = restoredFrom;
  if (!store->Prepare()) std::abort();
  if (read) {
    Log::Error("settings: cannot write {} ({}); its progress is read, and this run's changes are held in memory "
               "until it can be written",
               path, why);
  } else {
    Log::Error("settings: cannot use {} ({}{}); this run keeps its settings in memory only", path, why,
               exists ? "; reading it failed too: " + readWhy : "");
  }
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore(std::unique_ptr<sqlite3, DbCloser>(NewMemoryDb()), {}));
  if (!store->Prepare()) std::abort();
  return store;
}

std::string SettingsStore::DefaultPath() { return Paths::DataDir() + "/settings.sqlite"; }

SettingsStore& SettingsStore::Current() {
  if (!g_current) {
    Log::Error("SettingsStore::Current() called before SetCurrent()");
    std::abort();
  }
  return *g_current;
}

void SettingsStore::SetCurrent(SettingsStore* store) { g_current = store; }

bool SettingsStore::Prepare() {
  auto prep = [&](Stmt& out, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      Log::Error("settings: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db_.get()));
      return false;
    }
    out.reset(s);
    return true;
  };
  return prep(get_, "SELECT value FROM settings WHERE key = ?1") &&
         prep(set_,
              "INSERT INTO settings (key, value) VALUES (?1, ?2) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
         prep(cas_, "UPDATE settings SET value = ?3 WHERE key = ?1 AND typeof(value) = 'text' AND value = ?2") &&
         prep(delete_, "DELETE FROM settings WHERE key = ?1") && prep(deleteAll_, "DELETE FROM settings") &&
         prep(dump_, "SELECT key, value FROM settings WHERE key >= ?1 ORDER BY key");
}

namespace {

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // An empty view may have no data pointer, and a null pointer would bind NULL instead of "".
  sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets the statement and drops its bindings whichever way the call leaves.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

SettingsStore::Entry ColumnEntry(sqlite3_stmt* s, int column, std::string key) {
  SettingsStore::Entry e;
  e.key = std::move(key);
  if (sqlite3_column_type(s, column) == SQLITE_INTEGER) {
    e.isInt = true;
    e.intValue = sqlite3_column_int64(s, column);
  } else {
    // Text; a REAL or BLOB written by another tool reads as its text form, never as an int.
    const unsigned char* t = sqlite3_column_text(s, column);
    e.stringValue.assign(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(s, column));
  }
  return e;
}

}  // namespace

std::optional<SettingsStore::Entry> SettingsStore::Read(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  sqlite3_stmt* s = get_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return ColumnEntry(s, 0, std::string(key));
  if (rc != SQLITE_DONE) {
    LogOnce("store.readFailed." + path_, LogLevel::Error,
            fmt::format("settings: reading from {} failed: {}", path_, sqlite3_errmsg(db_.get())));
  }
  return std::nullopt;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto e = Read(key);
  if (!e || !e->isInt) return defaultValue;
  if (e->intValue < std::numeric_limits<int>::min() || e->intValue > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(e->intValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto e = Read(key);
  if (!e || e->isInt) return std::string(defaultValue);
  return e->stringValue;
}

bool SettingsStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

void SettingsStore::SetInt(std::string_view key, int value) {
  Entry e{std::string(key), true, value, {}};
  Write(key, std::move(e));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Entry e{std::string(key), false, 0, std::string(value)};
  Write(key, std::move(e));
}

void SettingsStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

bool SettingsStore::Run(sqlite3_stmt* s, std::string_view what) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  lastError_ = sqlite3_errmsg(db_.get());
  LogOnce("store.writeFailed." + path_, LogLevel::Error,
          fmt::format("settings: {} in {} failed: {}; the game goes on and keeps such values in memory", what,
                      path_.empty() ? std::string(":memory:") : path_, sqlite3_errmsg(db_.get())));
  return false;
}

bool SettingsStore::WriteToFile(std::string_view key, const Pending& value) {
  if (!value) {
    ResetOnExit reset{delete_.get()};
    BindText(delete_.get(), 1, key);
    return Run(delete_.get(), "deleting a key");
  }
  sqlite3_stmt* s = set_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  if (value->isInt) {
    sqlite3_bind_int64(s, 2, value->intValue);
  } else {
    BindText(s, 2, value->stringValue);
  }
  return Run(s, "writing a value");
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }

SettingsStore::Batch::~Batch() {
  if (--store_.batchDepth_ > 0) return;
  store_.RetryPending();
  store_.lastWriteFailed_ = !store_.pending_.empty();
}

void SettingsStore::RetryPending() {
  if (pending_.empty() || batchDepth_ > 0 || !Reattach()) return;
  // The held writes land together or not at all. One by one (in key order) a later value could reach
  // the file while an earlier one still waits: a level marked bought before its price was paid.
  sqlite3* db = db_.get();
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  for (const auto& [key, value] : pending_) {
    if (!WriteToFile(key, value)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  pending_.clear();
}

void SettingsStore::Write(std::string_view key, Pending value) {
  if (batchDepth_ > 0) {
    // Held with the rest of the batch and committed with it.
    pending_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
  bool hadPending = !pending_.empty();
  RetryPending();
  // While earlier writes are still waiting, this one waits behind them so the file never holds a newer
  // value under an older one.
  if (pending_.empty() && !detached_ && WriteToFile(key, value)) {
    if (hadPending) Log::Info("settings: writes reach {} again", path_);
    lastWriteFailed_ = false;
    return;
  }
  pending_.insert_or_assign(std::string(key), std::move(value));
  lastWriteFailed_ = true;
}

bool SettingsStore::CompareAndSetString(std::string_view key, std::string_view expected, std::string_view value) {
  RetryPending();
  if (detached_) {
    auto e = Read(key);
    if (!e || e->isInt || e->stringValue != expected) return false;
    SetString(key, value);
    return true;
  }
  if (auto it = pending_.find(key); it != pending_.end()) {
    if (!it->second || it->second->isInt || it->second->stringValue != expected) return false;
    it->second->stringValue = std::string(value);
    return true;
  }
  sqlite3_stmt* s = cas_.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  BindText(s, 2, expected);
  BindText(s, 3, value);
  if (!Run(s, "updating a value")) {
    lastWriteFailed_ = true;
    return false;
  }
  lastWriteFailed_ = false;
  return sqlite3_changes(db_.get()) == 1;
}

void SettingsStore::DeleteAll() {
  if (batchDepth_ > 0 || (detached_ && !Reattach())) {
    for (auto& e : Dump()) pending_.insert_or_assign(e.key, std::nullopt);
    if (batchDepth_ == 0) lastWriteFailed_ = true;
    return;
  }
  pending_.clear();
  ResetOnExit reset{deleteAll_.get()};
  lastWriteFailed_ = !Run(deleteAll_.get(), "deleting all keys");
  if (lastWriteFailed_) {
    for (auto& e : Dump()) pending_.insert_or_assign(e.key, std::nullopt);
  }
}

std::vector<SettingsStore::Entry> SettingsStore::Dump(std::string_view prefix) const {
  std::map<std::string, Entry, std::less<>> all;
  {
    sqlite3_stmt* s = dump_.get();
    ResetOnExit reset{s};
    BindText(s, 1, prefix);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(s, 0);
      std::string key(k ? reinterpret_cast<const char*>(k) : "", sqlite3_column_bytes(s, 0));
      if (!key.starts_with(prefix)) break;  // keys are in byte order, so the prefix range is contiguous
      all.emplace(key, ColumnEntry(s, 1, key));
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      LogOnce("store.readFailed." + path_, LogLevel::Error,
              fmt::format("settings: reading from {} failed: {}", path_, sqlite3_errmsg(db_.get())));
    }
  }
  for (auto& [key, value] : pending_) {
    if (!key.starts_with(prefix)) continue;
    if (value) {
      all.insert_or_assign(key, *value);
    } else {
      all.erase(key);
    }
  }
  std::vector<Entry> out;
  out.reserve(all.size());
  for (auto& [key, e] : all) out.push_back(std::move(e));
  return out;
}

}  // namespace hurtle
