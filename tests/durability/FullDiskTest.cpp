// The settings store on a disk that fills up while the game writes. Each write that cannot reach
// the file is held for the run and read back, the failure is logged once however many writes fail,
// the file keeps exactly what was committed before (a little room coming back must not let part of
// the held writes through: the file would hold a state the game never was in), and once space is
// freed the next write carries everything held to the file.
//
// Two full disks, each used in a child process of its own:
//   - a small tmpfs mounted in a private mount namespace (the kernel's own ENOSPC, shared memory
//     file included; nothing is left mounted when the child ends). Skipped, saying why, where the
//     machine allows no mount, not even in a user namespace.
//   - an SQLite file layer that refuses to grow any file while the disk is "full", answering
//     SQLITE_FULL as SQLite does for ENOSPC. It needs no privilege, so it always runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/durability/TempDir.h"

namespace fs = std::filesystem;
using hurtle::SettingsStore;

namespace {

// What a child says to the test, one line each: "FAIL ..." or "SKIP ...".
class Report {
 public:
  explicit Report(int fd) : fd_(fd) {}
  void Fail(const std::string& what) { Say("FAIL " + what); }
  void Skip(const std::string& why) { Say("SKIP " + why); }

 private:
  void Say(std::string line) {
    line += '\n';
    if (write(fd_, line.data(), line.size()) < 0) _exit(4);
  }
  int fd_;
};

// Runs `body` in a child process and turns its report into test results.
void InChild(const std::function<void(Report&)>& body) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Report report(fds[1]);
    body(report);
    _exit(0);
  }
  close(fds[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child ended " << (WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status)) : "with "
                                + std::to_string(WEXITSTATUS(status)))
      << "\n" << said;
  std::istringstream lines(said);
  std::string skip;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("FAIL ")) ADD_FAILURE() << line.substr(5);
    if (line.starts_with("SKIP ")) skip = line.substr(5);
  }
  if (!skip.empty()) GTEST_SKIP() << skip;
}

// Room left on a filled disk: a few writes still land, then one finds none.
constexpr long kRoomLeft = 48 * 1024;

// A disk the store's folder lives on, which the test can fill and free.
class Disk {
 public:
  virtual ~Disk() = default;
  /// Sets the disk up at `folder` (an empty folder); false with `why` when this machine cannot.
  virtual bool Prepare(const fs::path& folder, std::string& why) = 0;
  /// Leaves only about kRoomLeft bytes for files to grow by.
  virtual bool Fill(std::string& why) = 0;
  /// Some room comes back (another program removed a file), far less than the held writes need.
  virtual void GiveBack(long bytes) = 0;
  virtual void Free() = 0;
};

class Tmpfs : public Disk {
 public:
  bool Prepare(const fs::path& folder, std::string& why) override {
    // As root a mount namespace of our own is enough; otherwise a user namespace makes us root in it.
    if (unshare(CLONE_NEWNS) != 0) {
      const uid_t uid = getuid();
      const gid_t gid = getgid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace, not even in a user namespace: ") + std::strerror(errno);
        return false;
      }
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why = std::string("cannot make the mounts private: ") + std::strerror(errno);
      return false;
    }
    if (mount("hurtle-full", folder.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0) {
      why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return false;
    }
    filler_ = folder / "filler";
    return true;
  }
  bool Fill(std::string& why) override {
    const int fd = open(filler_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
      why = std::string("cannot create the filler: ") + std::strerror(errno);
      return false;
    }
    std::vector<char> block(64 * 1024, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2)
      while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    const int error = errno;
    if (error != ENOSPC) {
      close(fd);
      why = std::string("filling stopped with ") + std::strerror(error) + " rather than a full disk";
      return false;
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    const bool trimmed = size > kRoomLeft && ftruncate(fd, size - kRoomLeft) == 0;
    close(fd);
    if (!trimmed) why = "cannot give back room from the filler";
    return trimmed;
  }
  void GiveBack(long bytes) override {
    std::error_code ec;
    fs::resize_file(filler_, fs::file_size(filler_, ec) - static_cast<std::uintmax_t>(bytes), ec);
  }
  void Free() override { fs::remove(filler_); }

 private:
  fs::path filler_;
};

// An SQLite file layer over the default one: once filled, files may grow by kRoomLeft bytes in all,
// and a write or truncation that would grow one further fails with SQLITE_FULL, as the default layer
// answers for ENOSPC. Writes inside a file's present size still succeed, as on a real disk (a WAL
// reused from its start, or grown by a write that failed half-way, needs no new blocks).
class FullVfs : public Disk {
 public:
  bool Prepare(const fs::path&, std::string& why) override {
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) {
      why = "SQLite has no default file layer";
      return false;
    }
    vfs_ = *real_;
    vfs_.zName = "hurtle-full";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    if (sqlite3_vfs_register(&vfs_, /*makeDflt=*/1) != SQLITE_OK) {
      why = "cannot register the file layer";
      return false;
    }
    return true;
  }
  bool Fill(std::string&) override {
    full_ = true;
    room_ = kRoomLeft;
    return true;
  }
  void GiveBack(long bytes) override { room_ += bytes; }
  void Free() override { full_ = false; }

