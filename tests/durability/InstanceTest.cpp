// One game per data folder: while a game runs on a folder (here the driver, waiting for commands), a
// second game on it is refused with one line and a non-zero status, whichever way it is started; a
// run on a scratch folder of its own is not hindered; and once the first game ends, even by SIGKILL,
// the folder is free again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/durability/TempDir.h"

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the game with `args` and `input` on standard input; collects both outputs.
Result RunGame(const std::vector<std::string>& args, const std::string& input) {
  const std::string outFile = testing::TempDir() + "/instance-out", errFile = testing::TempDir() + "/instance-err";
  std::string command = HURTLE_BINARY;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >" + outFile + " 2>" + errFile;
  FILE* p = popen(command.c_str(), "w");
  if (!p) return {};
  std::fputs(input.c_str(), p);
  Result r;
  r.status = pclose(p);
  auto slurp = [](const std::string& f) {
    std::string s;
    if (FILE* in = std::fopen(f.c_str(), "r")) {
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) s.append(buf, n);
      std::fclose(in);
    }
    return s;
  };
  r.out = slurp(outFile);
  r.err = slurp(errFile);
  return r;
}

// The first game: a driver on `dir` that holds the folder until its standard input closes.
struct FirstGame {
  explicit FirstGame(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[0], STDIN_FILENO);
      close(fds[0]);
      close(fds[1]);
      freopen("/dev/null", "w", stdout);
      execl(HURTLE_BINARY, HURTLE_BINARY, "--drive", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[0]);
    input = fds[1];
    // Started once it answers: the store and the lock are taken before the first command runs.
    const std::string probe = dir + "/data/hurtle.lock";
    // Up to half a minute: a loaded machine (or a sanitizer build) starts slowly.
    for (int i = 0; i < 1200 && access(probe.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~FirstGame() { End(); }
  void End() {
    if (input >= 0) close(input);
    input = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    pid = -1;
  }
  void Kill() {
    if (pid > 0) kill(pid, SIGKILL);
    End();
  }
  pid_t pid = -1;
  int input = -1;
  int status = 0;
};

TEST(InstanceTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  TempDir base("instance");
  const std::string dir = base.path().string();
  FirstGame first(dir);
  ASSERT_GT(first.pid, 0);
  ASSERT_EQ(access((dir + "/data/hurtle.lock").c_str(), F_OK), 0) << "the first game never took its lock";

  for (const std::vector<std::string>& second :
       {std::vector<std::string>{"--headless", "--data-dir", dir, "--seed", "1"},
        std::vector<std::string>{"--drive", "--data-dir", dir}}) {
    SCOPED_TRACE(second[0]);
    const Result r = RunGame(second, "store set PlayerCoins int 5\n");
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) << r.status;
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out.find("PlayerCoins"), std::string::npos) << "the second game ran: " << r.out;
  }
  // A run on a scratch folder of its own is not the same folder.
  const Result scratch = RunGame({"--drive"}, "store set PlayerCoins int 5\n");
  EXPECT_EQ(scratch.status, 0) << scratch.err;

  first.Kill();
  const Result after = RunGame({"--drive", "--data-dir", dir}, "store set PlayerCoins int 7\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("\"value\":7"), std::string::npos) << after.out;
}

}  // namespace
