#pragma once
/// One entry of the levels menu: the widgets that show one level.
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class Image;
class TypeRegistry;
}  // namespace hurtle

class LevelData : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::TextLabel> nameLevel;
  hurtle::Ref<hurtle::Image> imageLevel;
  hurtle::Ref<hurtle::SceneObject> iconLock;
  hurtle::Ref<hurtle::SceneObject> priceText;
  /// The strip with the level's best push (its label below it); shown for owned levels with records.
  hurtle::Ref<hurtle::SceneObject> bestRecords;
  bool isLevelSold = false;  // written by the levels menu
  static void Register(hurtle::TypeRegistry& r);
};
