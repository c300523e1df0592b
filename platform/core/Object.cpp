/*
 * Keeps the table that turns an ObjectId into a live object. The constructor takes a slot, the
 * destructor gives it back, and Find compares generations.
 */
#include "platform/core/Object.h"

#include <vector>

namespace hurtle {

namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};
Table& T() {
  // Built on first use, so objects constructed during static initialisation find it ready.
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  auto& t = T();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  auto& t = T();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // A reused slot thus has a new generation: handle {5, 1} misses once slot 5 holds {5, 2}.
  ++s.generation;
  t.free.push_back(id_.index);
  --t.live;
}

Object* Object::Find(ObjectId id) {
  if (!id) return nullptr;
  auto& t = T();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return T().live; }

}  // namespace hurtle
