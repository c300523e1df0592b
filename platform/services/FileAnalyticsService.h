#pragma once
/// Desktop analytics: every event is appended as one JSON object per line,
///   {"time":"2027-01-05T10:00:00","event":"play_level","params":{"count":5,"level_id":"Desert"}}
/// to a file (analytics.jsonl in the data folder). With an endpoint set, a worker thread POSTs the lines
/// that have not been sent yet, in batches, as application/x-ndjson; the byte offset that reached the
/// endpoint is kept in "<file>.sent", so unsent events wait on disk across runs (sent at least once).
/// A failing disk or endpoint is logged once; lines that cannot be written are held in memory (up to
/// 1000) and written when the disk takes them again. Report and Update never wait for the network.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/AnalyticsService.h"

namespace hurtle {

class Clock;

class FileAnalyticsService : public AnalyticsService {
 public:
  struct Settings {
    std::string file;
    /// http or https address; empty (the default) sends nothing.
    std::string endpoint;
    /// Lines per request; a full batch is sent at once, a partial one after `sendIntervalSeconds`.
    int batchSize = 50;
    double sendIntervalSeconds = 60;
  };
  /// `clock` stamps the events and must outlive the service.
  FileAnalyticsService(Settings settings, const Clock& clock);
  /// Stops the sender; a request in flight is cancelled and its lines stay unsent.
  ~FileAnalyticsService() override;
  FileAnalyticsService(const FileAnalyticsService&) = delete;
  FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

  void Report(std::string_view eventName, const AnalyticsParams& params = {}) override;
  void Update(double realSeconds) override;

  /// How many bytes of `file` have reached the endpoint.
  static std::uint64_t SentOffset(const std::string& file);
  /// Lines waiting in memory because the file did not take them.
  std::size_t heldLines() const { return held_.size(); }

 private:
  bool Append(const std::string& line);
  void WriteHeld();
  void SenderLoop();
  bool SendPending();

  Settings settings_;
  const Clock& clock_;
  int fd_ = -1;
  std::deque<std::string> held_;
  int sinceWake_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool wakeRequested_ = false;
  std::atomic<bool> stop_{false};
  std::thread sender_;
};

}  // namespace hurtle
