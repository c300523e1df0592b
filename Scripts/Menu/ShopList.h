#pragma once
/// The steps the levels list and the vehicle list share: checking that an entry can be sold at
/// all, drawing ownership and prices, marking what the balance covers, shaking the locks, and the
/// stored part of a purchase.
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hurtle {
class Image;
class Scene;
class SceneObject;
class Template;
class TextLabel;
}  // namespace hurtle

/// The widgets of one entry, whatever record type holds them. Null pointers are missing widgets.
struct ShopEntryView {
  bool recordPresent = false;
  hurtle::TextLabel* name = nullptr;
  hurtle::Image* image = nullptr;
  hurtle::SceneObject* iconLock = nullptr;
  hurtle::SceneObject* priceText = nullptr;
  hurtle::TextLabel* priceLabel = nullptr;  ///< the label on priceText (on it or below it)

  /// A view of a record's widgets (all null when `record` is false).
  static ShopEntryView Of(bool record, hurtle::TextLabel* name, hurtle::Image* image, hurtle::SceneObject* iconLock,
                          hurtle::SceneObject* priceText);

  /// Views of every record of a list (LevelData, VehicleData), given where the record keeps its
  /// name label and picture; a missing record gives an empty view.
  template <class Record>
  static std::vector<ShopEntryView> OfList(const std::vector<hurtle::Ref<Record>>& list,
                                           hurtle::Ref<hurtle::TextLabel> Record::*name,
                                           hurtle::Ref<hurtle::Image> Record::*image) {
    std::vector<ShopEntryView> out;
    for (const hurtle::Ref<Record>& r : list) {
      Record* d = r.get();
      out.push_back(d ? Of(true, (d->*name).get(), (d->*image).get(), d->iconLock.get(), d->priceText.get())
                      : ShopEntryView{});
    }
    return out;
  }
};

/// What a list sells: its name for the log, its price table and catalogue size, its stored key.
struct ShopCatalogue {
  const char* menu = "";
  const char* priceTable = "";
  const std::vector<int>* prices = nullptr;
  int size = 0;
  std::string (*soldKey)(int) = nullptr;
};

class ShopList {
 public:
  /// Why entry `index` cannot be shown or sold (empty when it can): no record, a missing widget,
  /// no price, a negative price, or no item at that place of the catalogue.
  static std::string Problem(const ShopEntryView& entry, int index, const ShopCatalogue& catalogue);
  /// Whether entry `index` of `entries` can be sold; a failing entry is logged once per menu,
  /// entry and reason for the whole run.
  static bool Sellable(const std::vector<ShopEntryView>& entries, int index, const ShopCatalogue& catalogue);
  /// The price of entry `index`, 0 when the table has none.
  static int PriceOf(int index, const ShopCatalogue& catalogue);

  /// Reads ownership from the store ("sold" key = 1) and draws every entry: lock and price shown
  /// exactly while not owned, the picture tinted `opened` or `locked`, the price as a decimal
  /// number. An entry that cannot be sold is drawn locked without a price. Returns ownership per
  /// entry (false for the unsellable).
  static std::vector<bool> Redraw(const std::vector<ShopEntryView>& entries, const ShopCatalogue& catalogue,
                                  hurtle::Color opened, hurtle::Color locked);
  /// Stops the shakes in `shakes`, then for every sellable entry: a white price when `coins` is
  /// below it, else a green price and the lock's affordability shake (+20 degrees, 2 s, 5 swings,
  /// elasticity 0.5, 3 runs after a 1 s delay, in real time so a paused game still shows it),
  /// kept in its slot of `shakes`.
  static void MarkAffordable(hurtle::Scene& scene, const std::vector<ShopEntryView>& entries,
                             const ShopCatalogue& catalogue, int coins, std::vector<hurtle::Tween>& shakes);
  /// Kills every live tween of `tweens` without completing it and empties the list.
  static void StopAll(std::vector<hurtle::Tween>& tweens);

  /// "Do you want to buy NAME?" with the entry's shown name.
  static std::string Question(const hurtle::TextLabel* name);
  /// "You need N more coins", for a click on an entry the balance does not reach.
  static std::string MissingCoins(int price, int coins);

  /// A string field of the first `componentType` on a template's root, read without a copy;
  /// empty when absent.
  static std::string RootStringField(const hurtle::Template& t, const char* componentType, const char* field);
  /// Writes the catalogue's `name` into an entry's name label; an empty name keeps the layout's caption.
  static void ShowCatalogueName(const ShopEntryView& entry, const std::string& name);

  /// The stored part of a purchase, in order: "WasFirstBuy" = 1, `soldKey` = 1, `counterKey` + 1,
  /// "BoughtContentAmount" + 1.
  static void StorePurchase(const std::string& soldKey, const char* counterKey);
};
