#pragma once
/// Corrects the hinge limits of a pose whose limbs were posed at other angles than the reference
/// figure (the first pose of vehicle 0), so every pose bends within the same absolute ranges.
/// Hinges pair with the reference by position in hierarchy order.
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class HingeJoint;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class RagdollJointTuner : public hurtle::Component {
 public:
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::SceneObject> _ragdoll;
  std::vector<hurtle::Ref<hurtle::HingeJoint>> _ragdollHinges;
  std::vector<float> _ragdollZRotations;
  std::vector<float> _deltaAngles;

  /// How the hinge's limb stands against the body it is hinged to: its angle minus that body's
  /// (against the world without one), degrees in 0..360. The figures keep their parts side by side
  /// below one object, so a part's local angle alone would leave out how far the part it hangs on
  /// was turned in the pose.
  static float PoseAngle(const hurtle::HingeJoint& hinge);

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