 private:
  // Our part of an open file; the default layer's part follows it in the same block. Each file keeps
  // the methods the default layer gave it (database files and journals get different ones).
  struct File {
    sqlite3_file base;
    FullVfs* owner;
    const sqlite3_io_methods* real;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullVfs*>(vfs->pAppData);
    File& f = Of(file);
    f.base.pMethods = nullptr;
    f.owner = self;
    f.inner()->pMethods = nullptr;
    const int rc = self->real_->xOpen(self->real_, name, f.inner(), flags, outFlags);
    f.real = f.inner()->pMethods;
    if (f.real) f.base.pMethods = &kMethods;
    return rc;
  }

  // How far the file may grow towards `end` bytes: to `end` when there is room (which it takes), else
  // as far as the room left goes (and none is left after).
  sqlite3_int64 Reach(File& w, sqlite3_int64 end) {
    sqlite3_int64 size = 0;
    if (!full_ || w.real->xFileSize(w.inner(), &size) != SQLITE_OK || end <= size) return end;
    const sqlite3_int64 reach = std::min(end, size + room_);
    room_ -= reach - size;
    return reach;
  }

#define HURTLE_FORWARD(member, params, args) \
  [] params {                               \
    File& w = Of(f);                        \
    return w.real->member args;             \
  }
  static constexpr sqlite3_io_methods kMethods = {
      3,
      HURTLE_FORWARD(xClose, (sqlite3_file * f), (w.inner())),
      HURTLE_FORWARD(xRead, (sqlite3_file * f, void* p, int n, sqlite3_int64 o), (w.inner(), p, n, o)),
      // A write that does not fit writes what fits, as a short write on a full disk does.
      [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        File& w = Of(f);
        const sqlite3_int64 reach = w.owner->Reach(w, o + n);
        if (reach == o + n) return w.real->xWrite(w.inner(), p, n, o);
        if (reach > o) w.real->xWrite(w.inner(), p, static_cast<int>(reach - o), o);
        return SQLITE_FULL;
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        File& w = Of(f);
        return w.owner->Reach(w, size) == size ? w.real->xTruncate(w.inner(), size) : SQLITE_FULL;
      },
      HURTLE_FORWARD(xSync, (sqlite3_file * f, int flags), (w.inner(), flags)),
      HURTLE_FORWARD(xFileSize, (sqlite3_file * f, sqlite3_int64 * size), (w.inner(), size)),
      HURTLE_FORWARD(xLock, (sqlite3_file * f, int l), (w.inner(), l)),
      HURTLE_FORWARD(xUnlock, (sqlite3_file * f, int l), (w.inner(), l)),
      HURTLE_FORWARD(xCheckReservedLock, (sqlite3_file * f, int* out), (w.inner(), out)),
      HURTLE_FORWARD(xFileControl, (sqlite3_file * f, int op, void* arg), (w.inner(), op, arg)),
      HURTLE_FORWARD(xSectorSize, (sqlite3_file * f), (w.inner())),
      HURTLE_FORWARD(xDeviceCharacteristics, (sqlite3_file * f), (w.inner())),
      HURTLE_FORWARD(xShmMap, (sqlite3_file * f, int page, int size, int extend, void volatile** out),
                     (w.inner(), page, size, extend, out)),
      HURTLE_FORWARD(xShmLock, (sqlite3_file * f, int offset, int n, int flags), (w.inner(), offset, n, flags)),
      HURTLE_FORWARD(xShmBarrier, (sqlite3_file * f), (w.inner())),
      HURTLE_FORWARD(xShmUnmap, (sqlite3_file * f, int del), (w.inner(), del)),
      HURTLE_FORWARD(xFetch, (sqlite3_file * f, sqlite3_int64 o, int n, void** out), (w.inner(), o, n, out)),
      HURTLE_FORWARD(xUnfetch, (sqlite3_file * f, sqlite3_int64 o, void* p), (w.inner(), o, p)),
  };
#undef HURTLE_FORWARD

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  bool full_ = false;
  sqlite3_int64 room_ = 0;
};

