#pragma once
/// The levels window: one entry per level of the catalogue. An owned level starts when chosen, an
/// affordable one opens the purchase question, anything else does nothing. The window has no close
/// operation: choosing an owned level closes it.
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class LevelData;
class BuyLevelsMenu;
struct ShopEntryView;
struct ShopCatalogue;

class LevelsMenu : public hurtle::Component {
 public:
  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  /// The entries, in level order.
  std::vector<hurtle::Ref<LevelData>> LevelDatas;
  /// Unset: the BuyLevelsMenu below this window.
  hurtle::Ref<BuyLevelsMenu> buyLevelsMenu;
  hurtle::Color _locked{0.4f, 0.4f, 0.4f, 1};  // #666666
  hurtle::Color _opened{1, 1, 1, 1};
  /// The lock shakes started by the last availability check, one slot per entry (dead handles
  /// where nothing shakes).
  std::vector<hurtle::Tween> _levelLockSequence;

  /// Bound to the button of entry `i`.
  void OnLevelSelect(int i);
  /// Reads ownership from the store and redraws every entry.
  void GetLevelsSoldData();
  /// Shows each owned level's best push on its entry (hidden for levels without one).
  void ShowBestPushes();
  /// Colours the prices by what the balance covers and shakes the affordable entries' locks.
  void CheckLevelAvailabilityToBuy();
  /// Shows or hides the top bar, the bottom bar and the fire canvas.
  void ShowControls(bool show);
  /// Places level `i` with a fresh subject, shows the controls and closes the window, whatever is
  /// owned: the owned branch of OnLevelSelect, and the start-up shortcut to a level.
  void PlayLevel(int i);

  /// Whether entry `i` has its widgets, a price and a level in the catalogue. A failing entry is
  /// logged once and never sold.
  bool EntrySellable(int i) const;
  int EntryCount() const { return static_cast<int>(LevelDatas.size()); }
  int PriceOf(int i) const;
  GameManager* gameManager() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ShopEntryView> Views() const;
  ShopCatalogue Catalogue() const;
  hurtle::CallbackId _coinsListener = 0;
};
