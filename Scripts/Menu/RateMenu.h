#pragma once
/// The rating prompt, opened after every eighth purchase. It always shows five lit stars that
/// cannot be changed and, at once, the follow-up question whose feedback button leads to the
/// game's store page.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class Button;
class Image;
class Sprite;
class TypeRegistry;
}  // namespace hurtle

class RateMenu : public hurtle::Component {
 public:
  /// The prompt opens when the purchase count is a multiple of this.
  static constexpr int SHOW_BUY_COUNT = 8;

  /// Unset: the stars are drawn by MenuArt.
  std::shared_ptr<const hurtle::Sprite> _grayStarSprite, _yellowStarSprite;
  hurtle::Ref<hurtle::SceneObject> _questionWindow;
  /// The five star images, left to right.
  std::vector<hurtle::Ref<hurtle::Image>> _starImages;
  std::vector<hurtle::Ref<hurtle::Button>> _starButtons;
  /// The store page the feedback button opens: a designer setting, http or https only.
  std::string _storePageAddress;

  /// (starNumber): declared for the stars; nothing raises it.
  hurtle::Callback<int> OnRaitingStarsPressed;
  hurtle::Callback<> OnGiveFeedbackPressed;

  /// Called after each purchase: opens the prompt when "BoughtContentAmount" is a positive
  /// multiple of SHOW_BUY_COUNT.
  void TryToShow();
  /// Lights stars 0..starNumber and freezes them; above 2 the question shows, else the prompt closes.
  void StarClick(int starNumber);
  /// Opens the store page through the browser service and closes the prompt.
  void OnFeedbackPress();
  /// The designers' close control ("Not now"): closes the prompt, nothing else.
  void OnLaterButton();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
};
