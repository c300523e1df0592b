#pragma once
/// A subject blown away with dynamite: each tap on the play area sets off one charge at the tapped
/// point, up to `_explosionsAmount`. Every charge makes the parts dynamic and announces a launch;
/// a counter label jumps to the tap. The charges are copies of a template made once per subject;
/// the tap after the last one removes them 3 s later.
#include <memory>
#include <vector>

#include "Scripts/Items/Explosion.h"

namespace hurtle {
class Animator;
class Camera;
class Template;
class WorldText;
}  // namespace hurtle
class SubjectPusher;

class DynamiteClicker : public Explosion {
 public:
  // Designer fields (besides the explosion's).
  std::shared_ptr<const hurtle::Template> _templateExplosion;
  hurtle::Ref<hurtle::SceneObject> _textObject;
  hurtle::Ref<hurtle::WorldText> _labelText;
  int _explosionsAmount = 1;  // 0 or less becomes 1

  // Set by code.
  hurtle::Ref<hurtle::Camera> _camera;
  hurtle::Ref<hurtle::Animator> _textAnimator;  // optional
  hurtle::Ref<SubjectPusher> _subjectPusher;
  std::vector<hurtle::Ref<hurtle::SceneObject>> _poolList;
  int _usedExplosions = 0;
  hurtle::Ref<hurtle::SceneObject> _explosion;
  hurtle::Vec3 _mousePosClick{};
  bool _isExploded = false;

  /// Game seconds between clearing the pool and the charges' removal (their effects play out).
  static constexpr float kPoolLifetime = 3;

  int RemainingExplosions() const { return _explosionsAmount - _usedExplosions; }

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void MakePool(const hurtle::Template& templateExplosion);
  void ClearPool();
  static hurtle::Routine DestroyAfter(std::vector<hurtle::Ref<hurtle::SceneObject>> objects, float seconds);
};
