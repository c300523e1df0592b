#include "app/HeadlessPush.h"

#include <fmt/format.h>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "app/GameHost.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

using namespace hurtle;

bool ChooseLevelAndSubject(GameHost& host, const PushRequest& request, bool anyLevel, std::string& error) {
  GameManager* gm = host.game();
  host.Frame(1.0 / request.fps);  // the scene's first frame: every window has started
  if (request.level < 0 || request.level >= gm->LevelsAmount()) {
    error = fmt::format("there is no level {} (levels 0 to {})", request.level, gm->LevelsAmount() - 1);
    return false;
  }
  if (!anyLevel && request.level != 0 && host.store().GetInt(ProgressKeys::LevelSold(request.level)) != 1) {
    error = fmt::format("level {} is not bought yet; buy it in the levels menu first", request.level);
    return false;
  }
  if (request.vehicle >= 0) {
    if (request.vehicle >= gm->SubjectsAmount()) {
      error = fmt::format("there is no vehicle {} (vehicles 0 to {})", request.vehicle, gm->SubjectsAmount() - 1);
      return false;
    }
    gm->SetCurrentVehicle(request.vehicle);
    gm->SetCurrentPose(0);
  }
  if (request.pose >= 0) {
    if (request.pose >= static_cast<int>(gm->currentListOfPoses.size())) {
      error = fmt::format("vehicle {} has no pose {} (poses 0 to {})", gm->currentVehicleIndex, request.pose,
                          gm->currentListOfPoses.size() - 1);
      return false;
    }
    gm->SetCurrentPose(request.pose);
  }
  // As the levels menu does when an owned level is chosen.
  if (anyLevel && request.level != 0) host.store().SetInt(ProgressKeys::LevelSold(request.level), 1);
  SceneObject* menuCanvas = gm->_canvasLevelsMenu.get();
  LevelsMenu* menu = menuCanvas ? menuCanvas->GetComponentInChildren<LevelsMenu>(true) : nullptr;
  if (!menu) {
    error = "the scene has no levels menu";
    return false;
  }
  menu->PlayLevel(request.level);
  for (int i = 0; i < 3; ++i) host.Frame(1.0 / request.fps);  // the subject's controls appear a frame later
  return true;
}

PushResult PlayPush(GameHost& host, const PushRequest& request) {
  PushResult r;
  GameManager* gm = host.game();
  const double dt = 1.0 / request.fps;
  FireButton* fire = gm->fireButton.get();
  if (!fire) return r;
  // Hold, set the charge the player would have caught, release.
  fire->OnFireButtonHold();
  if (Image* bar = fire->_radialFillBarImage.get()) bar->SetFillAmount(request.charge);
  fire->OnFireButtonRelease();
  const double launched = host.scene().time().time();
  SceneObject* statistic = gm->_canvasStatisticMenu.get();
  while (host.scene().time().time() - launched < request.maxGameSeconds) {
    host.Frame(dt);
    if (gm->_subjectStopped && !r.rested) {
      r.rested = true;
      r.secondsToRest = host.scene().time().time() - launched;
    }
    if (statistic && statistic->activeSelf()) break;
  }
  r.hits = gm->recordHitsAmount;
  r.fractures = gm->recordBoneBreakingAmount;
  r.airtime = gm->recordAirtime;
  r.flips = gm->recordFlipsAmount;
  r.vehicleBreakings = gm->recordVehicleBreakingAmount;
  r.coinsHits = gm->CoinsForHitsPerPushAmount;
  r.coinsFractures = gm->CoinsForBoneBreakingPerPushAmount;
  r.coinsAirtime = gm->CoinsForAirtimePerPushAmount;
  r.coinsFlips = gm->CoinsForFlipsPerPushAmount;
  r.coinsVehicleBreakings = gm->CoinsForVehicleBreakingPerPushAmount;
  r.coinsSum = r.coinsHits + r.coinsFractures + r.coinsAirtime + r.coinsFlips + r.coinsVehicleBreakings;
  r.balance = gm->GetPlayerCoins();
  return r;
}

std::string Describe(const PushResult& r) {
  return fmt::format(
      "records: hits {}, fractures {}, air time {} s, flips {}, vehicle breakings {}\n"
      "coins: hits {}, fractures {}, air time {}, flips {}, vehicle breakings {}, sum {}\n"
      "balance: {} coins; {}",
      r.hits, r.fractures, StatisticMenu::FormatSeconds(r.airtime), r.flips, r.vehicleBreakings, r.coinsHits,
      r.coinsFractures, r.coinsAirtime, r.coinsFlips, r.coinsVehicleBreakings, r.coinsSum, r.balance,
      r.rested ? fmt::format("the ragdoll came to rest {:.2f} s after the launch", r.secondsToRest)
               : std::string("the ragdoll had not come to rest when the push was cut off"));
}
