/*
 * Listens to events from across the game and turns them into named analytics events with
 * parameters. OnEnable subscribes through the two Listen overloads, which also store a matching
 * removal in _unsubscribe; OnDisable runs those removals. Handlers turn the indices they receive,
 * or those held by the game manager, into names from lists built on enabling, and send them on
 * through Send. SendCoinStatistic and ReportOnInternetProblems are not subscribed to anything here
 * and have to be called directly.
 */
#include "Scripts/AdvertisingAndBonuses/AnalyticsStats.h"

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/AdvertisingAndBonuses/AskRewardedMenu.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardMenu.h"
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"
#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/BuyLevelsMenu.h"
#include "Scripts/Menu/BuyVehicleMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {
// The one way out to the analytics service for this component. Without params the event carries
// only its name.
void Send(std::string_view name, const AnalyticsParams& params = {}) { Services::Analytics().Report(name, params); }

// Any index outside the list gives empty text instead of reading out of bounds: with 3 names, -1
// and 3 give "", and 2 gives the last name.
std::string At(const std::vector<std::string>& names, int index) {
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}
}  // namespace

// For events that are sure to outlast the subscription, such as static ones: the stored removal
// refers to the event itself, which must still exist when OnDisable runs.
template <class... A, class F>
void AnalyticsStats::Listen(Callback<A...>& event, F handler) {
  CallbackId id = event.Add(std::move(handler));
  _unsubscribe.push_back([&event, id] { event.Remove(id); });
}

// For events that are members of another component. The removal keeps the Ref and the member
// pointer, not the event's address, and resolves the owner again when it runs, so an owner
// destroyed in the meantime is not touched. An empty Ref subscribes nothing and stores no removal.
template <class T, class... A, class F>
void AnalyticsStats::Listen(const Ref<T>& owner, Callback<A...> T::*event, F handler) {
  T* o = owner.get();
  if (!o) return;
  CallbackId id = (o->*event).Add(std::move(handler));
  _unsubscribe.push_back([owner, event, id] {
    if (T* alive = owner.get()) (alive->*event).Remove(id);
  });
}

void AnalyticsStats::OnEnable() {
  Listen(FireButton::OnFireButtonChange, [this](bool released, float fill) { ReportPushing(released, fill); });
  Listen(BuyLevelsMenu::OnLevelBuy, [this](int i) { ReportLevelBuy(i); });
  Listen(BuyVehicleMenu::OnVehicleBuy, [this](int i) { ReportVehicleBuy(i); });
  Listen(AskRewardedMenu::OnAgreeToShowRewarded, [this](bool agree, std::string id) { ReportAgreeToShowRewarded(agree, id); });
  Listen(TopControls::OnPauseMenuShown, [this] { OpenPauseMenu(); });
  Listen(BottomControls::OnLevelMenuShown, [this] { OpenLevelsMenu(); });
  Listen(BottomControls::OnVehicleMenuShown, [this] { OpenVehiclesMenu(); });
  Listen(BottomControls::OnPoseClicked, [this](std::string side) { ClickPose(side); });
  // These events live in objects reached through the manager. Whatever is missing at this moment
  // stays unsubscribed until the component is enabled again.
  if (GameManager* gm = _gameManager.get()) {
    // The ads component needs its own check because its fields are read here; the wrappers and
    // menus are passed on as Refs, which Listen checks itself.
    if (AdsManager* ads = gm->adsManager.get()) {
      Listen(ads->adsInterstitial, &AdsInterstitial::OnInterstitialShown, [this] { ReportInterstitialShown(); });
      Listen(ads->adsRewarded, &AdsRewarded::OnRewardedShown, [this](std::string id) { ReportRewardedShown(id); });
    }
    Listen(gm->dailyRewardMenu, &DailyRewardMenu::OnTakeDailyRewardPressed, [this](int day) { ReportTakeDailyRewardPressed(day); });
    Listen(gm->rateMenu, &RateMenu::OnRaitingStarsPressed, [this](int star) { ReportRaitingStarsPressed(star); });
    Listen(gm->rateMenu, &RateMenu::OnGiveFeedbackPressed, [this] { ReportGiveFeedbackPressed(); });
    Listen(gm->SequencedRewardedMenu, &SequencedRewarded::OnYesPressed,
           [this](int amount) { ReportSequencedRewardedOnYesPressed(amount); });
    Listen(gm->SequencedRewardedMenu, &SequencedRewarded::OnBackPressed, [this] { ReportSequencedRewardedOnBackPressed(); });
  }
  // Runs even without a manager, so that names from an earlier enabling are cleared.
  RebuildNames();
}

void AnalyticsStats::OnDisable() {
  for (auto& remove : _unsubscribe) remove();
  // Emptied so that the next enable and disable do not run old removals again with ids that are no
  // longer registered.
  _unsubscribe.clear();
}

// Fills both lists so that a position equals the catalogue index, because handlers look names up
// by that index. A missing entry still gets an empty name: if level 1 of three is missing, level 2
// stays at index 2 instead of sliding to 1.
void AnalyticsStats::RebuildNames() {
  _levelNames.clear();
  _vehicleNames.clear();
  const GameManager* gm = _gameManager.get();
  if (!gm) return;
  for (const auto& level : gm->allLevelList)
    _levelNames.push_back(level ? ShopList::RootStringField(*level, "LevelSettings", "levelName") : std::string());
  // A vehicle is stored as a list of poses and its name is read from the first one. An empty list
  // or an empty first pose gives an empty name.
  for (const auto& poses : gm->allPosesList)
    _vehicleNames.push_back(!poses.empty() && poses[0] ? SubjectSettings::StringFieldOf(*poses[0], "vehicleName")
                                                       : std::string());
}

