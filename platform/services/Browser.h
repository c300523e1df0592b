#pragma once
/// Opening an address in the user's browser. Only http and https addresses are opened; anything else
/// is refused with a log line (once per address). Main thread.
#include <string_view>

namespace hurtle {

class Browser {
 public:
  virtual ~Browser() = default;
  /// True when the address was handed on.
  virtual bool Open(std::string_view address) = 0;
  /// Main thread, once a frame.
  virtual void Update(double /*realSeconds*/) {}

 protected:
  /// The shared refusal rule: false, with the log line, for an address that is not http or https.
  static bool Allowed(std::string_view address);
};

}  // namespace hurtle
