#pragma once
/// Opens addresses with xdg-open, started with posix_spawn and an argument vector (no shell ever sees
/// the address), its output sent to /dev/null. The finished helpers are reaped in Update.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/services/Browser.h"

namespace hurtle {

class SystemBrowser : public Browser {
 public:
  /// `program` is looked up in PATH; tests pass a stand-in.
  explicit SystemBrowser(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~SystemBrowser() override;

  bool Open(std::string_view address) override;
  void Update(double realSeconds) override;
  /// Helpers started and not yet reaped.
  std::size_t running() const { return children_.size(); }

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace hurtle