// The file as another program sees it: every entry, as text ("i:5" or "s:text").
std::map<std::string, std::string> FileEntries(const fs::path& file, std::string& integrity) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
  integrity = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                            : std::string("no answer: ") + sqlite3_errmsg(db);
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM settings", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
        std::string(sqlite3_column_type(s, 2) == SQLITE_INTEGER ? "i:" : "s:") +
        reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// What the game would read for each key ("i:5", "s:text", or "-" when absent).
std::string Reads(const SettingsStore& store, const std::string& key) {
  for (const auto& e : store.Dump(key))
    if (e.key == key) return e.isInt ? "i:" + std::to_string(e.intValue) : "s:" + e.stringValue;
  return "-";
}

// `folder` is an empty folder that the disk is set up at (the test removes it afterwards: in the
// child it may still be a mount point).
void FillUpAndRecover(Disk& disk, const fs::path& folder, Report& report) {
  fs::create_directories(folder);
  std::string why;
  if (!disk.Prepare(folder, why)) return report.Skip(why);
  const fs::path file = folder / "settings.sqlite";
  std::vector<std::string> logged;
  hurtle::Log::SetStderr(false);
  hurtle::Log::AddSink([&](hurtle::LogLevel, std::string_view text) { logged.emplace_back(text); });

  std::map<std::string, std::string> expected;  // what every write asked for, landed or held
  std::map<std::string, std::string> landed;    // what the file must hold
  auto store = SettingsStore::Open(file.string());
  if (!store->persistent()) return report.Fail("the store did not open its file");
  auto put = [&](const std::string& key, const std::string& value) {
    if (value == "-") store->DeleteKey(key);
    else if (value.starts_with("i:")) store->SetInt(key, std::stoi(value.substr(2)));
    else store->SetString(key, value.substr(2));
    if (value == "-") expected.erase(key);
    else expected[key] = value;
    if (!store->lastWriteFailed()) landed = expected;
    return !store->lastWriteFailed();
  };
  for (const auto& [key, value] : std::map<std::string, std::string>{{"PlayerCoins", "i:500"},
                                                                     {"Level1_sold", "i:1"},
                                                                     {"LastRewardDate", "s:2027-01-05T10:00:00"},
                                                                     {"RewardReminder", "s:Take your daily reward"}})
    if (!put(key, value)) return report.Fail("writing " + key + " failed before the disk was filled");

  if (!disk.Fill(why)) return report.Fail(why);
  // Pushes pay coins and keep their replays until one write finds no room.
  int failedAt = -1;
  for (int i = 0; i < 400 && failedAt < 0; ++i) {
    if (!put("PlayerCoins", "i:" + std::to_string(501 + i)) ||
        !put(fmt::format("Replay{}", i), "s:" + std::string(6000, static_cast<char>('a' + i % 26))))
      failedAt = i;
  }
  if (failedAt < 0) return report.Fail("no write failed on the full disk");
  if (failedAt == 0) report.Fail("not even one write landed in the room left on the disk");
  // The game goes on: a level bought, then (with a little room back, enough for one small write but
  // not for all that is held) a reward taken and a reminder cleared.
  const std::vector<std::pair<std::string, std::string>> purchase = {{"PlayerCoins", "i:300"}, {"Level2_sold", "i:1"}};
  const std::vector<std::pair<std::string, std::string>> afterwards = {
      {"LastRewardDate", "s:2027-01-06T10:00:00"}, {"RewardReminder", "-"}, {"Replay0", "-"}, {"PlayerCoins", "i:400"}};
  for (const auto& [key, value] : purchase)
    if (put(key, value)) report.Fail("writing " + key + " succeeded on the full disk");
  disk.GiveBack(6 * 1024);
  for (const auto& [key, value] : afterwards)
    if (put(key, value)) report.Fail("writing " + key + " succeeded on the nearly full disk");
  for (const auto& [key, value] : expected)
    if (Reads(*store, key) != value) report.Fail(key + " reads " + Reads(*store, key) + " in this run, not " + value);
  for (const char* gone : {"RewardReminder", "Replay0"})
    if (store->HasKey(gone)) report.Fail(std::string("the held deletion of ") + gone + " does not read back");

  int failureLines = 0;
  for (const auto& line : logged) {
    if (line.find("keeps such values in memory") == std::string::npos) continue;
    ++failureLines;
    if (line.find("disk is full") == std::string::npos) report.Fail("the writes failed for another reason: " + line);
  }
  if (failureLines != 1)
    report.Fail("the failed writes were logged " + std::to_string(failureLines) + " times, not once");

  // Nothing committed before is lost, and nothing held is in the file yet: the file is the store as
  // it stood after the last write that landed. A held value in the file while an earlier held write
  // is still missing is a state the game never was in (a level marked bought, its price not paid).
  std::string integrity;
  auto inFile = FileEntries(file, integrity);
  if (integrity != "ok") report.Fail("the full disk's file: integrity check " + integrity);
  for (const auto& [key, value] : landed) {
    auto it = inFile.find(key);
    if (it == inFile.end()) report.Fail(key + " = " + value.substr(0, 20) + " landed but is not in the file");
    else if (it->second != value)
      report.Fail(key + " is " + it->second.substr(0, 20) + " in the file, a value held for later, while " +
                  value.substr(0, 20) + " is the last that landed and earlier held writes are still missing");
  }
  for (const auto& [key, value] : inFile)
    if (!landed.count(key)) report.Fail(key + " is in the file but its write was held");

  disk.Free();
  if (!put("AllPushingAmount", "i:7")) report.Fail("a write failed after space was freed");
  store.reset();
  for (const auto& line : logged)
    if (line.find("never reached") != std::string::npos) report.Fail("values were lost at the end: " + line);
  inFile = FileEntries(file, integrity);
  if (integrity != "ok") report.Fail("after space was freed: integrity check " + integrity);
  if (inFile != expected) {
    for (const auto& [key, value] : expected) {
      auto it = inFile.find(key);
      if (it == inFile.end() || it->second != value)
        report.Fail(key + " is " + (it == inFile.end() ? "missing" : it->second) + " in the file, not " + value);
    }
    for (const auto& [key, value] : inFile)
      if (!expected.count(key)) report.Fail(key + " is in the file but was deleted");
  }
}

