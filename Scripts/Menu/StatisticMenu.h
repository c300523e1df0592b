#pragma once
/// The end-of-push window: the records and the coin sum, the x2 offer, and the physics frozen
/// behind it while it is open. It also keeps the level's best pushes and marks the records beaten.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "Scripts/Menu/LevelRecords.h"

namespace hurtle {
class Animator;
class TextLabel;
class Image;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class FireButton;
class AnalyticsStats;

class StatisticMenu : public hurtle::Component {
 public:
  /// (agree, locationId): asks the rewarded-video wrapper to play a video.
  static hurtle::Callback<bool, std::string> OnAgreeToShowRewardedX2;
  /// The player asks to watch the push again. The window game listens (it keeps the recording);
  /// without a listener the Replay button is not shown.
  static hurtle::Callback<> OnWatchAgain;

  hurtle::Ref<hurtle::Animator> _animatorX2icon;
  hurtle::Ref<AnalyticsStats> _analyticsStats;
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<FireButton> _fireButton;
  hurtle::Ref<hurtle::SceneObject> _closeButton;
  hurtle::Ref<hurtle::SceneObject> _x2Button;
  hurtle::Ref<hurtle::TextLabel> StrongHitsAmount, BoneBreakingsAmount, TimeOnAir, FlipsAmount, VehicleBreakingsAmount, SumCoins;
  hurtle::Ref<hurtle::Image> _closeButtonImage;
  hurtle::Vec3 _closeButtonSavedPosition{};
  hurtle::Vec3 _closeButtonLeftPosition{};
  /// The marks beside the coin sum, the air time, the fractures and the flips that say the push
  /// beat the level's record (shown only then).
  hurtle::Ref<hurtle::SceneObject> _newRecordCoins, _newRecordAirTime, _newRecordFractures, _newRecordFlips;
  /// What the last push beat of its level's records.
  NewRecords lastNewRecords;
  hurtle::Ref<hurtle::SceneObject> _replayButton;

  void PrintRecords(int recordHitsAmount, int recordBoneBreakings, float recordTimeOnAir, int recordFlipsAmount,
                    int recordVehicleBreakings);
  void PrintCoins(int coinHitsAmount, int coinBoneBreakingsAmount, int coinTimeOnAir, int coinFlipsAmount,
                  int coinVehicleBreakings, int sumCoins);
  void OnCloseButton();
  /// The Replay button: asks to watch the push again (the window stays open behind it).
  void OnReplayButton();
  void OnRewardedAdsX2ButtonClick();
  void CheckRewardedAdsX2ButtonAvailability();
  void RearrangeButtons(bool showX2);
  void PulsateVideoImage();
  void AfterRewarded(const std::string& location);

  /// The air time as the window writes it: up to seven significant digits, no trailing zeros.
  static std::string FormatSeconds(float seconds);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::CallbackId _interstitialListener = 0, _rewardedListener = 0;
  PushFigures _push;  // the records of the push being shown, until its coins arrive
};
