#pragma once
// Small helpers shared by the service tests.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"

/// A fresh folder under /tmp, removed with the object.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/hurtle-services-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

/// Collects log lines (from any thread) while alive.
class LogCapture {
 public:
  LogCapture() {
    id_ = hurtle::Log::AddSink([this](hurtle::LogLevel, std::string_view text) {
      std::lock_guard lock(mutex_);
      text_ += std::string(text) + "\n";
    });
  }
  ~LogCapture() { hurtle::Log::RemoveSink(id_); }
  std::string text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  /// How many lines contain `part`.
  int Count(const std::string& part) const {
    std::string all = text();
    int n = 0;
    for (auto at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
    return n;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::string text_;
};

/// Calls `frame` every few milliseconds until `done` holds or `seconds` of real time pass.
inline bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame = {},
                     double seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (frame) frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

/// Sets an environment variable (or removes it, for nullptr) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_.c_str(), old_.c_str(), 1) : unsetenv(name_.c_str()); }

 private:
  std::string name_, old_;
  bool had_ = false;
};
