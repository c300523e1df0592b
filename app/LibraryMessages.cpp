/*
 * Passes SDL's log messages to the program's own log: Route installs a callback that turns the SDL
 * priority into a log level and puts the SDL category as a word before the text.
 */
#include "app/LibraryMessages.h"

#include <SDL.h>

#include "platform/core/Log.h"

using namespace hurtle;

namespace {

const char* CategoryName(int category) {
  switch (category) {
    case SDL_LOG_CATEGORY_ERROR: return "error";
    case SDL_LOG_CATEGORY_ASSERT: return "assert";
    case SDL_LOG_CATEGORY_SYSTEM: return "system";
    case SDL_LOG_CATEGORY_AUDIO: return "audio";
    case SDL_LOG_CATEGORY_VIDEO: return "video";
    case SDL_LOG_CATEGORY_RENDER: return "render";
    case SDL_LOG_CATEGORY_INPUT: return "input";
    default: return "application";
  }
}

void SdlToLog(void*, int category, SDL_LogPriority priority, const char* message) {
  // SDL ranks critical above error, so the comparison takes both; info, debug and verbose messages
  // end up as Debug.
  const LogLevel level = priority >= SDL_LOG_PRIORITY_ERROR ? LogLevel::Error
                         : priority == SDL_LOG_PRIORITY_WARN ? LogLevel::Warning
                                                             : LogLevel::Debug;
  Log::Write(level, fmt::format("SDL {}: {}", CategoryName(category), message ? message : ""));
}

}  // namespace

void LibraryMessages::Route() { SDL_LogSetOutputFunction(&SdlToLog, nullptr); }
