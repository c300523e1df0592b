#pragma once
// A headless game scene with the real window layouts and a small made-up catalogue: 12 levels and
// 13 vehicles (vehicle 3 has two poses), an in-memory store and scripted outside services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"

class GameManager;
class LevelsMenu;
class BuyLevelsMenu;
class VehicleMenu;
class BuyVehicleMenu;
class PauseMenu;
class RateMenu;
class CheatMenu;
namespace hurtle {
class Button;
class SceneObject;
}  // namespace hurtle

class MenuFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// Builds the scene and runs one frame, as a start of the game does. The store carries over.
  void StartGame();
  /// Ends the running game and starts it again on the same store ("the next start").
  void Restart();
  void Frame(double realSeconds = 1.0 / 60.0);
  void Frames(int n, double realSeconds = 1.0 / 60.0);

  hurtle::SceneObject& Find(const std::string& path) const;
  /// Presses the button at `path` as a click would.
  void Press(const std::string& path) const;

  GameManager& gm() const;
  LevelsMenu& levels() const;
  BuyLevelsMenu& buyLevels() const;
  VehicleMenu& vehicles() const;
  BuyVehicleMenu& buyVehicles() const;
  PauseMenu& pause() const;
  RateMenu& rate() const;
  CheatMenu& cheat() const;

  /// Starts the game again with `coins` as the stored balance.
  void StartWithCoins(int coins);
  int Stored(const std::string& key) const { return store->GetInt(key); }
  bool Active(const std::string& path) const;

  /// Log lines (warnings and errors) since SetUp.
  std::vector<std::string> logLines;
  std::unique_ptr<hurtle::SettingsStore> store;
  std::unique_ptr<hurtle::Scene> scene;
  std::string assetsDir;

 private:
  int sink_ = -1;
};
