/*
 * Deactivates the referenced bomb object when the registered StopExplosion operation is called; an
 * empty reference is skipped.
 */
#include "Scripts/Animations/BombStop.h"

#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void BombStop::StopExplosion() {
  if (SceneObject* bomb = _bomb.get()) bomb->SetActive(false);
}

void BombStop::Register(TypeRegistry& r) {
  r.Register<BombStop>("BombStop").Field("_bomb", &BombStop::_bomb).Operation("StopExplosion", &BombStop::StopExplosion);
}
