#pragma once
/// Start of the cloud services with an environment name. Completes asynchronously; the outcome reaches
/// the game through its callback on the main thread (in Services::Pump), never inside Start.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hurtle {

struct CloudResult {
  bool succeeded = false;
  /// Why it failed; empty on success.
  std::string error;
};

using CloudRequestId = std::uint64_t;

class CloudServices {
 public:
  using Done = std::function<void(const CloudResult&)>;
  virtual ~CloudServices() = default;
  /// Returns an id for Forget.
  virtual CloudRequestId Start(std::string_view environment, Done onDone) = 0;
  /// The callback of that start will not be called (its owner is going away).
  virtual void Forget(CloudRequestId id) = 0;
  /// Main thread, once a frame: delivers finished starts.
  virtual void Update(double /*realSeconds*/) {}
};

}  // namespace hurtle
