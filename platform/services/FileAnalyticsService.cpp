/*
 * Appends events to a file on the caller's thread and sends them from a second thread that reads
 * them back from that file. Report writes a line, or holds it in memory when the disk refuses, and
 * wakes the sender after a full batch. SenderLoop otherwise wakes on a timer and lets SendPending
 * post everything past the stored offset. The threads share the file, wakeRequested_ under the
 * mutex, the atomic stop_, and settings_, which must not change once the sender runs. The
 * descriptor and the held lines belong to the caller's thread alone.
 */
#include "platform/services/FileAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/CurlTransfer.h"
#include "platform/services/WebAddress.h"

namespace hurtle {

namespace {

constexpr std::size_t kMaxHeldLines = 1000;

std::string SentMarker(const std::string& file) { return file + ".sent"; }

// Writes a temporary file and renames it over the marker, so a reader finds either the old offset
// or the new one, never half a number.
bool WriteOffset(const std::string& file, std::uint64_t offset) {
  std::string marker = SentMarker(file);
  std::string temp = marker + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << offset << '\n';
    // A failed write must show up before the rename, or a cut file would replace a good marker.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, marker, ec);
  return !ec;
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(Settings settings, const Clock& clock)
    : settings_(std::move(settings)), clock_(clock) {
  // With a batch size of 0 SendPending would read no lines and report success without sending.
  settings_.batchSize = std::max(1, settings_.batchSize);
  settings_.sendIntervalSeconds = std::max(0.01, settings_.sendIntervalSeconds);  // never a busy loop
  if (settings_.endpoint.empty()) return;
  if (!WebAddress::IsHttp(settings_.endpoint)) {
    LogOnce("analytics.endpoint." + settings_.endpoint, LogLevel::Warning,
            fmt::format("analytics: the endpoint {} is not an http or https address; events stay in {}",
                        WebAddress::ForLog(settings_.endpoint), settings_.file));
    settings_.endpoint.clear();
    return;
  }
  // Started last, because the sender reads settings_ without a lock.
  sender_ = std::thread([this] { SenderLoop(); });
}

FileAnalyticsService::~FileAnalyticsService() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the sender cannot miss it between testing its condition and
    // going to sleep. It is also the cancel flag of a running request.
    stop_ = true;
  }
  wake_.notify_all();
  if (sender_.joinable()) sender_.join();
  if (fd_ >= 0) close(fd_);
  if (!held_.empty()) {
    Log::Warning("analytics: {} events could not be written to {} and are lost", held_.size(), settings_.file);
  }
}

void FileAnalyticsService::Report(std::string_view eventName, const AnalyticsParams& params) {
  nlohmann::json p = nlohmann::json::object();
  for (const auto& kv : params) {
    std::visit([&](const auto& v) { p[kv.first] = v; }, kv.second);
  }
  nlohmann::json event = {{"time", clock_.Now().ToText()}, {"event", std::string(eventName)}, {"params", p}};
  // Text that is not UTF-8 must not stop the game: it is written with replacement characters.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Older lines go first. If any remain, the new one joins the queue without a write of its own,
  // so the file keeps the order of the events.
  WriteHeld();
  if (!held_.empty() || !Append(line)) {
    if (held_.size() >= kMaxHeldLines) {
      held_.pop_front();
      LogOnce("analytics.dropped." + settings_.file, LogLevel::Warning,
              fmt::format("analytics: more than {} events wait for {}; the oldest are dropped", kMaxHeldLines,
                          settings_.file));
    }
    held_.push_back(std::move(line));
    return;
  }
  if (!settings_.endpoint.empty() && ++sinceWake_ >= settings_.batchSize) {
    sinceWake_ = 0;
    {
      std::lock_guard lock(mutex_);
      // The flag outlasts the notification: if the sender is busy posting, it finds the flag set
      // before its next wait and does not sleep.
      wakeRequested_ = true;
    }
    wake_.notify_one();
  }
}

void FileAnalyticsService::Update(double) { WriteHeld(); }

void FileAnalyticsService::WriteHeld() {
  while (!held_.empty() && Append(held_.front())) held_.pop_front();
}

// One write per line, and a line that only partly fits is cut off again: the file holds whole lines.
bool FileAnalyticsService::Append(const std::string& line) {
  // Opened on first use and again after each failure, so writing resumes once the disk or folder
  // is usable.
  if (fd_ < 0) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(settings_.file).parent_path(), ec);
    fd_ = open(settings_.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  int error = 0;
  if (fd_ >= 0) {
    off_t before = lseek(fd_, 0, SEEK_END);
    ssize_t n = write(fd_, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) return true;
    // A short write sets no errno, so it is reported as a full disk.
    error = n < 0 ? errno : ENOSPC;
    // Without the cut, the next line would be glued to the fragment and both would be unreadable.
    if (n > 0 && before >= 0 && ftruncate(fd_, before) != 0) {
      Log::Warning("analytics: {} may end in a cut line", settings_.file);
    }
    close(fd_);
    fd_ = -1;
  } else {
    error = errno;
  }
  LogOnce("analytics.write." + settings_.file, LogLevel::Warning,
          fmt::format("analytics: cannot write {}: {}; events wait in memory", settings_.file, std::strerror(error)));
  return false;
}

std::uint64_t FileAnalyticsService::SentOffset(const std::string& file) {
  std::ifstream in(SentMarker(file));
  std::uint64_t offset = 0;
  in >> offset;
  // A missing or unreadable marker counts as 0, so the whole file is sent again.
  return in ? offset : 0;
}

void FileAnalyticsService::SenderLoop() {
  using Seconds = std::chrono::duration<double>;
  // Doubles after each failure: from 60 it goes to 120, 240, 480 and then 600. A success resets
  // it.
  double wait = settings_.sendIntervalSeconds;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, Seconds(wait), [this] { return stop_ || wakeRequested_; });
    if (stop_) break;
    wakeRequested_ = false;
    // Released during the transfer, since Report takes the same mutex and must not wait for the
    // network.
    lock.unlock();
    bool sent = SendPending();
    lock.lock();
    // An endpoint that fails is asked less and less often, up to every ten minutes.
    wait = sent ? settings_.sendIntervalSeconds : std::min(std::max(wait, 1.0) * 2, 600.0);
  }
}