std::string AnalyticsStats::LevelName(int index) const { return At(_levelNames, index); }
std::string AnalyticsStats::VehicleName(int index) const { return At(_vehicleNames, index); }

void AnalyticsStats::ReportPushing(bool fireButtonReleased, float) {
  // The event can also arrive with false; only the release stands for a launch.
  if (!fireButtonReleased) return;
  const GameManager* gm = _gameManager.get();
  if (!gm) return;
  std::string pose;
  // The index is checked against the current list and the entry for being empty. If either check
  // fails, the event still goes out, with an empty pose_id.
  const int p = gm->currentPoseIndex;
  if (p >= 0 && p < static_cast<int>(gm->currentListOfPoses.size()) && gm->currentListOfPoses[p])
    pose = SubjectSettings::StringFieldOf(*gm->currentListOfPoses[p], "poseName");
  // The count is the stored total as it stands at this moment; nothing here raises it.
  Send("play_level", {{"level_id", LevelName(gm->currentLevelIndex)},
                      {"vehicle_id", VehicleName(gm->currentVehicleIndex)},
                      {"pose_id", pose},
                      {"count", SettingsStore::Current().GetInt(ProgressKeys::AllPushingAmount)}});
}

// Unlike ReportPushing, this sends its event without a manager too, with empty ids, so the amounts
// still get through. The sum is passed on as given and is not worked out from the categories, so
// the caller has to keep them consistent.
void AnalyticsStats::SendCoinStatistic(int coinStrongHitsAmount, int coinBoneBreakingsAmount, int coinAirTime,
                                       int coinFlipsAmount, int coinVehicleBreakings, int sumCoins) {
  const GameManager* gm = _gameManager.get();
  Send("finish_level", {{"level_id", gm ? LevelName(gm->currentLevelIndex) : std::string()},
                        {"vehicle_id", gm ? VehicleName(gm->currentVehicleIndex) : std::string()},
                        {"money_strongHit", coinStrongHitsAmount},
                        {"money_boneBreaking", coinBoneBreakingsAmount},
                        {"money_airTime", coinAirTime},
                        {"money_flip", coinFlipsAmount},
                        {"money_vehicleBreaking", coinVehicleBreakings},
                        {"money_sum", sumCoins}});
}

// An index outside the catalogue does not stop the report; the purchase is sent with an empty
// level_id.
void AnalyticsStats::ReportLevelBuy(int levelIndex) { Send("buy_level", {{"level_id", LevelName(levelIndex)}}); }
void AnalyticsStats::ReportVehicleBuy(int vehicleIndex) { Send("buy_vehicle", {{"vehicle_id", VehicleName(vehicleIndex)}}); }

void AnalyticsStats::ReportAgreeToShowRewarded(bool agreeToShow, const std::string& locationId) {
  // An acceptance shows up later as "ad_rewarded", once the video has been watched.
  if (!agreeToShow) Send("ui_click", {{"id", locationId}, {"action", std::string("no")}});
}

void AnalyticsStats::ReportInterstitialShown() { Send("ad_interstitial"); }
void AnalyticsStats::ReportRewardedShown(const std::string& locationId) { Send("ad_rewarded", {{"id", locationId}}); }
void AnalyticsStats::OpenPauseMenu() { Send("open_pause_window"); }
void AnalyticsStats::OpenLevelsMenu() { Send("open_shop_levels"); }
void AnalyticsStats::OpenVehiclesMenu() { Send("open_shop_vehicles"); }
void AnalyticsStats::ClickPose(const std::string& arrow) { Send("click_pose", {{"side", arrow}}); }
void AnalyticsStats::ReportTakeDailyRewardPressed(int day) { Send("dailyReward_take", {{"day", day}}); }
// AnalyticsReport counts by the exact event name, so a different spelling here would start a
// second row beside the existing one.
void AnalyticsStats::ReportRaitingStarsPressed(int starNumber) { Send("raitingStars_click", {{"starNumber", starNumber}}); }
void AnalyticsStats::ReportGiveFeedbackPressed() { Send("giveFeedback_pressed"); }

void AnalyticsStats::ReportSequencedRewardedOnYesPressed(int offerAmount) {
  Send("sequencedRewarded_yes_pressed", {{"coinsAmount", offerAmount}});
}

void AnalyticsStats::ReportSequencedRewardedOnBackPressed() { Send("sequencedRewarded_back_pressed"); }

// True means the connection is there and the window has closed; false means the window has
// appeared.
void AnalyticsStats::ReportOnInternetProblems(bool isConnection) {
  Send(isConnection ? "checkConnection_window_closed" : "checkConnection_window_shown");
}

void AnalyticsStats::Register(TypeRegistry& r) {
  r.Register<AnalyticsStats>("AnalyticsStats")
      .Field("_gameManager", &AnalyticsStats::_gameManager)
      .Operation("ReportOnInternetProblems", &AnalyticsStats::ReportOnInternetProblems);
}