// Purchases on a disk that fills up, in a game that is killed at a random moment: while they are held
// in memory, while a little room comes back, and after the disk is freed. Each purchase is one batch
// (the level, its counters and its price). The file a kill leaves is sound and holds exactly the
// purchases up to the last one that landed, or one more batch (in flight at the kill) with every
// held one before it: never some of a purchase, never a purchase without its price, never a held one
// without the ones held before it.
void KillDuringHeldWrites(Disk& disk, const fs::path& folder, Report& report) {
  fs::create_directories(folder);
  std::string why;
  if (!disk.Prepare(folder, why)) return report.Skip(why);
  constexpr int kItems = 14, kStart = 100000, kTrials = 40;
  std::mt19937 random(20270105);
  int heldReports = 0, killedWhileHeld = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const fs::path file = folder / fmt::format("trial{}.sqlite", trial);
    int fds[2];
    if (pipe(fds) != 0) return report.Fail("pipe failed");
    const pid_t game = fork();
    if (game == 0) {
      close(fds[0]);
      hurtle::Log::SetStderr(false);
      auto store = SettingsStore::Open(file.string());
      store->SetInt("PlayerCoins", kStart);
      std::string fillWhy;
      if (store->lastWriteFailed() || !disk.Fill(fillWhy)) _exit(3);
      for (int i = 1; i <= kItems; ++i) {
        if (i == 5) disk.GiveBack(2 * 1024);  // far less than the held purchases need
        if (i == 10) disk.Free();
        {
          SettingsStore::Batch purchase(*store);
          store->SetInt("WasFirstBuy", 1);
          store->SetInt(fmt::format("Level{}_sold", i), 1);
          store->SetInt("BoughtLevelsAmount", store->GetInt("BoughtLevelsAmount") + 1);
          // Large values, so that the held purchases need more room than comes back.
          store->SetString(fmt::format("Receipt{}", i), std::string(3000, static_cast<char>('a' + i)));
          store->SetInt("PlayerCoins", store->GetInt("PlayerCoins") - 100 * i);
        }
        const char landed = store->lastWriteFailed() ? 'H' : 'L';
        if (write(fds[1], &landed, 1) != 1) _exit(4);
      }
      _exit(0);
    }
    close(fds[1]);
    const int killAfter = std::uniform_int_distribution<int>(0, kItems)(random);
    const int delayUs = std::uniform_int_distribution<int>(0, 300)(random);
    int reports = 0, lastLanded = 0;
    bool anyHeld = false;
    char c = 0;
    if (killAfter == 0) kill(game, SIGKILL);
    while (read(fds[0], &c, 1) == 1) {
      ++reports;
      if (c == 'L') lastLanded = reports;
      else anyHeld = true;
      if (reports == killAfter) {
        usleep(static_cast<useconds_t>(delayUs));
        kill(game, SIGKILL);
      }
    }
    close(fds[0]);
    int status = 0;
    waitpid(game, &status, 0);
    disk.Free();  // the filler the game made (a real disk), for the next trial
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      return report.Fail(fmt::format("trial {}: the game stopped with {} before the kill", trial, WEXITSTATUS(status)));
    heldReports += anyHeld;
    killedWhileHeld += WIFSIGNALED(status) && reports > lastLanded;

    if (!fs::exists(file)) continue;  // killed before the store made its file: nothing was written
    std::string integrity;
    const auto inFile = FileEntries(file, integrity);
    const std::string where = fmt::format("trial {} killed after {} purchases (+{} us), {} landed", trial, killAfter,
                                          delayUs, lastLanded);
    if (integrity != "ok") return report.Fail(where + ": integrity check " + integrity);
    int owned = 0;
    long paid = 0;
    for (int i = 1; i <= kItems; ++i) {
      const bool has = inFile.count(fmt::format("Level{}_sold", i)) > 0;
      if (has && owned != i - 1) return report.Fail(where + ": a later purchase is in the file without an earlier one");
      if (has) {
        ++owned;
        paid += 100 * i;
        if (!inFile.count(fmt::format("Receipt{}", i))) report.Fail(where + ": part of a purchase is missing");
      }
    }
    if (owned != lastLanded && owned != reports + 1)
      report.Fail(fmt::format("{}: {} purchases in the file, neither the {} that landed nor all {} of the one in flight",
                              where, owned, lastLanded, reports + 1));
    if (inFile.count("PlayerCoins") && inFile.at("PlayerCoins") != "i:" + std::to_string(kStart - paid))
      report.Fail(where + ": the balance " + inFile.at("PlayerCoins") + " does not pay for the " + std::to_string(owned) +
                  " levels owned");
    const std::string counter = inFile.count("BoughtLevelsAmount") ? inFile.at("BoughtLevelsAmount") : "i:0";
    if (counter != "i:" + std::to_string(owned)) report.Fail(where + ": the counter is " + counter);
    for (const char* suffix : {"", "-wal", "-shm", ".backup"}) fs::remove(file.string() + suffix);
  }
  if (killedWhileHeld == 0) report.Fail("no game was killed while purchases were held");
  std::printf("full disk: %d trials, %d with purchases held, %d killed while they were held\n", kTrials, heldReports,
              killedWhileHeld);
  std::fflush(stdout);
}

