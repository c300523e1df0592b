#pragma once
/// Easing curves for tweens: each maps progress 0..1 to eased progress, with 0 -> 0 and 1 -> 1.
/// New tweens use OutQuad (fast start, gentle stop) unless told otherwise.

namespace hurtle {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  /// Overshoots the end a little and settles back.
  OutBack,
};

/// The ease every new tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for `t` in 0..1 (values outside are clamped).
float ApplyEase(Ease ease, float t);

}  // namespace hurtle
