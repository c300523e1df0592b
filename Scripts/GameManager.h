#pragma once
/// The one central component of the game scene: the level and vehicle catalogues, placing levels
/// and subjects, the control schemes, the push flags, coins, records, air time and slow motion.
/// Every other component reaches it through GameManager::instance.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/ActiveControl.h"
#include "platform/core/Callback.h"
#include "platform/core/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace hurtle {
class Template;
class TypeRegistry;
class FollowCamera;
class HingeJoint;
class RigidBody;
}  // namespace hurtle

class SubjectPusher;
class RagdollJointBlocker;
class TopControls;
class BottomControls;
class FireButton;
class AudioManager;
class AdsManager;
class CountdownShow;
class DailyRewardMenu;
class DailyRewardSystem;
class RateMenu;
class SequencedRewarded;

class GameManager : public hurtle::Component {
 public:
  using TemplatePtr = std::shared_ptr<const hurtle::Template>;

  static hurtle::Ref<GameManager> instance;
  /// Time scale while a subject waits for its launch; also the fire button's charge-speed divisor.
  static constexpr float NormalTime = 1.5f;

  // --- catalogues and current choice
  std::vector<TemplatePtr> allLevelList;
  int _levelsAmount = 0;
  std::vector<std::vector<TemplatePtr>> allPosesList;
  int _subjectsAmount = 0;
  hurtle::Ref<hurtle::SceneObject> currentLevel;
  int currentLevelIndex = 0;
  int currentVehicleIndex = 0;
  std::vector<TemplatePtr> currentListOfPoses;
  int currentPoseIndex = 0;
  TemplatePtr selectedSubject;
  hurtle::Ref<hurtle::SceneObject> subject;

  int LevelsAmount() const { return _levelsAmount; }
  int SubjectsAmount() const { return _subjectsAmount; }

  // --- bindings to the placed subject
  hurtle::Ref<SubjectPusher> subjectPusher;
  bool hasSubjectVehicle = false;
  hurtle::Ref<hurtle::SceneObject> _ragdollHeadTransform;  // the head's object; its transform is followed
  hurtle::Ref<hurtle::RigidBody> _ragdollHeadRigidbody;
  hurtle::Ref<RagdollJointBlocker> _ragdollJointBlocker;
  bool canUnblockHingesByForce = true;
  hurtle::Vec3 subjectPosition{};

  // --- push flags
  bool _restarted = true;
  bool _isPushed = false;
  bool _canRestart = false;
  bool _subjectPushed = false;
  bool _subjectStopped = false;
  ActiveControl currentControl = ActiveControl::empty;
  int collisionAmountInMoment = 0;
  int collisionsWithVehicle = 0;
  std::vector<float> allDamagesPerPush;

  // --- camera
  hurtle::Ref<hurtle::SceneObject> _followCameraObject;
  hurtle::Ref<hurtle::FollowCamera> followCamera;
  hurtle::Ref<hurtle::FollowCamera> _transposer;  // the follow camera carries its own damping
  float _xBaseDamping = 0;
  float _yBaseDamping = 0;
  float cameraStartOrthoSize = 8;

  // --- reference ragdoll (first pose of vehicle 0)
  std::vector<hurtle::Ref<hurtle::HingeJoint>> _referenceRagdollHinges;
  std::vector<float> _referenceRagdollZRotations;

  // --- price tables (designer)
  std::vector<int> VehiclePriceValues{0, 100, 200, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 76800, 153600};
  std::vector<int> LevelPriceValues{0, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 102400, 204800};
  std::vector<int> DailyReward{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};

  // --- the windows (designer)
  hurtle::Ref<hurtle::SceneObject> _canvasTopControls, _canvasBottomControls, _canvasLevelsMenu, _canvasFire,
      _canvasPauseMenu, _canvasVehicleMenu, _canvasStatisticMenu, _canvasBuyLevelsMenu, _canvasBuyVehicleMenu,
      _canvasCheatMenu, _canvasAdsInterstitial, _canvasRewardedButton, _canvasAskRewarded, _canvasVehicleButtons,
      _canvasJoystick, _canvasFillBar, _canvasDailyReward, _canvasRate, _canvasSequencedRewarded;
  hurtle::Ref<AudioManager> audioManager;
  hurtle::Ref<AdsManager> adsManager;
  hurtle::Ref<hurtle::SceneObject> _adsObject;
  bool _enabledAds = true;
  bool EnabledAds() const { return _enabledAds; }

