#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;
using hurtle::SettingsStore;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file without the store (to plant odd data or check the file from outside).
std::vector<std::string> RawQuery(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  auto collect = [](void* out, int n, char** values, char**) {
    for (int i = 0; i < n; ++i) static_cast<std::vector<std::string>*>(out)->push_back(values[i] ? values[i] : "NULL");
    return 0;
  };
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + (error ? error : "?"));
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return rows;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/hurtle-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "data" / "settings.sqlite";
    sink_ = hurtle::Log::AddSink([this](hurtle::LogLevel, std::string_view text) { logged_ += std::string(text) + "\n"; });
  }
  void TearDown() override {
    hurtle::Log::RemoveSink(sink_);
    fs::remove_all(dir_);
  }
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(file_.parent_path())) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_, file_;
  std::string logged_;
  int sink_ = 0;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
  const std::string tricky = "'); DROP TABLE settings; -- «Ежедневные нагарады»";
  {
    auto store = SettingsStore::Open(file_.string());
    ASSERT_TRUE(store->persistent());
    store->SetInt("PlayerCoins", 120);
    store->SetInt("PlayerCoins", -7);  // overwrite
    store->SetInt("Level12_sold", 1);
    store->SetString("LastRewardDate", "2027-01-05T10:00:00");
    store->SetString(tricky, tricky);
    store->SetInt("Doomed", 3);
    store->DeleteKey("Doomed");
    store->DeleteKey("NeverThere");
    EXPECT_FALSE(store->lastWriteFailed());
  }
  auto store = SettingsStore::Open(file_.string());
  EXPECT_EQ(store->GetInt("PlayerCoins"), -7);
  EXPECT_EQ(store->GetInt("Level12_sold"), 1);
  EXPECT_EQ(store->GetInt("Level1_sold"), 0);
  EXPECT_EQ(store->GetInt("Absent", 42), 42);
  EXPECT_EQ(store->GetString("LastRewardDate"), "2027-01-05T10:00:00");
  EXPECT_EQ(store->GetString(tricky), tricky);
  EXPECT_FALSE(store->HasKey("Doomed"));

  auto all = store->Dump();
  std::vector<std::string> keys;
  for (auto& e : all) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{tricky, "LastRewardDate", "Level12_sold", "PlayerCoins"}));
  auto levels = store->Dump("L");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].key, "LastRewardDate");
  EXPECT_FALSE(levels[0].isInt);
  EXPECT_EQ(levels[1].key, "Level12_sold");
  EXPECT_TRUE(levels[1].isInt);
  EXPECT_EQ(levels[1].intValue, 1);

  store->DeleteAll();
  EXPECT_TRUE(store->Dump().empty());
  EXPECT_EQ(RawQuery(file_, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(SettingsStoreTest, ReadsNeverConvertBetweenIntAndString) {
  {
    auto store = SettingsStore::Open(file_.string());
    store->SetString("text", "12");
    store->SetInt("number", 12);
  }
  // Values another tool may have left: an integer beyond int, a real, a blob.
  RawQuery(file_, "INSERT INTO settings VALUES ('huge', 1099511627776), ('real', 2.5), ('blob', x'4142')");
  auto store = SettingsStore::Open(file_.string());
  struct Case {
    const char* key;
    int intRead;
    std::string stringRead;
  } cases[] = {
      {"text", -1, "12"},
      {"number", 12, "-"},
      {"huge", -1, "-"},
      {"real", -1, "2.5"},
      {"blob", -1, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store->HasKey(c.key));
    EXPECT_EQ(store->GetInt(c.key, -1), c.intRead);
    EXPECT_EQ(store->GetString(c.key, "-"), c.stringRead);
  }
  store->SetInt("text", 5);  // a write of the other type replaces the value and its type
  EXPECT_EQ(store->GetInt("text"), 5);
  EXPECT_EQ(store->GetString("text", "-"), "-");
}

TEST_F(SettingsStoreTest, CompareAndSetClaimsARecordOnceAcrossConnections) {
  auto first = SettingsStore::Open(file_.string());
  auto second = SettingsStore::Open(file_.string());
  first->SetString("record", "due");
  EXPECT_FALSE(second->CompareAndSetString("record", "other", "taken"));
  EXPECT_TRUE(second->CompareAndSetString("record", "due", "taken"));
  EXPECT_FALSE(first->CompareAndSetString("record", "due", "taken"));
  EXPECT_EQ(first->GetString("record"), "taken");
  first->SetInt("number", 1);
  EXPECT_FALSE(first->CompareAndSetString("number", "1", "x"));
  EXPECT_FALSE(first->CompareAndSetString("absent", "", "x"));
  EXPECT_FALSE(first->HasKey("absent"));
}

// Each kind of damage: the file is moved aside untouched (with its WAL), and a fresh store starts.
TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
  } damages[] = {
      {"not a database",
       [](const fs::path& file) {
         WriteFile(file, std::string(4096, 'x') + "this is not a database");
         WriteFile(file.string() + "-wal", "stale log");
       }},
      {"damaged pages",
       [](const fs::path& file) {
         {
           auto store = SettingsStore::Open(file.string());
           for (int i = 0; i < 400; ++i) store->SetString(fmt::format("key{}", i), std::string(200, 'v'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 4096u * 6);
         for (std::size_t i = 4096 * 2; i < 4096 * 5; ++i) bytes[i] = static_cast<char>(i * 7);
         WriteFile(file, bytes);
       }},
      {"another program's database",
       [](const fs::path& file) { RawQuery(file, "CREATE TABLE settings (id INTEGER PRIMARY KEY, blob BLOB)"); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    d.make(file_);
    if (HasFailure()) return;
    fs::remove(SettingsStore::BackupPath(file_.string()));  // no generation to go back to: a fresh start
    const std::string original = ReadFile(file_);
    const bool hadWal = fs::exists(file_.string() + "-wal");
    logged_.clear();

    {
      auto store = SettingsStore::Open(file_.string());
      EXPECT_TRUE(store->persistent());
      EXPECT_TRUE(store->Dump().empty());
      store->SetInt("PlayerCoins", 5);
    }
    auto moved = MovedAside();
    ASSERT_GE(moved.size(), 1u);
    EXPECT_TRUE(ReadFile(moved.front()) == original) << "the moved file was changed";
    if (hadWal) {
      EXPECT_EQ(ReadFile(moved.front().string() + "-wal"), "stale log");
    }
    EXPECT_NE(logged_.find("damaged"), std::string::npos) << logged_;
    EXPECT_NE(logged_.find(moved.front().string()), std::string::npos) << logged_;
    EXPECT_EQ(SettingsStore::Open(file_.string())->GetInt("PlayerCoins"), 5);
  }
}

// Each clean start and close keeps the last good generation; a damaged file is replaced by it, the
// player is told its date, and a damaged backup too gives a fresh start.
TEST_F(SettingsStoreTest, ADamagedFileIsReplacedByTheLastGoodGeneration) {
  const std::string backup = SettingsStore::BackupPath(file_.string());
  {
    auto store = SettingsStore::Open(file_.string());
    store->SetInt("PlayerCoins", 700);
    store->SetInt("Level3_sold", 1);
  }
  ASSERT_TRUE(fs::is_regular_file(backup));
  EXPECT_EQ(RawQuery(backup, "SELECT value FROM settings WHERE key = 'PlayerCoins'"), std::vector<std::string>{"700"});
  {
    auto store = SettingsStore::Open(file_.string());
    EXPECT_TRUE(store->notice().empty()) << store->notice();
    store->SetInt("PlayerCoins", 650);  // after the backup of this start: lost with the damage below
  }
  // The close kept 650; damage the file and set the backup's date to a known moment.
  WriteFile(file_, std::string(8192, 'x'));
  RawQuery(backup, "UPDATE settings SET value = 640 WHERE key = 'PlayerCoins'");
  std::tm tm{};
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 5;
  tm.tm_hour = 10;
  tm.tm_min = 30;
  tm.tm_isdst = -1;
  fs::last_write_time(backup, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&tm))));
  {
    auto store = SettingsStore::Open(file_.string());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("PlayerCoins"), 640);
    EXPECT_EQ(store->GetInt("Level3_sold"), 1);
    EXPECT_EQ(store->restoredFrom(), "2027-01-05 10:30");
    EXPECT_NE(store->notice().find("restored"), std::string::npos) << store->notice();
    EXPECT_NE(store->notice().find("2027-01-05 10:30"), std::string::npos) << store->notice();
  }
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_EQ(SettingsStore::Open(file_.string())->GetInt("PlayerCoins"), 640);

  // Both damaged: each is moved aside and a fresh store starts, saying nothing was restored.
  WriteFile(file_, std::string(8192, 'y'));
  WriteFile(backup, std::string(8192, 'z'));
  auto store = SettingsStore::Open(file_.string());
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(store->Dump().empty());
  EXPECT_TRUE(store->restoredFrom().empty());
  EXPECT_EQ(MovedAside().size(), 3u);
}

