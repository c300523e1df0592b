#pragma once
/// What a field decoder needs besides the value: where it is (file and JSON path, for error
/// messages), how to resolve object and component references inside the copy being built, and
/// whether this is a validation pass.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hurtle {

class SceneObject;
class Component;

class DecodeContext {
 public:
  DecodeContext(std::string file, SceneObject* root) : file_(std::move(file)), root_(root) {}

  /// Records an error at the current path: "<file>: <path>: <message>".
  void Error(std::string_view message);
  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::string& file() const { return file_; }

  /// JSON path of the value being decoded, like /children/2/components/0/pushForce.
  std::string path() const;
  void Push(std::string_view key) { path_.emplace_back(key); }
  void Push(std::size_t index) { path_.push_back(std::to_string(index)); }
  void Pop() { path_.pop_back(); }
  /// The keys and indices down to where the reader stands, as pushed.
  const std::vector<std::string>& steps() const { return path_; }

  /// A path from the copy's root ("Ragdoll/Head"); "" is the root itself; a leading '/' starts at
  /// the scene root. nullptr (and no error) when nothing is there: the caller reports it.
  SceneObject* ResolveObject(std::string_view path) const;
  /// "Path" (the first component there that `accept` takes) or "Path:TypeName" (the first of that
  /// registered type that `accept` takes). nullptr with the reason in `why` when there is none.
  Component* ResolveComponent(std::string_view path, bool (*accept)(const Component&), std::string* why) const;

  SceneObject* root() const { return root_; }
  /// The root is known only once the copy's root object exists.
  void SetRoot(SceneObject* root) { root_ = root; }

 private:
  std::string file_;
  SceneObject* root_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
};

/// Pushes a path step for the lifetime of the scope.
class PathScope {
 public:
  template <class K>
  PathScope(DecodeContext& ctx, K key) : ctx_(ctx) {
    ctx_.Push(key);
  }
  ~PathScope() { ctx_.Pop(); }
  PathScope(const PathScope&) = delete;

 private:
  DecodeContext& ctx_;
};

}  // namespace hurtle
