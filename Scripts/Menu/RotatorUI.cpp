/*
 * Advances an angle each frame and scales the width by its cosine, always from the scale read in
 * OnCreate, so that errors do not build up.
 */
#include "Scripts/Menu/RotatorUI.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void RotatorUI::OnCreate() { _baseScaleX = transform().localScale().x; }

void RotatorUI::OnEnable() {
  _turn = 0;
  transform().SetLocalAngle(0);
  Apply();
}

void RotatorUI::OnFrame() {
  _turn = math::Repeat(_turn + _rotationSpeed, 360.f);
  Apply();
}

void RotatorUI::Apply() {
  Vec3 s = transform().localScale();
  // The factor is 0.5 at 60 degrees, 0 at 90 and -1 at 180.
  s.x = _baseScaleX * std::cos(_turn / kDegPerRad);
  transform().SetLocalScale(s);
}

void RotatorUI::Register(TypeRegistry& r) {
  r.Register<RotatorUI>("RotatorUI").Field("_rotationSpeed", &RotatorUI::_rotationSpeed);
}
