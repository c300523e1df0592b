#include "Scripts/Menu/TemplatePicture.h"

#include "Scripts/Utils/PolygonMesh2D.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

namespace {
// The area to show and the margin around it: a level's own camera area fits tightly; a vehicle's
// colliders leave out parts without one (wheels drawn over their axles), so it gets more room.
Bounds Frame(const SceneObject& copy, float& margin) {
  margin = 1.06f;
  if (auto* area = copy.GetComponent<PolygonCollider>()) return area->bounds();
  margin = 1.35f;
  bool any = false;
  Bounds b{{-2, -2}, {2, 2}};
  for (Collider* c : copy.GetComponentsInChildren<Collider>()) {
    Bounds cb = c->bounds();
    b = any ? Bounds{{std::min(b.min.x, cb.min.x), std::min(b.min.y, cb.min.y)},
                     {std::max(b.max.x, cb.max.x), std::max(b.max.y, cb.max.y)}}
            : cb;
    any = true;
  }
  return b;
}
}  // namespace

std::shared_ptr<const Sprite> TemplatePicture::Of(const Template& t, int width, int height, Color background) {
  static std::map<std::string, std::shared_ptr<const Sprite>> made;
  const std::string key = t.name() + "@" + std::to_string(width) + "x" + std::to_string(height);
  if (auto it = made.find(key); it != made.end()) return it->second;

  std::string error;
  std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(width, height, error);
  if (!target) {
    LogOnce("TemplatePicture/target", LogLevel::Error, "menu pictures cannot be drawn off-screen: " + error);
    return nullptr;
  }
  std::shared_ptr<const Sprite> picture;
  // The copy's components may draw from the game's one random source; a picture is made the first
  // time it is shown in this process, so it must leave the game's sequence as it found it.
  const Random::State random = Random::Save();
  {
    Scene scratch;
    SceneObject* copy = t.Instantiate(scratch);
    // The grounds' meshes are otherwise built before the first frame, which a picture never runs
    // (running one would let the copy's components act on the real game).
    for (PolygonMesh2D* mesh : copy->GetComponentsInChildren<PolygonMesh2D>(true)) mesh->BuildMesh();
    // Hints written into the world ("pull back and let go") are for play: in a thumbnail they are
    // unreadable, and outside the framed colliders they would be cut in half.
    for (WorldText* hint : copy->GetComponentsInChildren<WorldText>(true)) hint->SetEnabled(false);
    float margin = 1;
    const Bounds frame = Frame(*copy, margin);
    SceneObject* eye = scratch.CreateObject("PictureCamera");
    eye->transform().SetPosition(Vec3(frame.center(), -10));
    auto* camera = eye->AddComponent<Camera>();
    camera->SetPixelSize(width, height);
    const Vec2 half = frame.extents();
    camera->orthographicSize = std::max({half.y, half.x / camera->aspect(), 0.5f}) * margin;
    camera->backgroundColor = background;
    Renderer renderer(*target);
    renderer.DrawFrame(scratch);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (target->ReadPixels(rgba, w, h)) picture = Sprite::FromPixels("picture/" + t.name(), w, h, std::move(rgba));
  }
  Random::Restore(random);
  made[key] = picture;
  return picture;
}