// A file that cannot be written at the start still shows its progress; the player is told, writes
// are held and answered as failed, and they land once the file can be written again.
TEST_F(SettingsStoreTest, AReadOnlyFileIsReadAndItsHeldWritesLandLater) {
  {
    auto store = SettingsStore::Open(file_.string());
    store->SetInt("PlayerCoins", 900);
  }
  const fs::path folder = file_.parent_path();
  // Run as an ordinary account (root writes into read-only folders), in a child of its own.
  auto body = [&]() -> std::string {
    if (geteuid() == 0) {
      for (const fs::path& p : {dir_, folder, file_, fs::path(SettingsStore::BackupPath(file_.string()))})
        if (chown(p.c_str(), 65534, 65534) != 0) return "cannot give the folder away";
      if (setgid(65534) != 0 || setuid(65534) != 0) return "cannot become an ordinary account";
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file_, fs::perms::owner_read);
    auto store = SettingsStore::Open(file_.string());
    if (store->GetInt("PlayerCoins") != 900) return "the progress of a read-only file does not show";
    if (store->persistent()) return "a read-only file counts as persistent";
    if (store->notice().find("not being saved") == std::string::npos) return "no notice: " + store->notice();
    store->SetInt("PlayerCoins", 950);
    if (!store->lastWriteFailed()) return "a held write is answered as done";
    if (store->GetInt("PlayerCoins") != 950) return "a held write does not read back";
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    store->SetInt("Level1_sold", 1);
    if (store->lastWriteFailed()) return "writes fail once the file is writable";
    if (!store->notice().empty()) return "the notice stays: " + store->notice();
    return {};
  };
  EXPECT_EXIT(
      {
        const std::string failed = body();
        std::fprintf(stderr, "%s\n", failed.c_str());
        std::_Exit(failed.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(RawQuery(file_, "SELECT key, value FROM settings ORDER BY key"),
            (std::vector<std::string>{"Level1_sold", "1", "PlayerCoins", "950"}));
}

// Anything but a regular file at the path is never opened (a FIFO would block the game in open).
TEST_F(SettingsStoreTest, AFifoAtThePathIsNotOpened) {
  fs::create_directories(file_.parent_path());
  ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
  auto store = SettingsStore::Open(file_.string());
  EXPECT_FALSE(store->persistent());
  EXPECT_NE(store->notice().find("not a regular file"), std::string::npos) << store->notice();
  store->SetInt("PlayerCoins", 3);
  EXPECT_EQ(store->GetInt("PlayerCoins"), 3);
  EXPECT_TRUE(store->lastWriteFailed());
  EXPECT_TRUE(fs::is_fifo(file_));
}

TEST_F(SettingsStoreTest, UnusableFolderGivesAnInMemoryStoreAndALogLine) {
  WriteFile(dir_ / "data", "a file where the folder should be");
  auto store = SettingsStore::Open(file_.string());
  EXPECT_FALSE(store->persistent());
  store->SetInt("PlayerCoins", 9);
  EXPECT_EQ(store->GetInt("PlayerCoins"), 9);
  EXPECT_NE(logged_.find("in memory"), std::string::npos) << logged_;
  EXPECT_EQ(ReadFile(dir_ / "data"), "a file where the folder should be");
}

TEST_F(SettingsStoreTest, CurrentWithoutAStoreAborts) {
  SettingsStore::SetCurrent(nullptr);
  EXPECT_DEATH(SettingsStore::Current(), "before SetCurrent");
  auto store = SettingsStore::OpenInMemory();
  SettingsStore::SetCurrent(store.get());
  EXPECT_EQ(&SettingsStore::Current(), store.get());
  store.reset();  // the destructor forgets it
  EXPECT_DEATH(SettingsStore::Current(), "before SetCurrent");
}

// A child writes as fast as it can and reports each write that returned; it is killed mid-burst.
// Every reported write must be in the file afterwards, and the file must be sound.
TEST_F(SettingsStoreTest, EveryReturnedWriteSurvivesSigkill) {
  fs::create_directories(file_.parent_path());
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    auto store = SettingsStore::Open(file_.string());
    for (int i = 0; i < 1000000; ++i) {
      store->SetInt(fmt::format("burst{}", i), i);
      store->SetString("last", std::to_string(i));
      if (store->lastWriteFailed() || write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(2);  // never killed: the parent went away
  }
  close(pipeFds[1]);
  int acked = -1, value = 0;
  while (acked < 150 && read(pipeFds[0], &value, sizeof value) == sizeof value) acked = value;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) acked = value;  // reports sent before death
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_GE(acked, 150);

  EXPECT_EQ(RawQuery(file_, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  auto store = SettingsStore::Open(file_.string());
  int missing = 0;
  for (int i = 0; i <= acked; ++i) missing += store->GetInt(fmt::format("burst{}", i), -1) != i;
  EXPECT_EQ(missing, 0);
  // The write in flight at the kill may or may not have committed; nothing beyond it can exist.
  int last = std::stoi(store->GetString("last", "-1"));
  EXPECT_GE(last, acked);
  EXPECT_LE(last, acked + 1);
  EXPECT_FALSE(store->HasKey(fmt::format("burst{}", acked + 2)));
  EXPECT_TRUE(MovedAside().empty());
}

// File size limit in a child stands in for a full disk: writes fail, the run still reads back what it
// wrote, and once space returns the next write carries the held values to the file.
TEST_F(SettingsStoreTest, FullDiskKeepsValuesForTheRunAndWritesThemLater) {
  auto run = [this] {
    auto fail = [](const char* what) {
      std::fprintf(stderr, "check failed: %s\n", what);
      _exit(1);
    };
    signal(SIGXFSZ, SIG_IGN);
    auto store = SettingsStore::Open(file_.string());
    store->SetInt("before", 1);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit small = original;
    small.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    int failedAt = -1;
    for (int i = 0; i < 200 && failedAt < 0; ++i) {
      store->SetString(fmt::format("big{}", i), std::string(8000, 'a' + i % 26));
      if (store->lastWriteFailed()) failedAt = i;
    }
    if (failedAt < 0) fail("no write failed under the size limit");
    store->SetInt("during", 2);
    if (store->GetInt("during") != 2) fail("a held int reads back");
    if (store->GetString(fmt::format("big{}", failedAt)) != std::string(8000, 'a' + failedAt % 26)) {
      fail("a held string reads back");
    }
    store->DeleteKey("before");
    if (store->HasKey("before")) fail("a held deletion reads back");
    setrlimit(RLIMIT_FSIZE, &original);
    store->SetInt("after", 3);
    if (store->lastWriteFailed()) fail("writing after space returned");
    store.reset();
    auto reopened = SettingsStore::Open(file_.string());
    if (reopened->GetInt("during") != 2 || reopened->GetInt("after") != 3 || reopened->HasKey("before")) {
      fail("held values reached the file");
    }
    if (reopened->GetString(fmt::format("big{}", failedAt)).size() != 8000) fail("held string reached the file");
    std::fprintf(stderr, "%s", logged_.c_str());
    _exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "failed.*keeps such values in memory");
}

}  // namespace
