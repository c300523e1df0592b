#pragma once
/// Collects the resettable objects below it once, before its first frame, and resets them when a
/// designer event calls ResetAllChildren (a level's restart event).
#include <vector>

#include "Scripts/Interfaces/IResetable.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class ChildrenResetter : public hurtle::Component {
 public:
  bool FindChildrenOfChildren = false;
  /// Entries are checked for life before each reset (the objects may be destroyed).
  std::vector<std::pair<hurtle::Ref<hurtle::Component>, Interfaces::IResetable*>> resetList;

  void ResetAllChildren();
  /// Components of type T on `start` and its active descendants, parent first.
  template <class T>
  static std::vector<T*> GetAllChildren(hurtle::SceneObject& start) {
    std::vector<T*> out;
    start.Walk(false, [&](const hurtle::SceneObject& o) {
      for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (T* t = dynamic_cast<T*>(o.component(i)); t && !o.component(i)->destroyQueued()) out.push_back(t);
      return true;
    });
    return out;
  }

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;

 private:
  void GetResetablesInChildren();
  void Add(Interfaces::IResetable* r);
};
