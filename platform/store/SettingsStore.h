#pragma once
/// The persistent key-value settings store: integers and strings under string keys, in one SQLite file.
///
/// Durability: every write is its own transaction, committed before the call returns, except inside a
/// Batch: the writes made while a Batch lives are committed together when the last one ends, so a change
/// of several keys (a purchase and its price) is found on the file whole or not at all. The database runs in
/// WAL mode with synchronous=FULL, so a returned write survives both a killed process (the WAL is in the OS
/// page cache) and a power loss (the WAL is fsynced at each commit). NORMAL would lose the last commits on a
/// power loss; the game writes rarely (a coin payment, a purchase), so the fsync per write is affordable.
///
/// Types: a key holds either an integer or a string; Set of the other type replaces it. Reads never convert:
/// GetInt of a key holding a string, GetString of a key holding an integer, and GetInt of an integer outside
/// int's range all return the default. HasKey is true for a key of either type.
///
/// Failures never stop the game, and the player is told of them (notice()). Only a regular file is opened
/// (a FIFO or a device at the path would block or mislead). A file that is not a database or fails its
/// integrity check is renamed to "<name>.damaged-<YYYYMMDD-HHMMSS>" (never deleted) with a log line, and
/// the last good generation takes its place: "<name>.backup", a copy made through SQLite's backup API at
/// each clean start and close. Without one a fresh file starts. A file that cannot be opened for writing
/// (permissions, a read-only folder, a disk too full for the WAL's shared-memory file) is read as it stands
/// when it can be, so the progress shows; this run's writes are then held in memory, and they land once the
/// file can be opened for writing again. A write that fails later (full disk, I/O error) is logged once,
/// kept in memory so that this run reads back what it wrote, and retried with every following write.
///
/// Keys and values are always bound as statement parameters. Owned and used by the main thread.
/// Keys beginning "services." belong to the platform's outside services; the game's keys never contain a dot.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hurtle {

class SettingsStore {
 public:
  /// Opens or creates the database file (and its folder); see the header comment for damaged files.
  /// Never returns null: falls back to an in-memory store when the file cannot be used.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  /// A store that lives only as long as the object (tests, the driver).
  static std::unique_ptr<SettingsStore> OpenInMemory();
  /// Paths::DataDir() + "/settings.sqlite".
  static std::string DefaultPath();
  /// Joins every write made while it lives into one transaction, committed when it ends (the outermost
  /// one, when batches nest). Reads inside see the batch's writes.
  class Batch {
   public:
    explicit Batch(SettingsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  /// The store the game uses, set by the app or a test. Aborts with a log line when none is set.
  static SettingsStore& Current();
  /// Does not take ownership; pass nullptr before destroying the current store.
  static void SetCurrent(SettingsStore* store);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// An absent key, or one that does not hold an int in int's range, reads as `defaultValue`.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  /// An absent key, or one that holds an integer, reads as `defaultValue`.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  /// Writes `value` only when the key holds exactly the string `expected`; true when it did. Lets two
  /// processes sharing the file (the game and a delivery run) claim a record exactly once.
  bool CompareAndSetString(std::string_view key, std::string_view expected, std::string_view value);
  bool HasKey(std::string_view key) const;
  /// Deleting an absent key does nothing.
  void DeleteKey(std::string_view key);
  void DeleteAll();

  struct Entry {
    std::string key;
    bool isInt = false;
    long long intValue = 0;
    std::string stringValue;
  };
  /// Every entry whose key begins with `prefix` (all with an empty prefix), sorted by key (byte order).
  std::vector<Entry> Dump(std::string_view prefix = {}) const;

  /// True when the most recent write did not reach the file (the value is kept in memory for this run).
  bool lastWriteFailed() const { return lastWriteFailed_; }
  /// False for OpenInMemory and for the in-memory fallback of a file that could not be used.
  bool persistent() const { return persistent_; }
  /// The file in use; empty when in memory.
  const std::string& path() const { return path_; }
  /// Empty while every write reaches the file; else why they do not (for the player's notice).
  std::string saveProblem() const;
  /// When the file was found damaged and the last good generation was put in its place: that
  /// generation's local date and time ("2027-01-05 10:00"); else empty.
  const std::string& restoredFrom() const { return restoredFrom_; }
  /// What the player should know about the progress file, one sentence a line; empty when all is well.
  std::string notice() const;
  /// "<path>.backup": the last good generation of the file at `path`.
  static std::string BackupPath(const std::string& path);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  /// A write that did not reach the file: the value, or nullopt for a deletion.
  using Pending = std::optional<Entry>;

  SettingsStore(std::unique_ptr<sqlite3, DbCloser> db, std::string path);
  /// Copies the file to its backup; only while every write has reached the file.
  void KeepGeneration();
  /// While detached: opens the file for writing if it can be now; true when attached.
  bool Reattach();
  bool Prepare();
  bool Run(sqlite3_stmt* s, std::string_view what);
  void Write(std::string_view key, Pending value);
  bool WriteToFile(std::string_view key, const Pending& value);
  void RetryPending();
  std::optional<Entry> Read(std::string_view key) const;

  std::unique_ptr<sqlite3, DbCloser> db_;
  std::string path_;
  bool persistent_ = false;
  bool lastWriteFailed_ = false;
  /// The file could not be opened for writing at the start: db_ is an in-memory copy of what it held
  /// (or empty) and every write is held until Reattach succeeds.
  bool detached_ = false;
  /// False when a regular file was there but could not be read: its progress is unknown, so held
  /// writes must never be laid over it (a balance counted from 0 would replace the real one).
  bool mayReattach_ = false;
  /// Detached with nothing read (no file, or something that is not one): a file that appears later
  /// is not written over either.
  bool startedEmpty_ = false;
  std::string detachedWhy_;
  std::string lastError_;
  std::string restoredFrom_;
  Stmt get_, set_, cas_, delete_, deleteAll_, dump_;
  std::map<std::string, Pending, std::less<>> pending_;
  int batchDepth_ = 0;
};

}  // namespace hurtle
