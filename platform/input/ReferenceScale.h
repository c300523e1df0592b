#pragma once
/// The interface is laid out for a reference screen of 1920 × 1080 pixels and scaled to the real one.
namespace hurtle {

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;

/// Pixels per reference pixel on a `width` × `height` screen. `match` blends between fitting the
/// width (0) and the height (1) on a logarithmic scale, so 0.5 keeps the area roughly right on
/// both wider and narrower screens than 16:9.
float ReferenceScale(float width, float height, float referenceWidth = kReferenceWidth,
                     float referenceHeight = kReferenceHeight, float match = 0.5f);

}  // namespace hurtle
