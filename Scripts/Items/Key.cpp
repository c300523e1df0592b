/*
 * Latches KeyTaken on the first accepted trigger contact, then tells the animator, the sound and
 * the designer event. MakeReady releases the latch, so the next contact counts again.
 */
#include "Scripts/Items/Key.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/ItemSound.h"
#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContact.h"

using namespace hurtle;

void Key::OnCreate() { _gameManager = GameManager::instance; }

void Key::OnTriggerEnter(const TriggerContact& contact) {
  if (contact.collider && !contact.collider->isTrigger()) return;
  if (KeyTaken || !contact.CompareTag("Ragdoll")) return;
  // Set before the event is raised, so that further ragdoll parts entering the trigger cannot take
  // the same key twice.
  KeyTaken = true;
  if (Animator* a = KeyAnimator.get()) {
    a->SetTrigger("KeyTaken");
    // Clears the opposite trigger, so that a KeyReady request still pending cannot play after the
    // pickup.
    a->ResetTrigger("KeyReady");
  }
  ItemSound::Play(_gameManager, _soundTaken);
  OnKeyTaken.Invoke();
}

void Key::MakeReady() {
  KeyTaken = false;
  // A key without an animator is simply ready again.
  if (Animator* a = KeyAnimator.get()) {
    a->ResetTrigger("KeyTaken");
    a->SetTrigger("KeyReady");
  }
}

void Key::Register(TypeRegistry& r) {
  r.Register<Key>("Key")
      .Field("KeyAnimator", &Key::KeyAnimator)
      .Field("_soundTaken", &Key::_soundTaken)
      .Field("OnKeyTaken", &Key::OnKeyTaken);
}
