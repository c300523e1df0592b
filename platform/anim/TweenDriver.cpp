/*
 * Turns a tween's progress into values written through a setter. Capture must run before the first
 * Apply, because both drivers work from the start value it stores. One driver blends from that
 * start to a fixed end; the other adds a decaying swing, computed by PunchOffset, and returns to
 * the start.
 */
#include "platform/anim/TweenDriver.h"

#include <cmath>

namespace hurtle {

namespace {

// These overloads give ValueDriver one name to call for each value type it is built with.
float Lerp(float a, float b, float t) { return math::LerpUnclamped(a, b, t); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Capture() override { start_ = get_(); }
  void Apply(float raw, float eased) override {
    // The ends are tested on raw because eased can pass 1 midway under OutBack, and testing it
    // would snap to the end value too early.
    if (raw <= 0) set_(start_);
    else if (raw >= 1) set_(end_);
    else set_(Lerp(start_, end_, eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{}, end_;
};

template <class T>
class PunchDriver final : public TweenDriver {
 public:
  PunchDriver(std::function<T()> get, std::function<void(T)> set, T punch, int vibrato, float elasticity)
      : get_(std::move(get)), set_(std::move(set)), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}
  void Capture() override { start_ = get_(); }
  // The eased progress is ignored, so a tween's ease setting has no effect on a punch.
  void Apply(float raw, float) override {
    // The ends write the start value itself, so a finished punch leaves no rounding behind.
    if (raw <= 0 || raw >= 1) set_(start_);
    else set_(start_ + punch_ * PunchOffset(raw, vibrato_, elasticity_));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{}, punch_;
  int vibrato_;
  float elasticity_;
};

}  // namespace

template <class T>
std::unique_ptr<TweenDriver> TweenDriver::Value(std::function<T()> get, std::function<void(T)> set, T end) {
  return std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end);
}

template <class T>
std::unique_ptr<TweenDriver> TweenDriver::Punch(std::function<T()> get, std::function<void(T)> set, T punch,
                                                int vibrato, float elasticity) {
  return std::make_unique<PunchDriver<T>>(std::move(get), std::move(set), punch, vibrato, elasticity);
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here; a new type needs its own line, and for Value also a Lerp overload.
template std::unique_ptr<TweenDriver> TweenDriver::Value<float>(std::function<float()>, std::function<void(float)>, float);
template std::unique_ptr<TweenDriver> TweenDriver::Value<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2);
template std::unique_ptr<TweenDriver> TweenDriver::Value<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3);
template std::unique_ptr<TweenDriver> TweenDriver::Value<Color>(std::function<Color()>, std::function<void(Color)>, Color);
template std::unique_ptr<TweenDriver> TweenDriver::Punch<float>(std::function<float()>, std::function<void(float)>, float,
                                                                int, float);
template std::unique_ptr<TweenDriver> TweenDriver::Punch<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                                                               int, float);

float TweenDriver::PunchOffset(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  const int peaks = 2 * std::max(vibrato, 1);
  elasticity = math::Clamp01(elasticity);
  // Indexes outside the range mean rest, which supplies the zero at both ends. Vibrato 2 with
  // elasticity 0.5 has four peaks: 1, -0.375, 0.5, -0.125.
  auto peak = [&](int j) {
    if (j < 0 || j >= peaks) return 0.f;
    float size = 1.f - static_cast<float>(j) / static_cast<float>(peaks);
    return j % 2 == 0 ? size : -size * elasticity;
  };
  // Keyframes: 0, peak 0 .. peak n-1, 0. The first and last legs are half swings (rest to peak),
  // the others whole swings (peak to peak), so the legs weigh 0.5, 1, ..., 1, 0.5 of `peaks` in all.
  float x = t * static_cast<float>(peaks);
  int leg;
  float s;
  // Finds the leg and the position s within it. With those four peaks, t = 0.5 gives x = 2 and y =
  // 1.5, so leg 2 at s = 0.5, halfway from -0.375 to 0.5: an offset of 0.0625.
  if (x < 0.5f) {
    leg = 0;
    s = x / 0.5f;
  } else if (x >= static_cast<float>(peaks) - 0.5f) {
    leg = peaks;
    s = (x - (static_cast<float>(peaks) - 0.5f)) / 0.5f;
  } else {
    float y = x - 0.5f;
    leg = 1 + static_cast<int>(std::floor(y));
    s = y - std::floor(y);
  }
  float from = peak(leg - 1), to = peak(leg);
  // The cosine blend has zero slope at both ends of a leg, so neighbouring legs join without a
  // kink.
  float smooth = (1 - std::cos(s * kPi)) / 2;
  return from + (to - from) * smooth;
}

}  // namespace hurtle
