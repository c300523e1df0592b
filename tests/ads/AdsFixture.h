#pragma once
// The real game scene, headless, with scripted outside services (ads, analytics, notifications,
// clock, HTTP) that the tests script before the scene is built and read afterwards. Log lines are
// collected; the store is in memory unless a test asks for a data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameHost.h"

class GameManager;
class StatisticMenu;
namespace hurtle {
class ManualClock;
class SceneObject;
class ScriptedAdService;
class ScriptedAnalyticsService;
class ScriptedNotificationService;
class SettingsStore;
}  // namespace hurtle

class AdsFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr const char* kRewardedUnit = "Rewarded_Android";
  static constexpr const char* kInterstitialUnit = "Interstitial_Android";

 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts the game; `beforeScene` runs once the store and the scripted services exist and before
  /// the scene is built (script the ads, set the clock, store progress there). A non-empty
  /// `dataRoot` keeps the store in a file there, so that a later start sees it.
  void StartGame(std::function<void()> beforeScene = {}, const std::string& dataRoot = {});
  /// Starts the game and runs its first frames: the ad service is up and both ads are loaded.
  void StartAndSettle(std::function<void()> beforeScene = {});

  void Frame(double realSeconds = kFrame);
  void Frames(int n, double realSeconds = kFrame);

  /// Places vehicle 0 on level 0 and plays one push until the statistic window is open; returns
  /// the push's coin sum.
  int PlayOnePush();
  /// Closes the statistic window as its close button does.
  void CloseStatistic();

  GameManager& gm() const;
  StatisticMenu& statistic() const;
  hurtle::SettingsStore& store() const;
  hurtle::SceneObject& Find(const std::string& path) const;
  bool Active(const std::string& path) const;
  /// Presses the button at `path` as a click does.
  void Press(const std::string& path) const;

  static hurtle::ScriptedAdService& ads();
  static hurtle::ScriptedAnalyticsService& analytics();
  static hurtle::ScriptedNotificationService& notifications();
  static hurtle::ManualClock& clock();

  /// How many of the ad service's calls were `what` ("initialize", "load", "show") for `id`.
  static int Calls(const std::string& what, const std::string& id);
  /// Log lines containing `text`.
  int Logged(std::string_view text) const;
  /// Names of the analytics events reported so far, in order.
  static std::vector<std::string> EventNames();

  std::unique_ptr<GameHost> host;
  std::vector<std::string> logLines;

 private:
  int sink_ = -1;
};
