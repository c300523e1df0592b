/*
 * Appends a copy of each event's name and parameters in call order, so they outlive the caller's
 * own.
 */
#pragma once
/// Records the reported events for tests and the driver.
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace hurtle {

class ScriptedAnalyticsService : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  void Report(std::string_view eventName, const AnalyticsParams& params = {}) override {
    events_.push_back({std::string(eventName), params});
  }
  // A reference to the live list: later reports appear in it and Clear empties it.
  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace hurtle
