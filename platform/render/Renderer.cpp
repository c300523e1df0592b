/*
 * Collects the scene's enabled renderables each frame, sorts them and draws them through one
 * Painter, followed by the optional interface and overlay callbacks. OnLateFrame prepares the main
 * camera; OnDraw then runs DrawFrame, saves a requested screenshot and presents. The item list is
 * a member so that its memory is reused from frame to frame.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Affine2.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/EnabledList.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderable.h"
#include "platform/render/Vignette.h"

namespace hurtle {

Renderer::Renderer(RenderTarget& target) : target_(target), painter_(std::make_unique<Painter>(target)) {}

Renderer::~Renderer() = default;

int Renderer::width() const { return target_.width(); }
int Renderer::height() const { return target_.height(); }

void Renderer::OnLateFrame(Scene& scene) {
  Camera* camera = Camera::Main(scene);
  if (!camera) return;
  // Set before the follow step, so that step works with the current size after a window resize.
  camera->SetPixelSize(width(), height());
  FollowCamera::UpdateMainCamera(scene);
}

void Renderer::DrawFrame(Scene& scene) {
  Painter& p = *painter_;
  p.BeginFrame();
  // SetCamera stores an id, not a pointer, so the camera is looked up anew each frame; when that
  // yields none, the main camera is used.
  Camera* camera = dynamic_cast<Camera*>(Object::Find(camera_));
  if (!camera) camera = Camera::Main(scene);
  // Stays 0 when the interface covers the world or there is no camera.
  drawn_ = 0;
  if (coverTest_ && coverTest_(scene, p.width(), p.height())) {
    // The interface hides the world: none of it is drawn, nor made into pictures.
    p.Clear(camera ? camera->backgroundColor : Color::Black());
  } else if (camera) {
    camera->SetPixelSize(p.width(), p.height());
    p.Clear(camera->backgroundColor);
    items_.clear();
    std::size_t sequence = 0;
    // The list is not limited to one scene, so renderables of other scenes are filtered out here.
    for (Renderable* r : EnabledList<Renderable>::Items())
      if (&r->scene() == &scene) items_.push_back({r->sortingOrder, r->transform().position().z, sequence++, r});
    // std::sort does not keep equal items in order, so the sequence number settles ties. With
    // order 0, z = 5 is drawn before z = 1, and order 1 comes after both.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.sequence < b.sequence;
    });
    // The shake shifts only this copy of the matrix; the camera itself does not move.
    Affine2 view = camera->WorldToPixel();
    if (const auto* shake = camera->GetComponent<CameraShake>(); shake && shake->enabled()) {
      const Vec2 offset = shake->PixelOffset(p.height());
      view.tx += offset.x;
      view.ty += offset.y;
    }
    for (const Item& item : items_) item.renderable->Draw(p, view);
    drawn_ = static_cast<int>(items_.size());
    if (const auto* vignette = camera->GetComponent<Vignette>(); vignette && vignette->enabled()) vignette->Draw(p);
  } else {
    p.Clear(Color::Black());
  }
  p.Flush();
  if (interfacePass_) interfacePass_(scene, p);
  p.Flush();
  if (overlay_) overlay_(scene, p);
  p.EndFrame();
}

void Renderer::OnDraw(Scene& scene) {
  DrawFrame(scene);
  if (!screenshotPath_.empty()) {
    // Saved before Present, because a window's pixels must be read back before its buffers flip.
    const bool ok = target_.SavePng(screenshotPath_);
    if (ok) Log::Info("screenshot written to {}", screenshotPath_);
    // The path and callback are taken out before the call, so `done` may request another
    // screenshot for the next frame.
    screenshotPath_.clear();
    if (auto done = std::move(screenshotDone_)) done(ok);
  }
  target_.Present();
}

void Renderer::SetCamera(Camera* camera) { camera_ = camera ? camera->id() : ObjectId{}; }

// One request is held at a time: a second one before the next OnDraw replaces both path and
// callback.
void Renderer::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  screenshotPath_ = std::move(path);
  screenshotDone_ = std::move(done);
}

}  // namespace hurtle
