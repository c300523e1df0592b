/*
 * Sends each log line to stderr, an optional file and any registered sinks, all configured in one
 * shared state guarded by a mutex. Write filters and prints under the lock, then calls the sinks
 * after releasing it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace hurtle {

namespace {
struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool toStderr = true;
  LogLevel stderrMinLevel = LogLevel::Info;
  LogLevel minLevel = LogLevel::Debug;
  int nextSink = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
  std::set<std::string, std::less<>> onceKeys;
};
// Built on first use, so logging works even from the initialisers of other static objects.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (s.toStderr && level >= s.stderrMinLevel) fmt::print(stderr, "[{}] {}\n", LogLevelName(level), text);
    if (s.file) {
      std::time_t now = std::time(nullptr);
      std::tm tm{};
      localtime_r(&now, &tm);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
      fmt::print(s.file, "{} [{}] {}\n", stamp, LogLevelName(level), text);
      // Flushed after every line, so what was logged survives a crash of the process.
      std::fflush(s.file);
    }
    // Working from a copy lets a sink add or remove sinks. One removed by another thread at this
    // moment may still receive this line.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that they may log themselves.
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::OpenFile(const std::string& path) {
  std::error_code ec;
  // An error here is ignored because fopen then fails and reports it through the return value.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "a");
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The previous file is closed even when the new one could not be opened; file logging then
  // stops.
  if (s.file) std::fclose(s.file);
  s.file = f;
  return f != nullptr;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetStderrMinLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrMinLevel = level;
}

void Log::SetMinLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.minLevel = level;
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

bool LogOnce(std::string_view key, LogLevel level, std::string_view text) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    // The key is remembered even if Write then drops the line for its level. The lock must be
    // released before Write, which takes the same non-recursive mutex.
    if (!s.onceKeys.emplace(key).second) return false;
  }
  Log::Write(level, text);
  return true;
}

}  // namespace hurtle