// Returns false only when a request failed, which makes SenderLoop wait longer; having nothing to
// send, or being stopped, counts as success.
bool FileAnalyticsService::SendPending() {
  std::uint64_t offset = SentOffset(settings_.file);
  while (!stop_) {
    std::ifstream in(settings_.file, std::ios::binary);
    if (!in) return true;  // nothing written yet
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::uint64_t>(in.tellg());
    if (size < offset) offset = 0;  // the file was replaced: start again
    in.seekg(static_cast<std::streamoff>(offset));
    std::string body, line;
    int lines = 0;
    // getline sets eof when the last line has no newline yet, so a line still being written waits
    // for a later pass: "a\nb" yields only "a".
    while (lines < settings_.batchSize && std::getline(in, line) && !in.eof()) {  // complete lines only
      body += line;
      // Puts back the newline getline removed, so body.size() equals the bytes read: two lines of
      // 40 characters advance the offset by 82.
      body += '\n';
      ++lines;
    }
    if (lines == 0) return true;
    CurlTransfer::Request request;
    request.url = settings_.endpoint;
    request.postBody = body;
    request.contentType = "application/x-ndjson";
    request.cancel = &stop_;
    CurlTransfer::Result result = CurlTransfer::Perform(request);
    // Any status outside 200 to 299 leaves the offset alone, so the same lines are tried again.
    if (!result.answered || result.status < 200 || result.status >= 300) {
      if (!stop_) {
        LogOnce("analytics.send." + settings_.endpoint, LogLevel::Warning,
                fmt::format("analytics: sending events to {} failed ({}); they wait in {}",
                            WebAddress::ForLog(settings_.endpoint),
                            result.answered ? fmt::format("HTTP {}", result.status) : result.error, settings_.file));
      }
      return false;
    }
    offset += body.size();
    // If this fails, the loop still goes on from the offset in memory; only a later pass starts
    // from the old marker.
    if (!WriteOffset(settings_.file, offset)) {
      LogOnce("analytics.marker." + settings_.file, LogLevel::Warning,
              fmt::format("analytics: cannot record what was sent in {}; events may be sent twice",
                          SentMarker(settings_.file)));
    }
  }
  return true;
}

}  // namespace hurtle
