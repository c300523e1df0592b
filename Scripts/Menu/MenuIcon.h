#pragma once
/// Gives the Image on its object one of the windows' drawn pictures (see MenuArt) the first frame
/// it is on show. A Rounded panel or button is drawn sliced, so its corners and outline keep one
/// size on every panel.
#include "Scripts/Menu/MenuArt.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class MenuIcon : public hurtle::Component {
 public:
  MenuIconShape icon = MenuIconShape::Circle;

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;
};
