#include "Scripts/Subjects/CoinLabelSpread.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

namespace {

struct Rising {
  Ref<WorldText> label;
  float since;
  Vec2 start, half;  // where the text started, world units
};

std::vector<Rising>& Labels() {
  static std::vector<Rising> labels;
  return labels;
}

bool Overlap(Vec2 a, Vec2 ha, Vec2 b, Vec2 hb) {
  return std::fabs(a.x - b.x) < ha.x + hb.x && std::fabs(a.y - b.y) < ha.y + hb.y;
}

}  // namespace

Vec2 CoinLabelSpread::HalfSize(int characters, float size) {
  // Bold digits are about 0.62 of the line high; the pop at the start grows them by a quarter.
  return {std::max(1, characters) * 0.62f * size * 0.5f * 1.1f, size * 0.5f * 1.05f};
}

float CoinLabelSpread::SizeFor(int coins, float baseSize) {
  const float grow = 0.85f + 0.32f * std::log(static_cast<float>(std::max(coins, 1)));
  return baseSize * std::clamp(grow, 0.85f, 2.f);
}

Vec2 CoinLabelSpread::Place(WorldText& label, Vec2 at, float now) {
  auto& labels = Labels();
  std::erase_if(labels, [&](const Rising& r) {
    const WorldText* t = r.label.get();
    return !t || t == &label || now - r.since > kRiseSeconds || now < r.since;
  });
  const Vec2 half = HalfSize(static_cast<int>(label.text.size()), label.size);
  auto clear = [&](Vec2 holder) {
    const Vec2 text = holder + Vec2{0, kStartLift};
    // Where each earlier label's text is now: its animation may not have moved it yet this frame.
    for (const Rising& r : labels)
      if (Overlap(text, half, r.start + Vec2{0, kRiseSpeed * (now - r.since)}, r.half)) return false;
    return true;
  };
  // Up over the others first, a few rows; then columns beside, nearest first.
  Vec2 chosen = at + Vec2{0, 4 * half.y * 2.1f};
  bool found = false;
  for (int column : {0, 1, -1, 2, -2}) {
    for (int row = 0; row < 4 && !found; ++row) {
      const Vec2 holder = at + Vec2{column * half.x * 2.2f, row * half.y * 2.1f};
      if (clear(holder)) {
        chosen = holder;
        found = true;
      }
    }
    if (found) break;
  }
  labels.push_back({&label, now, chosen + Vec2{0, kStartLift}, half});
  return chosen;
}
