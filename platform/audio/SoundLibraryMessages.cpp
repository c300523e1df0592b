#include "platform/audio/SoundLibraryMessages.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace hurtle {

namespace {

// From <alsa/error.h>; declared here so that building needs no ALSA headers and a machine
// without ALSA still runs the game.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  std::string where = file ? file : "?";
  where += ":" + std::to_string(line);
  if (function) where += std::string(" ") + function;
  Log::Debug("sound: ALSA {}: {}{}", where, text, err ? fmt::format(" (error {})", err) : std::string());
}

bool InstallAlsaHandler() {
  // Kept loaded for the whole run: OpenAL's own dlopen of the library then finds this copy, with
  // the handler set.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return false;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  return set && set(&AlsaToLog) == 0;
}

}  // namespace

bool SoundLibraryMessages::RouteAlsa() {
  static const bool routed = InstallAlsaHandler();
  return routed;
}

void SoundLibraryMessages::WhileOpening(const std::function<void()>& open) {
  // A file, not a pipe: however much is printed, nothing waits for a reader.
  std::FILE* caught = std::tmpfile();
  const int saved = caught ? dup(STDERR_FILENO) : -1;
  std::fflush(stderr);
  if (saved < 0 || dup2(fileno(caught), STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (caught) std::fclose(caught);
    open();
    return;
  }
  open();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(caught);
  char line[1024];
  while (std::fgets(line, sizeof line, caught)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) Log::Debug("sound: {}", text);
  }
  std::fclose(caught);
}

}  // namespace hurtle
