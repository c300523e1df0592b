#pragma once
/// The question "Do you want to buy ...?" of the levels window, with its Yes and No buttons.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class LevelsMenu;

class BuyLevelsMenu : public hurtle::Component {
 public:
  /// (levelIndex), after each purchase.
  static hurtle::Callback<int> OnLevelBuy;

  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  /// Unset: the LevelsMenu above this window.
  hurtle::Ref<LevelsMenu> _levelsMenu;
  /// The level being bought; set by the levels window.
  int itemIndex = 0;
  hurtle::Ref<hurtle::TextLabel> buyText;

  /// Buys level itemIndex. The balance is checked again first: if it no longer covers the price
  /// (it may have changed while the question was open), the question closes and nothing is stored.
  void OnYesButtonPressed();
  void OnNoButtonPressed();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
