#pragma once
/// A lasting banner over the game while the progress file cannot be saved (read-only, full disk,
/// not a file), saying so and why, and for the run after a damaged file was replaced by its last
/// good backup, saying from which date. Hidden while all is well; the text follows the store each
/// frame, so it goes away once held writes reach the file again.
#include <string>

#include "platform/core/Component.h"

namespace hurtle {
class SceneObject;
class TextLabel;
class TypeRegistry;
}  // namespace hurtle

class SaveNotice : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::SceneObject> _banner;
  hurtle::Ref<hurtle::TextLabel> _text;

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;

 private:
  std::string _shown;
};
