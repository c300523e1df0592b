/*
 * Makes the advertising, offer, daily reward, analytics and internet check components known to the
 * type registry in a single call. The function holds no state: it passes the caller's registry to
 * the static Register of one class after another, and each class describes itself there. A new
 * component of this group needs both its include above and its own line in the function.
 */
#include "Scripts/AdvertisingAndBonuses/RegisterAdsTypes.h"

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/AdvertisingAndBonuses/AnalyticsStats.h"
#include "Scripts/AdvertisingAndBonuses/AskRewardedMenu.h"
#include "Scripts/AdvertisingAndBonuses/ButtonDailyRewardData.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/AdvertisingAndBonuses/DailyReward.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardMenu.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardSystem.h"
#include "Scripts/AdvertisingAndBonuses/HouseAdPresenter.h"
#include "Scripts/AdvertisingAndBonuses/InitializeServices.h"
#include "Scripts/AdvertisingAndBonuses/InterstitialSchedule.h"
#include "Scripts/AdvertisingAndBonuses/NotificationManager.h"
#include "Scripts/AdvertisingAndBonuses/RewardedMenuAnimator.h"
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"
#include "Scripts/AdvertisingAndBonuses/WindowSwitch.h"
#include "Scripts/Utils/ConnectionTest.h"
#include "Scripts/Utils/InternetAccess.h"
#include "Scripts/Utils/PingTest.h"

// The registry is borrowed by reference for the length of the call. A class left out of this list
// is not registered by this function, even if its header is included.
void RegisterAdsTypes(hurtle::TypeRegistry& r) {
  AdsManager::Register(r);
  AdsInterstitial::Register(r);
  AdsRewarded::Register(r);
  CountdownShow::Register(r);
  InterstitialSchedule::Register(r);
  HouseAdPresenter::Register(r);
  InitializeServices::Register(r);
  AskRewardedMenu::Register(r);
  SequencedRewarded::Register(r);
  RewardedMenuAnimator::Register(r);
  WindowSwitch::Register(r);
  DailyRewardSystem::Register(r);
  ButtonDailyRewardData::Register(r);
  DailyRewardMenu::Register(r);
  NotificationManager::Register(r);
  DailyReward::Register(r);
  AnalyticsStats::Register(r);
  InternetAccess::Register(r);
  ConnectionTest::Register(r);
  PingTest::Register(r);
}
