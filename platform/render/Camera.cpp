/*
 * Keeps the enabled cameras in a shared list, from which Main picks one for a scene. The
 * conversions scale by pixelsPerUnit about the camera's position, which lands on the picture's
 * centre. Only WorldToPixel turns y downwards.
 */
#include "platform/render/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Affine2.h"
#include "platform/render/EnabledList.h"

namespace hurtle {

Camera::~Camera() { EnabledList<Camera>::Remove(this); }
void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }

Camera* Camera::Main(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : EnabledList<Camera>::Items()) {
    if (&c->scene() != &scene) continue;
    if (c->object().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::SetPixelSize(int width, int height) {
  if (width > 0 && height > 0) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
}

float Camera::pixelsPerUnit() const {
  // Height 1080 and size 5 give 1080 / 10 = 108. The floor keeps a zero or negative size from
  // dividing by zero or mirroring the view.
  return static_cast<float>(pixelHeight_) / (2.f * std::max(orthographicSize, 1e-4f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  return {c.x + (screen.x - pixelWidth_ * 0.5f) / ppu, c.y + (screen.y - pixelHeight_ * 0.5f) / ppu, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  return {(world.x - c.x) * ppu + pixelWidth_ * 0.5f, (world.y - c.y) * ppu + pixelHeight_ * 0.5f, world.z - c.z};
}

Affine2 Camera::WorldToPixel() const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  // With ppu 108, height 1080 and the camera at y 2, a point at y 3 maps to -324 + 540 + 216 =
  // 432, above the centre row 540.
  return {ppu, 0, 0, -ppu, pixelWidth_ * 0.5f - c.x * ppu, pixelHeight_ * 0.5f + c.y * ppu};
}

}  // namespace hurtle
