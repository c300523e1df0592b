/*
 * Checks and draws the entries of a shop list and stores purchases, without knowing which record
 * type or menu they belong to: a ShopEntryView carries the widgets, a ShopCatalogue the prices,
 * the size and the key function. Problem decides whether an entry is complete and Sellable logs a
 * failure; Redraw and MarkAffordable use the widgets without null checks only once Sellable has
 * agreed. Ownership lives in the SettingsStore, so a list shows a purchase only after another
 * Redraw.
 */
#include "Scripts/Menu/ShopList.h"

#include <fmt/format.h>

#include "Scripts/ProgressKeys.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

ShopEntryView ShopEntryView::Of(bool record, TextLabel* name, Image* image, SceneObject* iconLock,
                                SceneObject* priceText) {
  ShopEntryView v;
  if (!record) return v;
  v.recordPresent = true;
  v.name = name;
  v.image = image;
  v.iconLock = iconLock;
  v.priceText = priceText;
  v.priceLabel = priceText ? priceText->GetComponentInChildren<TextLabel>(true) : nullptr;
  return v;
}

// The order of the checks matters: the index is compared with the table's size before the price is
// read, and a null table counts as one with 0 prices. An empty result means that every widget
// pointer, the price label included, is set.
std::string ShopList::Problem(const ShopEntryView& e, int index, const ShopCatalogue& c) {
  if (!e.recordPresent) return "the list has no record at this place";
  if (!e.name || !e.image || !e.iconLock || !e.priceText) return "the record lacks a name, picture, lock or price widget";
  if (!e.priceLabel) return "its price object carries no text label";
  const std::size_t prices = c.prices ? c.prices->size() : 0;
  if (index < 0 || static_cast<std::size_t>(index) >= prices) return fmt::format("{} has only {} prices", c.priceTable, prices);
  if ((*c.prices)[index] < 0) return fmt::format("its price {} in {} is negative", (*c.prices)[index], c.priceTable);
  if (index >= c.size) return fmt::format("the catalogue has only {} items", c.size);
  return {};
}

bool ShopList::Sellable(const std::vector<ShopEntryView>& entries, int index, const ShopCatalogue& c) {
  const bool inList = index >= 0 && index < static_cast<int>(entries.size());
  // An index outside the list is judged as an empty view, so it fails as a missing record instead
  // of reading past the end.
  ShopEntryView missing;
  const ShopEntryView& e = inList ? entries[index] : missing;
  std::string problem = Problem(e, index, c);
  if (problem.empty()) return true;
  std::string shown = e.name ? e.name->text : std::string();
  LogOnce(fmt::format("{}/{}/{}", c.menu, index, problem), LogLevel::Error,
          fmt::format("{}: entry {}{} is shown locked and cannot be bought: {}", c.menu, index,
                      shown.empty() ? std::string() : " (\"" + shown + "\")", problem));
  return false;
}

// A 0 can also be a real price, since Problem rejects only negative ones; Sellable tells the two
// cases apart.
int ShopList::PriceOf(int index, const ShopCatalogue& c) {
  return c.prices && index >= 0 && index < static_cast<int>(c.prices->size()) ? (*c.prices)[index] : 0;
}

std::vector<bool> ShopList::Redraw(const std::vector<ShopEntryView>& entries, const ShopCatalogue& c, Color opened,
                                   Color locked) {
  SettingsStore& store = SettingsStore::Current();
  std::vector<bool> owned(entries.size(), false);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const ShopEntryView& e = entries[i];
    // Any widget may be missing here, hence the null checks that the sellable path below does
    // without.
    if (!Sellable(entries, i, c)) {
      if (e.iconLock) e.iconLock->SetActive(true);
      if (e.priceText) e.priceText->SetActive(false);
      if (e.image) e.image->color = locked;
      continue;
    }
    // Only a stored 1 counts as owned.
    owned[i] = store.GetInt(c.soldKey(i)) == 1;
    // The lock shows with the price, so that the affordability shake can be seen.
    e.iconLock->SetActive(!owned[i]);
    e.priceText->SetActive(!owned[i]);
    e.image->color = owned[i] ? opened : locked;
    if (!owned[i]) e.priceLabel->SetText(std::to_string(PriceOf(i, c)));
  }
  return owned;
}

void ShopList::MarkAffordable(Scene& scene, const std::vector<ShopEntryView>& entries, const ShopCatalogue& c,
                              int coins, std::vector<Tween>& shakes) {
  // The previous check's shakes are replaced, not left to fight over the same locks.
  StopAll(shakes);
  // One slot per entry keeps each tween at the index of its lock; entries without a shake keep a
  // default Tween.
  shakes.resize(entries.size());
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (!Sellable(entries, i, c)) continue;
    const ShopEntryView& e = entries[i];
    // A balance equal to the price is enough: 500 coins turn a price of 500 green, 499 leave it
    // white.
    if (coins < PriceOf(i, c)) {
      e.priceLabel->color = Color::White();
      continue;
    }
    e.priceLabel->color = Color::Green();
    Transform& lock = e.iconLock->transform();
    // A shake killed midway is not completed and can leave the lock tilted, so the new one starts
    // from a straight lock.
    lock.SetLocalAngle(0);
    shakes[i] = Tweens::Of(scene).PunchRotation(lock, 20.f, 2.f, 5, 0.5f).SetRealTime().SetLoops(3).SetDelay(1.f);
  }
}

void ShopList::StopAll(std::vector<Tween>& tweens) {
  for (Tween& t : tweens) t.Kill(false);
  tweens.clear();
}

std::string ShopList::MissingCoins(int price, int coins) {
  // Widened before the subtraction, so that extreme values cannot overflow int. A price of 500
  // with 499 coins gives 1 and the singular "coin".
  const long long missing = static_cast<long long>(price) - coins;
  return fmt::format("You need {} more coin{}", missing, missing == 1 ? "" : "s");
}

std::string ShopList::Question(const TextLabel* name) {
  return "Do you want to buy " + (name ? name->text : std::string()) + "?";
}

// Only the first component of the type is looked at: if its field is absent or not a string, the
// result is empty and later components of that type are not tried.
std::string ShopList::RootStringField(const Template& t, const char* componentType, const char* field) {
  const Data* comps = t.data().find("components");
  if (!comps || !comps->isArray()) return {};
  for (const Data& comp : comps->elements()) {
    const Data* type = comp.find("type");
    if (!type || !type->isString() || type->asString() != componentType) continue;
    const Data* value = comp.find(field);
    return value && value->isString() ? value->asString() : std::string();
  }
  return {};
}

void ShopList::ShowCatalogueName(const ShopEntryView& e, const std::string& name) {
  if (e.name && !name.empty()) e.name->SetText(name);
}

// Takes no coins and does not check ownership. Calling it twice for one item would raise both
// counters twice, so the caller has to make sure that the item is not yet sold.
void ShopList::StorePurchase(const std::string& soldKey, const char* counterKey) {
  SettingsStore& store = SettingsStore::Current();
  store.SetInt(ProgressKeys::WasFirstBuy, 1);
  store.SetInt(soldKey, 1);
  store.SetInt(counterKey, store.GetInt(counterKey) + 1);
  store.SetInt(ProgressKeys::BoughtContentAmount, store.GetInt(ProgressKeys::BoughtContentAmount) + 1);
}
