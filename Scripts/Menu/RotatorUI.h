#pragma once
/// Spins an interface element about its own vertical axis, a fixed angle per frame (so the spin
/// follows the frame rate). The interface is flat, so the turn shows as the width folding with the
/// cosine of the angle, mirrored on the back half.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class RotatorUI : public hurtle::Component {
 public:
  /// Degrees per frame.
  float _rotationSpeed = 3;

  /// The current turn about the vertical axis, degrees in 0..360.
  float turn() const { return _turn; }

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Apply();
  float _turn = 0;
  float _baseScaleX = 1;
};
