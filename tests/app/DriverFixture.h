#pragma once
// A driven game on a scratch data directory, level 0 chosen, commands run in this process.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/ScratchDir.h"

class DriverFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts (or starts again) the session; the data directory carries over.
  void Start(SessionOptions options = {});
  /// The answer to one command, read back from the JSON line the driver writes.
  nlohmann::json Run(const std::string& line);
  /// The same, failing the test unless the answer is ok.
  nlohmann::json Ok(const std::string& line);
  /// The error message of a command that must fail.
  std::string Error(const std::string& line);

  std::unique_ptr<ScratchDir> scratch;
  std::unique_ptr<DriverSession> session;
  std::unique_ptr<Driver> driver;
};
