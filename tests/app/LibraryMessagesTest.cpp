// SDL's messages go to the log: warnings and errors keep their level, the rest become Debug lines
// that stay off the terminal.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/LibraryMessages.h"
#include "platform/core/Log.h"

using namespace hurtle;

namespace {

TEST(LibraryMessagesTest, SdlMessagesArriveInTheLogAtTheirLevel) {
  std::vector<std::pair<LogLevel, std::string>> lines;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  LibraryMessages::Route();
  SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
  SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "no %s", "vsync");
  SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "device %d gone", 2);
  SDL_LogInfo(SDL_LOG_CATEGORY_INPUT, "controller mapping added");
  SDL_LogResetPriorities();
  Log::RemoveSink(sink);
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Warning, "SDL video: no vsync"},
      {LogLevel::Error, "SDL audio: device 2 gone"},
      {LogLevel::Debug, "SDL input: controller mapping added"},
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
