#pragma once
/// Identity of everything that can die (scene objects, components, assets bound to the scene) and the
/// weak handles that point to it. A handle holds an index and a generation; when the target is
/// destroyed its slot's generation moves on, so a stale handle reads as missing, never dangles.
/// Main thread only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace hurtle {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never used: a default id is empty
  std::uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  /// The live object behind `id`, or nullptr when it has been destroyed (or the id is empty).
  static Object* Find(ObjectId id);
  /// Number of live objects, for leak checks.
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

/// Weak handle to an Object of type T (T derives from Object). Reads as nullptr once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Object* o = Object::Find(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a missing object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  /// True when the handle once pointed somewhere (the target may be gone by now).
  bool wasSet() const { return static_cast<bool>(id_); }

 private:
  ObjectId id_;
};

}  // namespace hurtle
