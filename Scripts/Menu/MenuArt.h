#pragma once
/// The windows' pictures: the panel and button skin, stars, the padlock, the coin, the arrows. SVG
/// pictures under assets/art/ui/ (written by tools/content/art.py), rasterized once per run and
/// white where a picture is meant to be tinted by its Image's colour.
#include <memory>

namespace hurtle {
class Sprite;
}

enum class MenuIconShape { StarGray, StarYellow, Lock, Coin, ArrowLeft, ArrowRight, Cross, Speaker, Circle, Rounded };

class MenuArt {
 public:
  /// The picture of `shape`, made on first use and shared.
  static std::shared_ptr<const hurtle::Sprite> Icon(MenuIconShape shape);
  /// The share of the Rounded picture's sides drawn unstretched (Image::sliceBorder).
  static constexpr float kPanelBorder = 0.25f;
  static std::shared_ptr<const hurtle::Sprite> Star(bool lit) {
    return Icon(lit ? MenuIconShape::StarYellow : MenuIconShape::StarGray);
  }
};
