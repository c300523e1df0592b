#pragma once
/// The analytics service: named events with optional parameters. Reporting never blocks the frame and
/// never fails towards the game. Main thread.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace hurtle {

using AnalyticsValue = std::variant<std::string, int>;
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Report(std::string_view eventName, const AnalyticsParams& params = {}) = 0;
  /// Main thread, once a frame.
  virtual void Update(double /*realSeconds*/) {}
};

}  // namespace hurtle
