/*
 * Only addresses that pass Allowed are logged and recorded; the list keeps the full text, the log
 * the ForLog form.
 */
#include "platform/services/ScriptedBrowser.h"

#include "platform/core/Log.h"
#include "platform/services/WebAddress.h"

namespace hurtle {

bool ScriptedBrowser::Open(std::string_view address) {
  if (!Allowed(address)) return false;
  Log::Info("browser: would open {}", WebAddress::ForLog(address));
  opened_.emplace_back(address);
  return true;
}

}  // namespace hurtle
