/*
 * Checks which web addresses are accepted, how they are shortened for the log, and how they are
 * handed to an external program. SystemBrowserTest replaces that program with a shell script that
 * writes its arguments to a file, so a test sees exactly what the child process was given.
 * ScriptedBrowser starts nothing and records the accepted addresses.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/SystemBrowser.h"
#include "platform/services/WebAddress.h"

using namespace hurtle;

namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"https://store.example/app?id=1", true}, {"http://127.0.0.1:8080/", true}, {"HTTPS://Example.COM", true},
      {"http://[::1]:80/", true},               {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
      {"mailto:a@b.c", false},                   {"ftp://example.com/", false},     {"http://", false},
      {"https:///path", false},                  {"http://:80/", false},            {"http://[]/", false},
      {"https://exa mple.com", false},           {"https://example.com/\n", false}, {"-https://example.com", false},
      {"", false},                               {"//example.com", false},
      // A browser and curl read these as different hosts: refused.
      {"http://evil.example\\@good.example", false}, {"https://evil.example\\.good.example/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WebAddress::IsHttp(c.address), c.ok) << c.address;
  // The log form keeps scheme, host and port, and drops the user part, path and query.
  EXPECT_EQ(WebAddress::ForLog("https://user:pw@host.example:8443/p?token=1"), "\"https://host.example:8443\"");
  EXPECT_EQ(WebAddress::ForLog("file:///etc/passwd"), "\"file:...\"");
  EXPECT_EQ(WebAddress::ForLog("http://evil.example\\@good.example"), "\"http:... (unclear host)\"");
  // The # ends the host part, so what follows belongs to the fragment and the @ in it does not
  // introduce another host.
  EXPECT_EQ(WebAddress::ForLog("https://good.example#@evil.example"), "\"https://good.example\"");
}

// A stand-in for xdg-open that writes each argument it got on a line of its own.
class SystemBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out_ << "\n";
    chmod(script_.c_str(), 0755);
  }
  std::string Output() {
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempDir dir_;
  // Both paths are built from dir_, so they must be declared after it.
  std::string script_ = dir_ / "open";
  std::string out_ = dir_ / "args";
};

TEST_F(SystemBrowserTest, TheAddressArrivesAsOneArgumentNoShellInBetween) {
  SystemBrowser browser(script_);
  // Full of characters a shell would act on. If one took part, the address would be split or
  // expanded, or a file named pwned would appear.
  const std::string address = "https://example.com/?a=1;touch${IFS}pwned&b=$(id)`id`|x";
  ASSERT_TRUE(browser.Open(address));
  // Open returns while the program may still be running, so the output is read only once running()
  // has dropped to zero.
  ASSERT_TRUE(RunUntil([&] { return browser.running() == 0; }, [&] { browser.Update(0.016); }));
  EXPECT_EQ(Output(), address + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(SystemBrowserTest, AnythingButHttpIsRefusedWithOneLogLine) {
  LogCapture log;
  SystemBrowser browser(script_);
  EXPECT_FALSE(browser.Open("file:///etc/shadow"));
  // Repeating the refused address must not add a second log line.
  EXPECT_FALSE(browser.Open("file:///etc/shadow"));
  EXPECT_EQ(browser.running(), 0u);
  EXPECT_FALSE(std::filesystem::exists(out_));
  EXPECT_EQ(log.Count("refused to open \"file:...\""), 1) << log.text();

  // The address is acceptable here, so the failure comes from starting the program, and Open
  // already reports it.
  SystemBrowser missing(dir_ / "no-such-program");
  EXPECT_FALSE(missing.Open("https://example.com/"));
  EXPECT_EQ(log.Count("cannot start"), 1) << log.text();
}

TEST(ScriptedBrowser, RecordsWhatItWouldOpenAndRefusesTheRest) {
  ScriptedBrowser browser;
  EXPECT_TRUE(browser.Open("https://store.example/hurtle"));
  EXPECT_FALSE(browser.Open("market://details?id=hurtle"));
  EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://store.example/hurtle"});
}

}  // namespace