// A disk so full at the start that SQLite cannot even make the WAL's shared memory file: the game
// still shows the progress on it, says it is not being saved, and saves it once there is room.
TEST(StoreFullDiskTest, ATmpfsFullAtTheStartStillShowsTheProgress) {
  TempDir base("fullstart");
  InChild([&](Report& report) {
    Tmpfs disk;
    const fs::path folder = base.path() / "disk";
    fs::create_directories(folder);
    std::string why;
    if (!disk.Prepare(folder, why)) return report.Skip(why);
    hurtle::Log::SetStderr(false);
    const fs::path file = folder / "settings.sqlite";
    SettingsStore::Open(file.string())->SetInt("PlayerCoins", 900);
    if (!disk.Fill(why)) return report.Fail(why);
    // The last bytes too.
    const fs::path rest = folder / "rest";
    const int fd = open(rest.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (char c = 'r'; write(fd, &c, 1) == 1;) {
    }
    close(fd);
    {
      auto store = SettingsStore::Open(file.string());
      if (store->GetInt("PlayerCoins") != 900) report.Fail("the progress on a full disk reads as " +
                                                            std::to_string(store->GetInt("PlayerCoins")));
      if (store->notice().find("not being saved") == std::string::npos)
        report.Fail("no notice on a full disk: " + store->notice());
      store->SetInt("PlayerCoins", 950);
      if (!store->lastWriteFailed()) report.Fail("a write on a full disk was answered as saved");
      fs::remove(rest);
      disk.Free();
      store->SetInt("Level1_sold", 1);
      if (store->lastWriteFailed()) report.Fail("writes still fail once there is room");
      if (!store->notice().empty()) report.Fail("the notice stays once there is room: " + store->notice());
    }
    auto again = SettingsStore::Open(file.string());
    if (again->GetInt("PlayerCoins") != 950 || again->GetInt("Level1_sold") != 1)
      report.Fail("the held writes did not land: PlayerCoins " + std::to_string(again->GetInt("PlayerCoins")));
  });
}

TEST(StoreFullDiskTest, TmpfsThatFillsUp) {
  TempDir base("full");
  InChild([&](Report& report) {
    Tmpfs disk;
    FillUpAndRecover(disk, base.path() / "disk", report);
  });
}

TEST(StoreFullDiskTest, KilledDuringHeldPurchasesOnATmpfs) {
  TempDir base("fullkill");
  InChild([&](Report& report) {
    Tmpfs disk;
    KillDuringHeldWrites(disk, base.path() / "disk", report);
  });
}

TEST(StoreFullDiskTest, KilledDuringHeldPurchasesOnAFileLayerThatReportsAFullDisk) {
  TempDir base("fullkill");
  InChild([&](Report& report) {
    FullVfs disk;
    KillDuringHeldWrites(disk, base.path() / "disk", report);
  });
}

TEST(StoreFullDiskTest, FileLayerThatReportsAFullDisk) {
  TempDir base("full");
  InChild([&](Report& report) {
    FullVfs disk;
    FillUpAndRecover(disk, base.path() / "disk", report);
  });
}

}  // namespace
