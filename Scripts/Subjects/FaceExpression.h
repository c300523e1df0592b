#pragma once
/// On the figure's head: shows the face that fits the push. Calm while the figure waits for the
/// launch (its head still kinematic), alarmed from the launch on, dazed once the ragdoll has come
/// to rest. Only the head's picture changes; the body, its collider and its tint stay.
#include <memory>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class RigidBody;
class SpriteRenderer;
class SvgPicture;
class TypeRegistry;
}  // namespace hurtle

class FaceExpression : public hurtle::Component {
 public:
  enum class Mood { Calm, Alarmed, Dazed };

  // designer
  hurtle::Ref<hurtle::SpriteRenderer> _face;
  hurtle::Ref<hurtle::RigidBody> _head;
  std::shared_ptr<const hurtle::SvgPicture> _calm, _alarmed, _dazed;

  Mood mood() const { return mood_; }

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Show(Mood m);
  Mood mood_ = Mood::Calm;
  bool rested_ = false;
  hurtle::CallbackId restListener_ = 0;
};
