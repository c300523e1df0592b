/*
 * Computes the interface scale as the smaller axis ratio: 1024 × 768 gives min(0.533, 0.711) =
 * 0.533.
 */
#include "platform/input/ReferenceScale.h"

#include <algorithm>

namespace hurtle {

float ReferenceScale(float width, float height, float referenceWidth, float referenceHeight) {
  // Input::ScreenToReference divides by this result.
  if (width <= 0 || height <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.f;
  return std::min(width / referenceWidth, height / referenceHeight);
}

}  // namespace hurtle
