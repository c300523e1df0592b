#pragma once
/// A key the ragdoll picks up during a push; picking it raises a designer event (a way opens, for
/// example). The level's key collector makes it ready again at every restart.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class Animator;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class Key : public hurtle::Component {
 public:
  // Designer fields.
  /// Plays "KeyTaken" and "KeyReady"; a key without one can still be taken.
  hurtle::Ref<hurtle::Animator> KeyAnimator;
  std::string _soundTaken;
  hurtle::DesignerEvent OnKeyTaken;

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  bool KeyTaken = false;

  /// Ready again: KeyTaken cleared, the animator told "KeyReady".
  void MakeReady();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnTriggerEnter(const hurtle::TriggerContact& contact) override;
};
