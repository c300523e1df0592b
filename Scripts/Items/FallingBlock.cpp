/*
 * Saves a block's pose at creation and writes it back on request, to the body as well as the
 * transform. RestoreBlock leaves the object's active state alone, so a hidden block must be
 * activated separately.
 */
#include "Scripts/Items/FallingBlock.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void FallingBlock::OnCreate() {
  _rigidbody = GetComponent<RigidBody>();
  _savedPosition = transform().position();
  _savedRotation = transform().angle();
}

void FallingBlock::HideBlock() { object().SetActive(false); }

void FallingBlock::RestoreBlock() {
  if (RigidBody* rb = _rigidbody.get()) {
    rb->SetBodyType(BodyType::Kinematic);
    // A kinematic body keeps moving at the speed it fell with; the restored block must stand still.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetPosition(_savedPosition.xy());
    rb->SetRotation(_savedRotation);
  }
  // The body takes just x and y, so z comes back through the transform.
  transform().SetPosition(_savedPosition);
  transform().SetAngle(_savedRotation);
}

void FallingBlock::Register(TypeRegistry& r) {
  r.Register<FallingBlock>("FallingBlock")
      .Operation("HideBlock", &FallingBlock::HideBlock)
      .Operation("RestoreBlock", &FallingBlock::RestoreBlock);
}
