// Where progress goes for each environment: XDG values only when absolute, HOME only when absolute,
// else the account's home from the password database, never a shared folder like /tmp.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Paths.h"

using hurtle::Paths;

namespace {

// Sets or clears a variable for the test's lifetime and puts the old value back.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Env() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PathsTest, TheFoldersFollowTheXdgRulesAndTheAccountsHome) {
  const std::string account = getpwuid(getuid())->pw_dir;
  struct Case {
    const char* home;
    const char* dataHome;
    std::string data;
  } cases[] = {
      {"/home/ann", nullptr, "/home/ann/.local/share/hurtle"},
      {"/home/ann", "/srv/data", "/srv/data/hurtle"},
      {"/home/ann", "relative/data", "/home/ann/.local/share/hurtle"},  // relative: ignored
      {"/home/ann", "", "/home/ann/.local/share/hurtle"},
      {nullptr, nullptr, account + "/.local/share/hurtle"},  // no HOME: the password database's
      {"", nullptr, account + "/.local/share/hurtle"},
      {"not/absolute", nullptr, account + "/.local/share/hurtle"},
      {nullptr, "/srv/data", "/srv/data/hurtle"},
  };
  Paths::SetDataRoot("");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") +
                 " XDG_DATA_HOME=" + (c.dataHome ? c.dataHome : "(unset)"));
    Env home("HOME", c.home), data("XDG_DATA_HOME", c.dataHome), state("XDG_STATE_HOME", "state-relative"),
        config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Paths::DataDir(), c.data);
    EXPECT_EQ(Paths::DataDir().rfind("/tmp", 0), std::string::npos);
    const std::string base = c.home && c.home[0] == '/' ? c.home : account;
    EXPECT_EQ(Paths::StateDir(), base + "/.local/state/hurtle");
    EXPECT_EQ(Paths::ConfigDir(), base + "/.config/hurtle");
    EXPECT_TRUE(Paths::HomeProblem().empty());
  }
  // --data-dir wins over all of them.
  Paths::SetDataRoot("/work/run");
  EXPECT_EQ(Paths::DataDir(), "/work/run/data");
  Paths::SetDataRoot("");
}

}  // namespace
