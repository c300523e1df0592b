#pragma once
/// On every body part: its picture (whose material carries the hit tint) and its fracture overlay.
#include "platform/core/Component.h"

namespace hurtle {
class SpriteRenderer;
class TypeRegistry;
}  // namespace hurtle

class SpriteRef : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::SpriteRenderer> spr;
  hurtle::Ref<hurtle::SceneObject> objFracture;  // a hidden child with its own sprite renderer
  static void Register(hurtle::TypeRegistry& r);
};
