#pragma once
/// Developer log: lines with a level, to stderr and to a log file in the state directory.
/// Text is UTF-8 and passed through untouched (some lines are Russian). Never shown to the player.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace hurtle {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  /// Appends every following line to `path` (created with its folder). Returns false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  /// Lines below this level go nowhere. Default: Debug.
  static void SetMinLevel(LogLevel level);
  /// Whether lines go to stderr (default true).
  static void SetStderr(bool on);
  /// Lines below this level go to the file and the sinks but not to stderr. Default: Info, so that
  /// the libraries' chatter (logged as Debug) stays off the terminal.
  static void SetStderrMinLevel(LogLevel level);
  /// Extra receivers (the driver's "log" command, tests). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

/// Logs a message only the first time the given key is seen in this run ("logged once" failures).
bool LogOnce(std::string_view key, LogLevel level, std::string_view text);

}  // namespace hurtle
