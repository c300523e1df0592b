#pragma once
/// Records the addresses it would open (tests, the driver, headless runs), refusing the same ones the
/// system browser refuses.
#include <string>
#include <vector>

#include "platform/services/Browser.h"

namespace hurtle {

class ScriptedBrowser : public Browser {
 public:
  /// Logs the address instead of opening it.
  bool Open(std::string_view address) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace hurtle
