#pragma once
/// Pictures of catalogue templates for the menus: a copy of the template is built in a scene of
/// its own (so nothing of the game sees it), drawn off-screen with a camera framing it, and thrown
/// away. A level is framed by the polygon collider on its root (the area its camera may show),
/// anything else by all its colliders.
#include <memory>

#include "platform/core/Math.h"

namespace hurtle {
class Sprite;
class Template;
}  // namespace hurtle

class TemplatePicture {
 public:
  /// A `width` × `height` picture of `t` on `background`, made once per template and size and then
  /// shared; nullptr (logged once) when nothing can be drawn off-screen.
  static std::shared_ptr<const hurtle::Sprite> Of(const hurtle::Template& t, int width, int height,
                                                  hurtle::Color background);
};
