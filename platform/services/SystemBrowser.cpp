/*
 * Opens an address by starting a helper program, without waiting for it: Open keeps the process
 * id, and Update, run once a frame by Services::Pump, collects the helpers that have ended.
 */
#include "platform/services/SystemBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace hurtle {

SystemBrowser::~SystemBrowser() {
  // The helpers hand the address to the browser and leave; whatever is still running is not waited for.
  Update(0);
}

bool SystemBrowser::Open(std::string_view address) {
  if (!Allowed(address)) return false;
  std::string url(address);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The address is one argument and passes through no shell, so characters such as & have no
  // special meaning here.
  char* argv[] = {program_.data(), url.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    LogOnce("browser.spawn." + program_, LogLevel::Warning,
            fmt::format("browser: cannot start {}: {}; addresses are not opened", program_, std::strerror(rc)));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void SystemBrowser::Update(double) {
  // 0 means still running and keeps the entry; a pid or -1 drops it. Uncollected helpers would
  // remain as zombies.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace hurtle
