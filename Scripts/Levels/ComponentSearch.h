#pragma once
/// Recursive component search: the first component of type T on every descendant of `tr`
/// (inactive ones included), depth first; `tr` itself is never included.
#include <vector>

#include "platform/core/SceneObject.h"

namespace ComponentSearch {

template <class T>
std::vector<T*>& GetComponentsRecurs(const hurtle::SceneObject& tr, std::vector<T*>& list) {
  for (std::size_t i = 0; i < tr.childCount(); ++i) {
    const hurtle::SceneObject& child = *tr.child(i);
    for (std::size_t c = 0; c < child.componentCount(); ++c) {
      if (T* t = dynamic_cast<T*>(child.component(c))) {
        list.push_back(t);
        break;
      }
    }
    GetComponentsRecurs(child, list);
  }
  return list;
}

/// The same with a new list.
template <class T>
std::vector<T*> GetComponentsRecurs(const hurtle::SceneObject& tr) {
  std::vector<T*> list;
  GetComponentsRecurs(tr, list);
  return list;
}

}  // namespace ComponentSearch
