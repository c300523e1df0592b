#include "Scripts/Subjects/SubjectStatistic.h"

#include <cfenv>
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/VehiclePartStatistic.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/DistanceJoint.h"

using namespace hurtle;

void SubjectStatistic::OnCreate() {
  for (DistanceJoint* j : GameManager::GetAllChildren<DistanceJoint>(object(), false)) distanceJoint2Ds.push_back(j);
  _gameManager = GameManager::instance;
  if (GameManager* gm = _gameManager.get())
    if (SceneObject* canvas = gm->_canvasStatisticMenu.get()) _statisticMenu = canvas->GetComponentInChildren<StatisticMenu>(true);
  if (auto* pusher = GetComponent<SubjectPusher>()) _ragdollHeadTransform = pusher->_headTransform;
  if (SceneObject* head = _ragdollHeadTransform.get()) prevRot = head->transform().angle();
}

void SubjectStatistic::OnEnable() {
  _restListener = SubjectPusher::OnZeroRagdollSpeed.Add([this] { CalculateAndShowStatistic(); });
  _jointListener = VehiclePartStatistic::OnPartVehicleJointBreak.Add([this] { VehicleJointBreak(); });
}

void SubjectStatistic::OnDisable() {
  SubjectPusher::OnZeroRagdollSpeed.Remove(_restListener);
  VehiclePartStatistic::OnPartVehicleJointBreak.Remove(_jointListener);
}

void SubjectStatistic::OnFrame() {
  SceneObject* head = _ragdollHeadTransform.get();
  GameManager* gm = _gameManager.get();
  if (!head || !gm) return;
  float current = head->transform().angle();
  // The turn since the last frame, read as the shorter way round (-180..180].
  float a = std::fmod(current - prevRot, 360.f);
  if (a < 0) a += 360.f;
  if (a > 180.f) a -= 360.f;
  _sumAngleOfHeadRotation += a;
  int flips = static_cast<int>(std::fabs(_sumAngleOfHeadRotation / 360.f));
  if (gm->recordFlipsAmount < flips) {
    gm->recordFlipsAmount = flips;
    int earned = gm->PriceForFlip;  // once, even if more than one turn completed in this frame
    gm->CoinsForFlipsPerPushAmount += earned;
    gm->AddPlayerCoins(earned);
  }
  prevRot = current;
}

void SubjectStatistic::VehicleJointBreak() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  int earned = gm->PriceForVehicleBreaking;
  gm->CoinsForVehicleBreakingPerPushAmount += earned;
  gm->AddPlayerCoins(earned);
  gm->recordVehicleBreakingAmount += 1;
}

void SubjectStatistic::CalculateAndShowStatistic() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  // 1. Two decimals, a midpoint to the even neighbour.
  gm->recordAirtime = static_cast<float>(std::nearbyint(static_cast<double>(gm->recordAirtime) * 100.0) / 100.0);
  _sumAngleOfHeadRotation = 0;
  // The rounding may complete a second of air time (2.996 s becomes 3.00 s); the game manager
  // would pay it in its next frame, after the copy below. Pay it now, so the window's sum is what
  // the push paid.
  gm->PayAirtime();
  // 2.
  CopyCoinCounters(*gm);
  // 3.
  if (gm->_enabledAds) gm->AddStatisticScreensShownTimes(_sumCoins);
  else Log::Info("Реклама отключена в GameManager!");
  // 4.
  gm->EnableSubjectControl(ActiveControl::empty, 0);
  // 5.
  StartRoutine(ShowStatisticAndCoinsWindow());
}

Routine SubjectStatistic::ShowStatisticAndCoinsWindow() {
  co_await NextFrame{};
  GameManager* gm = _gameManager.get();
  if (!gm) co_return;
  // A hit, flip or broken vehicle joint in the frame between the rest and the window still paid:
  // the window shows, reports and doubles the counters as they are now.
  CopyCoinCounters(*gm);
  if (SceneObject* canvas = gm->_canvasStatisticMenu.get()) canvas->SetActive(true);
  if (StatisticMenu* menu = _statisticMenu.get()) {
    menu->PrintRecords(gm->recordHitsAmount, gm->recordBoneBreakingAmount, gm->recordAirtime, gm->recordFlipsAmount,
                       gm->recordVehicleBreakingAmount);
    menu->PrintCoins(_coinStrongHitsAmount, _coinBoneBreakingsAmount, _coinAirtime, _coinFlipsAmount,
                     _coinVehicleBreakingAmount, _sumCoins);
  }
}

void SubjectStatistic::CopyCoinCounters(const GameManager& gm) {
  _coinStrongHitsAmount = gm.CoinsForHitsPerPushAmount;
  _coinBoneBreakingsAmount = gm.CoinsForBoneBreakingPerPushAmount;
  _coinAirtime = gm.CoinsForAirtimePerPushAmount;
  _coinFlipsAmount = gm.CoinsForFlipsPerPushAmount;
  _coinVehicleBreakingAmount = gm.CoinsForVehicleBreakingPerPushAmount;
  _sumCoins = _coinStrongHitsAmount + _coinBoneBreakingsAmount + _coinAirtime + _coinFlipsAmount + _coinVehicleBreakingAmount;
}

void SubjectStatistic::DestroyDistantJoints() {
  for (auto& j : distanceJoint2Ds)
    if (DistanceJoint* joint = j.get()) joint->Destroy();
  distanceJoint2Ds.clear();
}

void SubjectStatistic::Register(TypeRegistry& r) {
  r.Register<SubjectStatistic>("SubjectStatistic").Field("vehicle", &SubjectStatistic::vehicle);
}
