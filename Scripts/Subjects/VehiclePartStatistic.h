#pragma once
/// On the parts of a vehicle: a collision sound on hard hits, and an announcement for every broken
/// joint of the part (distance joints, which hold the figure on, do not count).
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class VehiclePartStatistic : public hurtle::Component {
 public:
  static hurtle::Callback<> OnPartVehicleJointBreak;

  std::string _nameOfSoundCollision;
  std::string _nameOfSoundBreaking;
  hurtle::Ref<GameManager> _gameManager;
  bool _canPlaySound = true;
  float _collisionSpeed = 0;  // squared relative speed of the last collision
  static constexpr float _weakTransportHitForce = 5;

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnCollisionBegin(const hurtle::Collision& c) override;
  void OnJointBreak(hurtle::Joint& joint) override;

 private:
  hurtle::Routine AllowSoundAfter(float seconds);
};
