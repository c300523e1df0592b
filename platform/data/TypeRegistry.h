#pragma once
/// The type registry: component type names with their factories, designer fields and the public
/// operations that designer events may call. Templates and the driver go through it.
///
///   void RegisterPhysicsTypes(TypeRegistry& r) {
///     r.RegisterEnum<BodyType>("BodyType", {{"Dynamic", BodyType::Dynamic}, ...});
///     r.Register<RigidBody>("RigidBody").Field("mass", &RigidBody::mass).Operation("WakeUp", &RigidBody::WakeUp);
///   }
///
/// Field types: bool, int, float, std::string, registered enums, Vec2, Vec3, Color, Curve, Gradient,
/// Ref<SceneObject>, Ref<T> of a component type, std::shared_ptr<const T> of an asset type (with an
/// AssetLoader<T>), registered structs, DesignerEvent, and std::vector of any of these.
/// A member's type may also be given its own FieldCodec specialisation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/FieldCodec.h"

namespace hurtle {

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages and the driver
  std::function<void(Component&, const Data&, DecodeContext&)> decode;
  std::function<Data(const Component&)> encode;
};

struct OperationInfo {
  std::string name;
  bool takesArgument = false;
  std::string argumentType;
  /// Checks an argument at load time (errors go to the context).
  std::function<void(const Data&, DecodeContext&)> check;
  /// `root` is the object that reference arguments are relative to (the copy's root).
  std::function<void(Component&, const Data&, SceneObject* root)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// Optional: runs once every designer field of a copy has been read (and so at validation too),
  /// for pieces a component cannot work without; errors go to the context. Bases' checks run too.
  std::function<void(const Component&, DecodeContext&)> check;

  /// Own fields first, then the base's.
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
  /// Every field of this type and its bases, base fields first.
  std::vector<const FieldInfo*> AllFields() const;
  bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  /// The process-wide registry (types are code, the same for every scene).
  static TypeRegistry& Get();

  /// Registers a component type that templates may create. Registering a name twice replaces it.
  template <class T>
  TypeBuilder<T> Register(std::string name);
  /// A base type that templates cannot create on its own (its fields are shared by derived types).
  template <class T>
  TypeBuilder<T> RegisterAbstract(std::string name);

  template <class E>
  void RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
    auto& table = EnumTable<E>::Get();
    table.name = std::move(name);
    table.entries.clear();
    for (auto& [n, v] : values) table.entries.push_back({n, static_cast<long long>(v)});
  }
  template <class S>
  StructBuilder<S> RegisterStruct(std::string name) {
    auto& table = StructTable<S>::Get();
    table.name = std::move(name);
    table.fields.clear();
    return StructBuilder<S>(table);
  }

  const TypeInfo* Find(std::string_view name) const;
  template <class T>
  const TypeInfo* Of() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : it->second;
  }
  /// The most derived registered type of a live component (nullptr when not registered).
  const TypeInfo* TypeOf(const Component& c) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Add(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A designer field, stored in templates under `name`.
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::TypeName();
    f.decode = [member](Component& c, const Data& d, DecodeContext& ctx) {
      FieldCodec<M>::Decode(d, static_cast<T&>(c).*member, ctx);
    };
    f.encode = [member](const Component& c) { return FieldCodec<M>::Encode(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A field behind a getter and a setter (for values that need work when they change).
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Property(std::string name, V (C::*getter)() const, void (C::*setter)(V)) {
    using M = std::remove_cvref_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::TypeName();
    f.decode = [setter](Component& c, const Data& d, DecodeContext& ctx) {
      M value{};
      FieldCodec<M>::Decode(d, value, ctx);
      if (!ctx.failed()) (static_cast<T&>(c).*setter)(value);
    };
    f.encode = [getter](const Component& c) { return FieldCodec<M>::Encode((static_cast<const T&>(c).*getter)()); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A public operation that designer events may call, without an argument.
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Operation(std::string name, void (C::*fn)()) {
    OperationInfo op;
    op.name = std::move(name);
    op.check = [](const Data& d, DecodeContext& ctx) {
      if (!d.isNull()) ctx.Error("this operation takes no argument");
    };
    op.invoke = [fn](Component& c, const Data&, SceneObject*) { (static_cast<T&>(c).*fn)(); };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  /// A public operation with one argument (int, float, bool, string, enum, object or component reference).
  template <class C, class A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Operation(std::string name, void (C::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    OperationInfo op;
    op.name = std::move(name);
    op.takesArgument = true;
    op.argumentType = FieldCodec<V>::TypeName();
    op.check = [](const Data& d, DecodeContext& ctx) {
      V v{};
      FieldCodec<V>::Decode(d, v, ctx);
    };
    op.invoke = [fn](Component& c, const Data& d, SceneObject* root) {
      V v{};
      DecodeContext ctx("", root ? root : &c.object());
      FieldCodec<V>::Decode(d, v, ctx);
      (static_cast<T&>(c).*fn)(v);
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  /// A load-time check of the whole component, after all its fields (see TypeInfo::check).
  template <class F>
  TypeBuilder& Check(F fn) {
    info_.check = [fn](const Component& c, DecodeContext& ctx) { fn(static_cast<const T&>(c), ctx); };
    return *this;
  }

  /// Inherits the fields and operations of an already registered base type.
  template <class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Base() {
    info_.base = TypeRegistry::Get().Of<B>();
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered types");
  TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> TypeRegistry::RegisterAbstract(std::string name) {
  TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
  info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  return TypeBuilder<T>(info);
}

}  // namespace hurtle
