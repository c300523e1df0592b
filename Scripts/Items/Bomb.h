#pragma once
/// A bomb in a level, dropped by a bomb rain or fired by a shooter: goes off when an object with
/// one of its tags enters its trigger area, once until it is enabled again.
#include <string>
#include <vector>

#include "Scripts/Interfaces/IShootable.h"
#include "Scripts/Items/Explosion.h"

class Bomb : public Explosion, public Interfaces::IShootable {
 public:
  /// Designer: object tags that set the bomb off; empty means only other explosions can.
  std::vector<std::string> _explosionTags;
  /// Designer aid for level editors (a wire circle of the radius); the game does not draw it.
  bool _showRadiusInEditor = false;
  bool _someTagTouched = false;

  /// Re-arms a pooled bomb: dynamic body, solid collider back on.
  void ClearState() override;

  static void Register(hurtle::TypeRegistry& r);

  void OnEnable() override;
  void OnTriggerEnter(const hurtle::TriggerContact& contact) override;
};
