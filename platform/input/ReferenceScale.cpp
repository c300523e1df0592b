#include "platform/input/ReferenceScale.h"

#include <cmath>

namespace hurtle {

float ReferenceScale(float width, float height, float referenceWidth, float referenceHeight, float match) {
  if (width <= 0 || height <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.f;
  const float logW = std::log2(width / referenceWidth);
  const float logH = std::log2(height / referenceHeight);
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace hurtle
