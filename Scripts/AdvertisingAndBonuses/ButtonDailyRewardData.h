#pragma once
/// The parts of one day button of the daily reward window (all set by the designers).
#include "platform/core/Component.h"

namespace hurtle {
class Button;
class Image;
class TextLabel;
class TypeRegistry;
}  // namespace hurtle

class ButtonDailyRewardData : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::Button> DailyButton;
  hurtle::Ref<hurtle::Image> ButtonImage;
  hurtle::Ref<hurtle::SceneObject> IconLock;
  hurtle::Ref<hurtle::TextLabel> PriceText;

  static void Register(hurtle::TypeRegistry& r);
};
