#include "Scripts/Items/ProjectilePool.h"

#include "platform/core/SceneObject.h"
#include "platform/data/Template.h"

using namespace hurtle;

void ProjectilePool::Build(const Template& projectile, SceneObject& parent, int count, std::vector<Ref<SceneObject>>& out) {
  out.reserve(out.size() + static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    // Built at the scene root first: the template's pose is a world pose, kept when it moves below.
    SceneObject* copy = projectile.Instantiate(parent.scene(), nullptr);
    copy->SetParent(&parent, /*keepWorldPose=*/true);
    copy->SetActive(false);
    out.emplace_back(copy);
  }
}

void ProjectilePool::Reactivate(SceneObject& copy) {
  if (copy.activeSelf()) copy.SetActive(false);
  copy.SetActive(true);
}
