#pragma once
/// What the outside services told the game, frame by frame, so that a recorded run can be played
/// back with the very same answers: the ad service's outcomes and whether it has started, the
/// network's reachability, the cloud start's result and the end of every HTTP request.
///
///   auto tape = std::make_shared<ServiceTape>();
///   Services::Install(ServiceTape::Record(tape, Services::Desktop(store, false)));  // recording
///   Services::Install(ServiceTape::Play(tape));                                      // playing back
///
/// Frames are counted by Services::Pump (one a frame); an outcome is played back in the pump it
/// was delivered in. What the game only tells the services (analytics, notifications, browser
/// addresses) is not on the tape: a playback sends nothing anywhere, its scripted forms keep it.
/// The clock and the window's focus are recorded with the input, not here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace hurtle {

struct TapeEntry {
  std::int64_t pump = 0;  ///< the Services::Pump it came in (0: before the first one)
  std::string service;    ///< "ads", "ads.initialized", "network", "cloud" or "http"
  std::string what;       ///< the outcome ("loaded", "done", ...) or "value" for a reading
  std::vector<std::string> args;

  bool operator==(const TapeEntry&) const = default;
};

class ServiceTape {
 public:
  ServiceTape() = default;
  explicit ServiceTape(std::vector<TapeEntry> entries);

  /// The services a game may hear from, as the file names them; anything else is refused.
  static bool KnownService(const std::string& service);

  /// Wraps `set`: the game talks to these services as before, and what they answer goes on `tape`.
  static ServiceSet Record(std::shared_ptr<ServiceTape> tape, ServiceSet set);
  /// Services that answer only from `tape` (nothing reaches the network or a real ad service).
  static ServiceSet Play(std::shared_ptr<ServiceTape> tape);

  const std::vector<TapeEntry>& entries() const { return entries_; }
  std::int64_t pump() const { return pump_; }
  /// Services::Pump, before the services update.
  void BeginPump() { ++pump_; }

  // For the recording and playing services.
  void Add(std::string service, std::string what, std::vector<std::string> args);
  /// A reading: goes on the tape only when it differs from the last one of its service.
  void Read(const std::string& service, const std::string& value);
  /// The next recorded outcome of `service` due by now, or null.
  const TapeEntry* NextDue(const std::string& service);
  /// The reading of `service` as of now; `fallback` before the first one.
  std::string Reading(const std::string& service, const std::string& fallback);

 private:
  std::vector<TapeEntry> entries_;
  std::int64_t pump_ = 0;
  std::map<std::string, std::string> lastRead_;
  std::map<std::string, std::vector<std::size_t>> byService_;  // playback: entry indexes per service
  std::map<std::string, std::size_t> cursor_;
};

/// A recording service, which hands the game's requests on to the service it wraps.
template <class S>
class TapeWrapper {
 public:
  virtual ~TapeWrapper() = default;
  virtual S& inner() = 0;
};

/// The service of type T behind `service`, looking through a recording wrapper; null when it is not a T.
template <class T, class S>
T* Underlying(S& service) {
  if (auto* t = dynamic_cast<T*>(&service)) return t;
  if (auto* w = dynamic_cast<TapeWrapper<S>*>(&service)) return dynamic_cast<T*>(&w->inner());
  return nullptr;
}

}  // namespace hurtle
