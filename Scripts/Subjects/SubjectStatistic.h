#pragma once
/// On the root of every subject: counts flips (net whole turns of the head), pays for broken vehicle
/// joints, and closes the push when the ragdoll rests. Owns the distance joints that hold the figure
/// on its vehicle.
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class DistanceJoint;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class StatisticMenu;

class SubjectStatistic : public hurtle::Component {
 public:
  /// Designer: the subject's vehicle (the craft a teleport removes, the contraption a rotator spins).
  hurtle::Ref<hurtle::SceneObject> vehicle;
  std::vector<hurtle::Ref<hurtle::DistanceJoint>> distanceJoint2Ds;
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<StatisticMenu> _statisticMenu;
  hurtle::Ref<hurtle::SceneObject> _ragdollHeadTransform;
  float prevRot = 0;  // the head's world angle in the previous frame, degrees
  float _sumAngleOfHeadRotation = 0;
  int _coinStrongHitsAmount = 0, _coinBoneBreakingsAmount = 0, _coinAirtime = 0, _coinFlipsAmount = 0,
      _coinVehicleBreakingAmount = 0, _sumCoins = 0;

  void CalculateAndShowStatistic();
  void VehicleJointBreak();
  void DestroyDistantJoints();

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  hurtle::Routine ShowStatisticAndCoinsWindow();
  void CopyCoinCounters(const GameManager& gm);
  hurtle::CallbackId _restListener = 0, _jointListener = 0;
};
