// The sound libraries' messages land in the log and not on the terminal: what is printed to
// stderr while a device opens, and what ALSA reports through its error handler.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundLibraryMessages.h"
#include "platform/core/Log.h"

using namespace hurtle;

namespace {

// Collects each log line with its level while a test runs. The sink captures this, so TearDown
// must remove it before the fixture goes away.
class SoundLibraryMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  }
  void TearDown() override { Log::RemoveSink(sink_); }
  bool Logged(LogLevel level, const std::string& part) const {
    for (const auto& [l, text] : lines)
      if (l == level && text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::pair<LogLevel, std::string>> lines;

 private:
  int sink_ = -1;
};

// Device and inode together identify the file behind descriptor 2, so equal pairs before and after
// mean stderr points to the same place again.
std::pair<dev_t, ino_t> StderrFile() {
  struct stat s {};
  fstat(STDERR_FILENO, &s);
  return {s.st_dev, s.st_ino};
}

TEST_F(SoundLibraryMessagesTest, WhatIsPrintedWhileOpeningBecomesDebugLinesAndStderrComesBack) {
  const auto before = StderrFile();
  bool ran = false;
  SoundLibraryMessages::WhileOpening([&] {
    ran = true;
    std::fprintf(stderr, "AL lib: (EE) open_device: no such device\n");
    // With no newline to mark its end, this text has to be logged when the capture finishes or it
    // would be lost.
    std::fputs("a second line without its end", stderr);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(StderrFile(), before);
  EXPECT_TRUE(Logged(LogLevel::Debug, "sound: AL lib: (EE) open_device: no such device"));
  EXPECT_TRUE(Logged(LogLevel::Debug, "sound: a second line without its end"));
}

TEST_F(SoundLibraryMessagesTest, AlsaErrorsGoToTheLog) {
  // Loaded at run time, so the test builds and is skipped cleanly where ALSA is not installed.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) GTEST_SKIP() << "no ALSA on this machine";
  // The handler has to be in place before the open below, which is what triggers the report.
  ASSERT_TRUE(SoundLibraryMessages::RouteAlsa());
  using PcmOpen = int (*)(void**, const char*, int, int);
  using PcmClose = int (*)(void*);
  auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  auto close = reinterpret_cast<PcmClose>(dlsym(alsa, "snd_pcm_close"));
  ASSERT_TRUE(open && close);
  const auto before = StderrFile();
  void* pcm = nullptr;
  // A device no configuration defines: ALSA reports it through the error handler.
  if (open(&pcm, "hurtle_test_no_such_device", 0, 0) == 0) close(pcm);
  // Unlike WhileOpening, this route catches messages without redirecting stderr, so the descriptor
  // stays the same throughout.
  EXPECT_EQ(StderrFile(), before);
  EXPECT_TRUE(Logged(LogLevel::Debug, "sound: ALSA ")) << (lines.empty() ? "nothing logged" : lines.back().second);
  EXPECT_TRUE(Logged(LogLevel::Debug, "hurtle_test_no_such_device"));
  dlclose(alsa);
}

}  // namespace
