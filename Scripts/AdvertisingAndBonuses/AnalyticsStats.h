#pragma once
/// Turns what the player does into analytics events: launches and push results, purchases, the
/// windows opened, the offers taken or declined, completed advertisements, daily rewards and the
/// rating window. Event names and parameter keys are what the people reading the reports expect;
/// integers go out as integers, everything else as text.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class AnalyticsStats : public hurtle::Component {
 public:
  hurtle::Ref<GameManager> _gameManager;  // designer
  /// The analytics names of the levels and vehicles in catalogue order, rebuilt when enabled.
  std::vector<std::string> _levelNames;
  std::vector<std::string> _vehicleNames;

  void ReportPushing(bool fireButtonReleased, float fillAmount);
  void ReportLevelBuy(int levelIndex);
  void ReportVehicleBuy(int vehicleIndex);
  void ReportAgreeToShowRewarded(bool agreeToShow, const std::string& locationId);
  void ReportInterstitialShown();
  void ReportRewardedShown(const std::string& locationId);
  void OpenPauseMenu();
  void OpenLevelsMenu();
  void OpenVehiclesMenu();
  void ClickPose(const std::string& arrow);
  void ReportTakeDailyRewardPressed(int day);
  void ReportRaitingStarsPressed(int starNumber);
  void ReportGiveFeedbackPressed();
  void ReportSequencedRewardedOnYesPressed(int offerAmount);
  void ReportSequencedRewardedOnBackPressed();
  /// The coins of one push, category by category, as the statistic window receives them.
  void SendCoinStatistic(int coinStrongHitsAmount, int coinBoneBreakingsAmount, int coinAirTime, int coinFlipsAmount,
                         int coinVehicleBreakings, int sumCoins);
  /// For the connection window; nothing raises it yet.
  void ReportOnInternetProblems(bool isConnection);

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class... A, class F>
  void Listen(hurtle::Callback<A...>& event, F handler);
  template <class T, class... A, class F>
  void Listen(const hurtle::Ref<T>& owner, hurtle::Callback<A...> T::*event, F handler);
  void RebuildNames();
  std::string LevelName(int index) const;
  std::string VehicleName(int index) const;
  /// Removes each listener added when enabled; owners that are gone are skipped.
  std::vector<std::function<void()>> _unsubscribe;
};
