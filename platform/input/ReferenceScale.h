#pragma once
/// The interface is laid out for a reference screen of 1920 × 1080 pixels and scaled to the real one.
namespace hurtle {

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;

/// Pixels per reference pixel on a `width` × `height` screen: the largest scale at which the whole
/// reference screen fits inside, so windows laid out for it stay on screen at any shape (4:3, 16:9,
/// 21:9); elements anchored to the edges still reach them.
float ReferenceScale(float width, float height, float referenceWidth = kReferenceWidth,
                     float referenceHeight = kReferenceHeight);

}  // namespace hurtle
