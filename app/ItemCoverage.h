#pragma once
/// Which items of a level the subject met during one push: an item is met when a collider of the
/// subject (the figure or any part of its vehicle) touches or enters a collider of the item or of
/// something the item made (an arrow, a rain bomb), or when one of the item's explosions goes off
/// with a body of the subject within its radius, or within the radius of an earlier explosion of a
/// met item, or after lying within such an explosion when it went off (the next bombs of a chain
/// the subject set off, even when the blast threw them away first).
///
/// The items are the direct children of the level's root that hold one of the game's item
/// components (bombs, kickers, zones, blocks, keys, coins, shooters, spikes...); plain ground,
/// props, start points and marks are not items. The simulator uses it for its coverage columns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hurtle {
class SceneObject;
}

class ItemCoverage {
 public:
  using IsItem = std::function<bool(const hurtle::SceneObject&)>;

  /// True for an object that holds a level item component of the game in its subtree.
  static bool GameItem(const hurtle::SceneObject& object);
  /// The names of the items of `level`, as names() lists them, without listening to anything.
  static std::vector<std::string> Names(const hurtle::SceneObject& level, const IsItem& isItem = GameItem);

  /// Lists the items of `level` and starts listening on every collider and body of `subject`
  /// (a component on each of those objects, left in place: it only records).
  ItemCoverage(hurtle::SceneObject& level, hurtle::SceneObject& subject, const IsItem& isItem = GameItem);
  ~ItemCoverage();
  ItemCoverage(const ItemCoverage&) = delete;
  ItemCoverage& operator=(const ItemCoverage&) = delete;

  /// The items' names in the order of the level's children.
  const std::vector<std::string>& names() const;
  /// Per item (same order): met so far.
  const std::vector<bool>& met() const;

  /// The farthest the subject's bodies got to the right so far (world x).
  float reachX() const;

  /// Marks the item that `touched` belongs to (itself or a descendant), if any.
  void Touch(const hurtle::SceneObject* touched);
  /// Item `index` exploded at `centre`: it is met when a body of the subject lies within `radius`,
  /// the centre lies within an earlier explosion of a met item, or the item (its root's position)
  /// lay within one when it went off.
  void Exploded(std::size_t index, hurtle::Vec2 centre, float radius);

  struct State;

 private:
  std::shared_ptr<State> state_;
};