  // --- found at start-up
  hurtle::Ref<TopControls> _topControls;
  hurtle::Ref<BottomControls> _bottomControls;
  hurtle::Ref<FireButton> fireButton;
  hurtle::Ref<CountdownShow> _countdownShow;
  hurtle::Ref<DailyRewardMenu> dailyRewardMenu;
  hurtle::Ref<DailyRewardSystem> dailyRewardSystem;
  hurtle::Ref<RateMenu> rateMenu;
  hurtle::Ref<SequencedRewarded> SequencedRewardedMenu;

  std::string locationIdRewarded;
  hurtle::Color htmlColorGreenButtonStandart = hurtle::Color::Bytes(112, 135, 126);
  hurtle::Color htmlColorRedButtonStandart = hurtle::Color::Bytes(135, 120, 112);

  // --- coins, prices, per-push counters and records
  int _playerCoins = 0;
  int PriceForStrongHit = 1;
  int PriceForBoneBreaking = 5;
  int PriceForAirtime = 3;
  int PriceForFlip = 3;
  int PriceForVehicleBreaking = 2;
  int CoinsForHitsPerPushAmount = 0;
  int CoinsForBoneBreakingPerPushAmount = 0;
  int CoinsForVehicleBreakingPerPushAmount = 0;
  int CoinsForFlipsPerPushAmount = 0;
  int CoinsForAirtimePerPushAmount = 0;
  int recordHitsAmount = 0;
  int recordBoneBreakingAmount = 0;
  float recordAirtime = 0;
  int recordAirtimeRounded = 0;
  int recordFlipsAmount = 0;
  int recordVehicleBreakingAmount = 0;
  float _accelerateTimeSpeed = 3;
  bool _slowTimeOnBoneBreaking = true;
  float _timeBetweenFractures = 2;
  float _timeBetweenHits = 0.5f;
  int _coinsAmountForAdsRewardedMenu = 100;
  int _byLvlbonusAddition = 50;
  int coinsAmountForAdsRewardedX2 = 0;
  int CoinsAmountForSequencedRewardedMenu = 0;
  int _statisticScreensShownTimes = 0;
  static constexpr int _numberOfPushesToAskRewardedMenuAds = 4;
  static constexpr int _numberOfPushesToAskRewardedX2Ads = 4;
  bool isRewardedAdsMenuButtonReady = false;
  bool isRewardedAdsX2ButtonReady = false;

  int ByLvlbonusAddition() const { return _byLvlbonusAddition; }
  int CoinsAmountForAdsRewardedMenu() const { return _coinsAmountForAdsRewardedMenu; }
  float TimeBetweenFractures() const { return _timeBetweenFractures; }
  float TimeBetweenHits() const { return _timeBetweenHits; }

  /// Raised when the coin label has caught up with a change.
  hurtle::Callback<> OnPlayerCoinsChange;

  // --- operations
  void LoadLevel(int index);
  void ReInstantiateSubject(int index);
  void SetCurrentVehicle(int index);
  void SetCurrentPose(int index);
  void EnableSubjectControl(ActiveControl control, float pauseBeforeActivation);
  bool CheckAllVehicleAvailability() const;
  bool CheckAllLevelsAvailability() const;
  bool IsPointerOverUIObject() const;
  void AllRigidbodySimulated(bool block);
  void SubjectStopped();

  int GetPlayerCoins() const { return _playerCoins; }
  void AddPlayerCoins(int earnedCoins);
  void SpendPlayerConis(int spentCoins);
  void ZeroPlayerCoins();
  void PrepareFields(bool fireButtonReleased, float fillAmount);
  void OnBoneBreaking();
  /// Pays the whole seconds of `recordAirtime` not paid yet (at most one per call).
  void PayAirtime();
  void AddStatisticScreensShownTimes(int earnedCoins);
  void SetRewardedPrize(int prize) { _coinsAmountForAdsRewardedMenu = prize; }

  /// The components of type T on `parent` and its descendants (parent first, then depth first);
  /// inactive descendants only with includeInactive. T may be an interface.
  template <class T>
  static std::vector<T*> GetAllChildren(hurtle::SceneObject& parent, bool includeInactive) {
    std::vector<T*> out;
    parent.Walk(includeInactive, [&](const hurtle::SceneObject& o) {
      for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (T* t = dynamic_cast<T*>(o.component(i)); t && !o.component(i)->destroyQueued()) out.push_back(t);
      return true;
    });
    return out;
  }

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LoadLevelCatalogue();
  void LoadVehicleCatalogue();
  void SaveReferenceHinges();
  void ShowCoins(int value);
  hurtle::Routine AnimateCoinsAmount(int startAmount, int endAmount);
  hurtle::Routine ShowControlAfter(ActiveControl control, float pause);
  hurtle::SceneObject* CanvasOf(ActiveControl control) const;
  bool RewardedVideoLoaded() const;
  hurtle::CallbackId _fireListener = 0, _boneListener = 0, _zeroSpeedListener = 0;
};
