#pragma once
/// The windows' small pictures, drawn in code once per run (anti-aliased, white where a picture
/// is meant to be tinted by its Image's colour): stars, the padlock, the coin, the arrows.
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
