/*
 * Passes what WebAddress::IsHttp accepts and logs the rest, with the address in the LogOnce key so
 * that each refused one gets its own line.
 */
#include "platform/services/Browser.h"

#include "platform/core/Log.h"
#include "platform/services/WebAddress.h"

namespace hurtle {

bool Browser::Allowed(std::string_view address) {
  if (WebAddress::IsHttp(address)) return true;
  LogOnce(fmt::format("browser.refused.{}", address), LogLevel::Warning,
          fmt::format("browser: refused to open {}: only http and https addresses are opened",
                      WebAddress::ForLog(address)));
  return false;
}

}  // namespace hurtle
