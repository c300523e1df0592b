#pragma once
/// Keeps the floating "+N" labels of one moment apart: a new label starts where it covers none of
/// the labels still rising, stepping up over them (and aside when the stack grows tall). All
/// labels rise at the same pace, so labels placed apart stay apart.
#include "platform/core/Math.h"

namespace hurtle {
class WorldText;
}

class CoinLabelSpread {
 public:
  /// Seconds (game time) a label counts as rising: its animation's length.
  static constexpr float kRiseSeconds = 0.9f;
  /// Where the text starts above its holder, in world units (the rise animation's first key).
  static constexpr float kStartLift = 0.3f;
  /// How fast the text rises, world units per second (from 0.3 to 1.6 in the 0.9 s).
  static constexpr float kRiseSpeed = 1.3f / 0.9f;

  /// The holder position for `label` near `at` (world units) at game time `now`, clear of the
  /// other rising labels; the label is remembered as rising from there.
  static hurtle::Vec2 Place(hurtle::WorldText& label, hurtle::Vec2 at, float now);
  /// The box a label of `text` and `size` covers: half width and half height, world units.
  static hurtle::Vec2 HalfSize(int characters, float size);
  /// The label's size for a payment of `coins`: larger for larger payments, within bounds.
  static float SizeFor(int coins, float baseSize);
};
