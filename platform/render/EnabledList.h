#pragma once
/// The enabled components of one type across all scenes, kept by the components themselves
/// (added in OnEnable, removed in OnDisable and in the destructor), so the renderer and the event
/// system find what to draw without scanning every component of the scene.
#include <algorithm>
#include <vector>

namespace hurtle {

template <class T>
class EnabledList {
 public:
  static void Add(T* item) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
  }
  static void Remove(T* item) { std::erase(Items(), item); }
  /// In the order they were enabled. Copy before calling code that may enable or disable others.
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace hurtle
