/*
 * Runs driver commands against a game rooted in a temporary data directory and turns each one-line
 * answer into parsed JSON for the tests.
 */
#include "tests/app/DriverFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

void DriverFixture::SetUp() {
  std::string error;
  scratch = std::make_unique<ScratchDir>(error);
  ASSERT_FALSE(scratch->path().empty()) << error;
  // Redirected before Start, so the session comes up on the scratch folder.
  hurtle::Paths::SetDataRoot(scratch->path());
  hurtle::Log::SetStderr(false);
  Start();
}

void DriverFixture::TearDown() {
  driver.reset();
  session.reset();
  scratch.reset();
}

void DriverFixture::Start(SessionOptions options) {
  // The driver is built on *session, so it goes before the session it works on.
  driver.reset();
  session.reset();
  std::string error;
  session = DriverSession::Start(options, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Choose(0, -1, -1, false, error)) << error;
  driver = std::make_unique<Driver>(*session);
}

nlohmann::json DriverFixture::Run(const std::string& line) {
  const std::string answer = driver->Execute(line);
  EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line per answer: " << answer;
  // With exceptions off, malformed text parses to a discarded value, which is_object() rejects.
  auto j = nlohmann::json::parse(answer, nullptr, false);
  EXPECT_TRUE(j.is_object() && j.contains("ok")) << line << " -> " << answer;
  return j;
}

nlohmann::json DriverFixture::Ok(const std::string& line) {
  nlohmann::json j = Run(line);
  EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
  return j;
}

std::string DriverFixture::Error(const std::string& line) {
  nlohmann::json j = Run(line);
  // The default is the opposite of what is expected, so an answer without "ok" fails here too.
  EXPECT_EQ(j.value("ok", true), false) << line << " -> " << j.dump();
  return j.value("error", std::string());
}
