#pragma once
/// Multicast callback: listeners run in the order they were added. Adding or removing listeners
/// while the callback runs is safe: a listener removed during a call is not called any more in that
/// call, and one added during a call is first called by the next call. With no listeners, Invoke does
/// nothing. Used both as a class-wide callback (a static member) and per instance.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hurtle {

using CallbackId = std::uint64_t;

template <class... Args>
class Callback {
 public:
  using Fn = std::function<void(Args...)>;

  /// Returns the id that Remove takes.
  CallbackId Add(Fn fn) {
    CallbackId id = ++lastId_;
    entries_.push_back({id, std::move(fn), true});
    return id;
  }

  /// Removes the listener; an unknown or already removed id is ignored.
  void Remove(CallbackId id) {
    for (auto& e : entries_) {
      if (e.id == id && e.alive) {
        e.alive = false;
        ++dead_;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& e : entries_) e.alive = false;
    dead_ = entries_.size();
    Compact();
  }

  bool Empty() const { return entries_.size() == dead_; }
  std::size_t Count() const { return entries_.size() - dead_; }

  void Invoke(Args... args) {
    if (Empty()) return;
    ++depth_;
    const std::size_t n = entries_.size();  // listeners added during the call wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].alive) continue;
      Fn fn = entries_[i].fn;  // a copy: the listener may remove itself or grow the list
      fn(args...);
    }
    --depth_;
    Compact();
  }

  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    CallbackId id;
    Fn fn;
    bool alive;
  };
  void Compact() {
    if (depth_ > 0 || dead_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    dead_ = 0;
  }
  std::vector<Entry> entries_;
  std::size_t dead_ = 0;
  int depth_ = 0;
  CallbackId lastId_ = 0;
};

}  // namespace hurtle
