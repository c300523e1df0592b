/*
 * Turns a template's JSON tree into scene objects in two passes: the first creates objects, sets
 * their members and attaches components, queuing a job for each; the second decodes the queued
 * fields, so a field can refer to an object that stands later in the tree. Problems collect in
 * decode contexts, one per template copied, and the build goes on past them. Check builds into a
 * scratch scene and keeps the first error, while the Instantiate methods log what they find. Build
 * opens the scene's build scope; the methods that keep the copy close it once its pose is final.
 */
#include "platform/data/Template.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

/// Builds copies of template data: objects and components first (inside a build scope, so no
/// component reacts yet), then every designer field, when every reference target exists.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(Scene& scene) : scene_(scene) {}

  // One component's fields, waiting for the second pass. The pointers are not owned: the template
  // data, the component and the context must stay in place until DecodeFields has run. `path` is
  // where the description stood, so that late errors still name the right spot.
  struct FieldJob {
    Component* component;
    const TypeInfo* type;
    const Data* fields;
    DecodeContext* ctx;
    std::vector<std::string> path;
    bool check = true;  // false for the override of a nested copy: its component is checked once
  };

  // Builds one node and what is below it, or returns nullptr with an error in `ctx`. `depth`
  // counts templates inside templates, not levels of children: a top-level build starts at 0, and
  // a copy at depth 33 is refused, which ends an endless inclusion.
  SceneObject* BuildObject(const Data& node, SceneObject* parent, DecodeContext& ctx, int depth) {
    if (depth > 32) {
      ctx.Error("templates nested more than 32 deep (does a template include itself?)");
      return nullptr;
    }
    if (!node.isObject()) {
      ExpectError(ctx, "an object description", node);
      return nullptr;
    }
    if (const Data* nested = node.find("template")) return BuildNested(node, *nested, parent, ctx, depth);

    std::string name = "Object";
    if (const Data* n = node.find("name")) {
      PathScope s(ctx, "name");
      FieldCodec<std::string>::Decode(*n, name, ctx);
    }
    SceneObject* obj = scene_.CreateObject(name, parent);
    // Members take effect at once, unlike component fields, so the transforms are in place when
    // the second pass measures world scales.
    ApplyObjectMembers(node, *obj, ctx, /*nested=*/false);
    if (const Data* comps = node.find("components")) {
      PathScope s(ctx, "components");
      if (!comps->isArray()) ExpectError(ctx, "a list of components", *comps);
      else
        for (std::size_t i = 0; i < comps->size(); ++i) {
          PathScope item(ctx, i);
          AddComponent((*comps)[i], *obj, ctx);
        }
    }
    if (const Data* kids = node.find("children")) {
      PathScope s(ctx, "children");
      if (!kids->isArray()) ExpectError(ctx, "a list of objects", *kids);
      else
        for (std::size_t i = 0; i < kids->size(); ++i) {
          PathScope item(ctx, i);
          // Same depth as the parent; only BuildNested raises it.
          BuildObject((*kids)[i], obj, ctx, depth);
        }
    }
    return obj;
  }

  // Runs the jobs in the order they were queued. A nested copy's own fields come before the
  // overrides from the node that included it, so the override wins, and with several levels the
  // outermost one has the last word.
  void DecodeFields() {
    for (std::size_t j = 0; j < jobs_.size(); ++j) {
      FieldJob& job = jobs_[j];
      // The path scopes of the first pass are long closed, so the saved steps are pushed again
      // here and popped after the fields.
      for (auto& p : job.path) job.ctx->Push(p);
      for (auto& [key, value] : job.fields->items()) {
        // AddComponent has already used these two.
        if (key == "type" || key == "enabled") continue;
        PathScope s(*job.ctx, key);
        const FieldInfo* f = job.type->FindField(key);
        if (!f) {
          job.ctx->Error("unknown field \"" + key + "\" of " + job.type->name);
          continue;
        }
        f->decode(*job.component, value, *job.ctx);
      }
      for (std::size_t i = 0; i < job.path.size(); ++i) job.ctx->Pop();
    }
    // Whole-component checks once every field is in, overrides of nested copies included.
    for (FieldJob& job : jobs_) {
      if (!job.check) continue;
      for (auto& p : job.path) job.ctx->Push(p);
      // Goes from the component's own type up through its bases, so a base's check also covers the
      // types derived from it.
      for (const TypeInfo* t = job.type; t; t = t->base)
        if (t->check) t->check(*job.component, *job.ctx);
      CheckPhysicalSize(*job.component, *job.type, *job.ctx);
      for (std::size_t i = 0; i < job.path.size(); ++i) job.ctx->Pop();
    }
    jobs_.clear();
  }

  // Owned here because jobs point to these contexts. Holding them by unique_ptr keeps their
  // addresses fixed while the vector grows, and Build reads their errors at the end.
  std::vector<std::unique_ptr<DecodeContext>> nestedContexts;

 private:
  // What the physics engine can take, checked on every collider with its object's world scale: a
  // shape far larger or smaller than these, or with a size of 0 or less, trips its assertions.
  static constexpr double kMaxWorldSize = 1e4;   // units (metres)
  static constexpr double kMinScale = 1e-4, kMaxScale = 1e4;
  static constexpr std::size_t kMaxVertices = 4096;
  static constexpr double kMaxParticles = 100000;

  // Reads the values back through the registry's encoders, so it needs no collider class, only the
  // type name and the field names. Types that are neither a ParticleSystem nor named "...Collider"
  // pass untouched.
  static void CheckPhysicalSize(const Component& c, const TypeInfo& type, DecodeContext& ctx) {
    if (type.name == "ParticleSystem") {
      // The pool is allocated whole at the first emission.
      if (const FieldInfo* f = type.FindField("maxParticles"); f && f->encode) {
        const Data d = f->encode(c);
        PathScope at(ctx, "maxParticles");
        if (d.isNumber() && (d.asNumber() < 0 || d.asNumber() > kMaxParticles))
          ctx.Error(fmt::format("the ParticleSystem on {} may hold 0 to {} particles, not {}", c.object().Path(),
                                kMaxParticles, d.ToJson()));
      }
      return;
    }
    if (!type.name.ends_with("Collider")) return;
    const Vec3 s = c.object().transform().lossyScale();
    // The sign is dropped, so mirrored objects are fine: a scale of (-3, 0.5) gives big 3 and
    // small 0.5. The z scale plays no part.
    const double big = std::max(std::fabs(s.x), std::fabs(s.y)), small = std::min(std::fabs(s.x), std::fabs(s.y));
    const std::string where = "the " + type.name + " on " + c.object().Path();
    // Finiteness is tested separately because comparisons with NaN are false and would let it
    // through. After this error the sizes are not measured, as a product with such a scale would
    // mean nothing.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || big > kMaxScale || small < kMinScale) {
      ctx.Error(fmt::format("{} has a world scale of ({}, {}); the physics takes {} to {}", where, s.x, s.y, kMinScale,
                            kMaxScale));
      return;
    }
    // Does nothing when the type lacks the field or the field has no encoder, so the calls below
    // can try every field name on every collider.
    auto sizeOf = [&](const char* field, auto check) {
      const FieldInfo* f = type.FindField(field);
      for (const TypeInfo* t = type.base; !f && t; t = t->base) f = t->FindField(field);
      if (!f || !f->encode) return;
      PathScope at(ctx, field);
      check(f->encode(c));
    };
    // Written as !(v > 0) so that NaN is refused too. The larger axis scale is used whichever way
    // the shape lies: a radius of 6000 at scale (2, 1) counts as 12000 units and is over the limit
    // of 10000.
    auto length = [&](const char* what, double v) {
      if (!(v > 0)) ctx.Error(fmt::format("{}: the {} must be more than 0, not {}", where, what, v));
      else if (v * big > kMaxWorldSize)
        ctx.Error(fmt::format("{}: a {} of {} at a scale of {} is {} units, more than the {} the physics takes", where,
                              what, v, big, v * big, kMaxWorldSize));
    };
    sizeOf("radius", [&](const Data& d) {
      if (d.isNumber()) length("radius", d.asNumber());
    });
    sizeOf("size", [&](const Data& d) {
      if (d.isArray())
        for (const Data& e : d.elements())
          if (e.isNumber()) length("size", e.asNumber());
    });
    // Handles a flat list of points and a list of paths alike, by looking at whether an element's
    // first entry is itself a list. [[0,0],[1,0],[1,1]] counts 3; two paths of three points each
    // count 6. The limit holds for the sum, not for each path.
    auto vertices = [&](const Data& d) {
      std::size_t n = 0;
      for (const Data& e : d.elements()) n += e.isArray() && !e.elements().empty() && e.elements()[0].isArray()
                                                  ? e.elements().size()
                                                  : 1;
      if (n > kMaxVertices) ctx.Error(fmt::format("{} has {} points, more than the {} it may have", where, n, kMaxVertices));
    };
    sizeOf("points", [&](const Data& d) {
      if (d.isArray()) vertices(d);
    });
    sizeOf("paths", [&](const Data& d) {
      if (d.isArray()) vertices(d);
    });
  }

  // The reader's path as steps, each key split at its own slashes and empty ones left out: the
  // steps of path() split at every '/'. Many copies are built, so no text is joined and split again.
  static std::vector<std::string> SplitPath(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    out.reserve(steps.size());
    for (const std::string& step : steps) {
      std::size_t from = 0;
      while (from <= step.size()) {
        // When no slash is left, find gives npos and min turns it into the end of the step, so the
        // last piece is taken and the loop ends. "a/b" gives "a" and "b"; an empty step gives
        // nothing.
        const std::size_t to = std::min(step.find('/', from), step.size());
        if (to > from) out.emplace_back(step, from, to - from);
        from = to + 1;
      }
    }
    return out;
  }

  // Sets only the members the node names. For a nested copy this runs on the finished object, so
  // whatever the node leaves out keeps the value from the copied template. Unknown keys are
  // errors, which catches misspelt members.
  void ApplyObjectMembers(const Data& node, SceneObject& obj, DecodeContext& ctx, bool nested) {
    for (auto& [key, value] : node.items()) {
      PathScope s(ctx, key);
      if (key == "name" || key == "components" || key == "children" || key == "template" || key == "override") {
        if (nested && (key == "components" || key == "children")) ctx.Error("a template copy takes no " + key);
        if (!nested && key == "override") ctx.Error("\"override\" belongs to a template copy ({\"template\": ...})");
        // These are handled by BuildObject or BuildNested, not here.
        continue;
      }
      if (key == "tag") {
        std::string tag;
        FieldCodec<std::string>::Decode(value, tag, ctx);
        obj.SetTag(tag);
      } else if (key == "layer") {
        if (value.isString()) {
          int l = Layers::NameToLayer(value.asString());
          if (l < 0) ctx.Error("unknown layer \"" + value.asString() + "\"");
          else obj.SetLayer(l);
        } else if (value.isInt() && value.asInt() >= 0 && value.asInt() < Layers::kCount) {
          obj.SetLayer(static_cast<int>(value.asInt()));
        } else {
          ExpectError(ctx, "a layer name or a number 0..31", value);
        }
      } else if (key == "active") {
        bool active = true;
        FieldCodec<bool>::Decode(value, active, ctx);
        obj.SetActive(active);
      } else if (key == "position") {
        // Decoding starts from the present value, here and for angle and scale, so a part that the
        // codec leaves alone keeps what it had.
        Vec3 p = obj.transform().localPosition();
        FieldCodec<Vec3>::Decode(value, p, ctx);
        obj.transform().SetLocalPosition(p);
      } else if (key == "angle") {
        float a = obj.transform().localAngle();
        FieldCodec<float>::Decode(value, a, ctx);
        obj.transform().SetLocalAngle(a);
      } else if (key == "scale") {
        Vec3 sc = obj.transform().localScale();
        // A single number scales all three axes: 2 becomes (2, 2, 2).
        if (value.isNumber()) {
          float u = sc.x;
          FieldCodec<float>::Decode(value, u, ctx);
          sc = {u, u, u};
        } else {
          FieldCodec<Vec3>::Decode(value, sc, ctx);
        }
        obj.transform().SetLocalScale(sc);
      } else {
        ctx.Error("unknown member \"" + key +
                  "\" of an object (name, tag, layer, active, position, angle, scale, components, children, template, override)");
      }
    }
  }

  // On an error the component is left out and the build goes on with the next, so one run can
  // gather several errors.
  void AddComponent(const Data& desc, SceneObject& obj, DecodeContext& ctx) {
    const Data* typeName = desc.isObject() ? desc.find("type") : nullptr;
    if (!typeName || !typeName->isString()) {
      ExpectError(ctx, "a component {\"type\": \"TypeName\", fields...}", desc);
      return;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName->asString());
    if (!type) {
      PathScope s(ctx, "type");
      ctx.Error("unknown component type \"" + typeName->asString() + "\"");
      return;
    }
    if (!type->create) {
      PathScope s(ctx, "type");
      ctx.Error(type->name + " cannot be created on its own");
      return;
    }
    std::unique_ptr<Component> c = type->create();
    // Attach takes the ownership away, and the job still needs the pointer.
    Component* raw = c.get();
    if (const Data* en = desc.find("enabled")) {
      PathScope s(ctx, "enabled");
      bool on = true;
      FieldCodec<bool>::Decode(*en, on, ctx);
      // Set before Attach, so the object receives the component with its enabled state already
      // decided.
      raw->SetEnabled(on);
    }
    obj.Attach(std::move(c));
    Queue(raw, type, desc, ctx);
  }

  void Queue(Component* c, const TypeInfo* type, const Data& fields, DecodeContext& ctx) {
    // Remember where we are: fields are decoded after the whole tree exists.
    jobs_.push_back({c, type, &fields, &ctx, SplitPath(ctx.steps())});
  }

  // Copies another template in place of this node, then lays the node's own name, members and
  // overrides over it. Errors inside the copied template go to its own context and carry its file;
  // errors in the node go to `ctx`.
  SceneObject* BuildNested(const Data& node, const Data& ref, SceneObject* parent, DecodeContext& ctx, int depth) {
    std::shared_ptr<const Template> t;
    {
      PathScope s(ctx, "template");
      if (!ref.isString()) {
        ExpectError(ctx, "a template's resource path", ref);
        return nullptr;
      }
      std::string error;
      t = Resources::Load(ref.asString(), error);
      if (!t) {
        ctx.Error(error);
        return nullptr;
      }
    }
    // The copy resolves its own references against its own root.
    auto inner = std::make_unique<DecodeContext>(t->file(), nullptr);
    DecodeContext& innerCtx = *inner;
    // Stored before the build, so its errors still reach Build when the copy fails and this
    // returns nullptr.
    nestedContexts.push_back(std::move(inner));
    SceneObject* obj = BuildObject(t->data(), parent, innerCtx, depth + 1);
    if (!obj) return nullptr;
    // The root exists only now, yet still in time: references are decoded later, in DecodeFields.
    innerCtx.SetRoot(obj);
    if (const Data* n = node.find("name")) {
      PathScope s(ctx, "name");
      std::string name;
      FieldCodec<std::string>::Decode(*n, name, ctx);
      obj->SetName(name);
    }
    ApplyObjectMembers(node, *obj, ctx, /*nested=*/true);
    if (const Data* ov = node.find("override")) {
      PathScope o(ctx, "override");
      if (!ov->isObject()) ExpectError(ctx, "{\"Type\": {fields}}", *ov);
      else
        for (auto& [typeName, fields] : ov->items()) {
          PathScope tscope(ctx, typeName);
          const TypeInfo* type = TypeRegistry::Get().Find(typeName);
          Component* target = nullptr;
          // Takes the first component that is an instance of the named type, so the name of a base
          // type also finds a derived component.
          for (std::size_t i = 0; type && !target && i < obj->componentCount(); ++i)
            if (type->isInstance(*obj->component(i))) target = obj->component(i);
          if (!target) ctx.Error("the copy's root has no " + typeName);
          else if (!fields.isObject()) ExpectError(ctx, "an object of fields", fields);
          else {
            // Queued with the component's actual type, so fields of a derived type can be
            // overridden through a base's name. The outer context goes along, so references in an
            // override are resolved against the including template's root, not the copy's.
            Queue(target, TypeRegistry::Get().TypeOf(*target), fields, ctx);
            jobs_.back().check = false;
          }
        }
    }
    return obj;
  }

  Scene& scene_;
  std::vector<FieldJob> jobs_;
};

namespace {
// Builds `t` into `scene`; with asScene its children go straight under the scene root.
SceneObject* Build(const Template& t, Scene& scene, SceneObject* parent, bool asScene, std::vector<std::string>& errors) {
  TemplateBuilder b(scene);
  // Not closed here: the caller calls EndBuild when the copy is to come alive, and Check leaves it
  // open.
  scene.BeginBuild();
  SceneObject* root = nullptr;
  DecodeContext ctx(t.file(), nullptr);
  if (asScene) {
    root = &scene.root();
    ctx.SetRoot(root);
    const Data* kids = t.data().find("children");
    PathScope s(ctx, "children");
    // A scene file without children builds nothing and is no error.
    for (std::size_t i = 0; kids && i < kids->size(); ++i) {
      PathScope item(ctx, i);
      b.BuildObject((*kids)[i], root, ctx, 0);
    }
  } else {
    root = b.BuildObject(t.data(), parent, ctx, 0);
    ctx.SetRoot(root);
  }
  // Has to follow SetRoot, because references are resolved against that root.
  b.DecodeFields();
  // The template's own errors come first, then those of nested copies in the order they were
  // begun. Check reports the front one.
  errors = ctx.errors();
  for (auto& n : b.nestedContexts)
    for (auto& e : n->errors()) errors.push_back(e);
  return root;
}

// Scene files and object files: the top-level members each may have.
bool CheckTopLevel(const Data& root, const std::string& file, std::string& error) {
  if (!root.isObject()) {
    error = file + ": /: expected an object description, got " + root.kindName();
    return false;
  }
  // Only a literal true makes a scene file. With any other value the file counts as an object, and
  // "scene" is then reported as an unknown member when it is built.
  if (const Data* s = root.find("scene"); s && s->isBool() && s->asBool()) {
    for (auto& [k, v] : root.items()) {
      // Build reads only the children of a scene file, so a "position" here would otherwise be
      // dropped without a word.
      if (k != "scene" && k != "children" && k != "name") {
        error = file + ": /" + k + ": unknown member of a scene file (scene, name, children)";
        return false;
      }
    }
    const Data* kids = root.find("children");
    // Build walks this list without looking at its kind, so it must be settled here.
    if (kids && !kids->isArray()) {
      error = file + ": /children: expected a list of objects, got " + kids->kindName();
      return false;
    }
  }
  return true;
}
}  // namespace

namespace {
// Consulted by FromFile alone; FromText and FromData check regardless.
bool checkOnFirstCopy = false;
}  // namespace

void Template::CheckOnFirstCopy(bool on) { checkOnFirstCopy = on; }

bool Template::checkingOnFirstCopy() { return checkOnFirstCopy; }

bool Template::Check(std::string& error) const {
  if (checked_) return true;
  // Validate by building a copy in a scratch scene: the same code path as a real copy, so whatever
  // passes here builds later. No component reacts: the build scope is never closed.
  std::vector<std::string> errors;
  {
    // Lives only for this block; the errors are plain strings and outlast it.
    Scene scratch;
    Build(*this, scratch, nullptr, isScene_, errors);
  }
  if (!errors.empty()) {
    error = errors.front();
    return false;
  }
  // Only success is remembered. A template that failed is built again at the next call.
  checked_ = true;
  return true;
}

std::shared_ptr<Template> Template::Parsed(Data root, const std::string& name, std::string& error) {
  if (!CheckTopLevel(root, name, error)) return nullptr;
  // The constructor is private, so make_shared cannot reach it.
  auto t = std::shared_ptr<Template>(new Template());
  t->name_ = name;
  t->file_ = name;
  t->root_ = std::move(root);
  const Data* s = t->root_.find("scene");
  t->isScene_ = s && s->isBool() && s->asBool();
  if (const Data* n = t->root_.find("name"); n && n->isString()) t->objectName_ = n->asString();
  return t;
}

std::shared_ptr<const Template> Template::FromData(Data root, const std::string& name, std::string& error) {
  auto t = Parsed(std::move(root), name, error);
  if (!t || !t->Check(error)) return nullptr;
  return t;
}

std::shared_ptr<const Template> Template::Read(std::string_view json, const std::string& name, bool check,
                                               std::string& error) {
  Data root;
  std::string parseError;
  if (!Data::Parse(json, root, parseError)) {
    error = name + ": " + parseError;
    return nullptr;
  }
  if (check) return FromData(std::move(root), name, error);
  return Parsed(std::move(root), name, error);
}

std::shared_ptr<const Template> Template::FromText(std::string_view json, const std::string& name, std::string& error) {
  return Read(json, name, /*check=*/true, error);
}

std::shared_ptr<const Template> Template::FromFile(const std::string& file, std::string& error) {
  // Binary mode hands the parser the bytes as stored, with no newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Read(ss.str(), file, /*check=*/!checkOnFirstCopy, error);
}

// Changes the shared template although it is const, so every holder sees the new value. Copies
// already made keep theirs.
bool Template::SetRootField(std::string_view componentType, std::string field, Data value) const {
  Data* comps = root_.findMutable("components");
  if (!comps || !comps->isArray()) return false;
  for (std::size_t i = 0; i < comps->size(); ++i) {
    Data& c = comps->at(i);
    const Data* type = c.find("type");
    // Compares the exact type name; a derived type's component is not matched by its base's name.
    if (type && type->isString() && type->asString() == componentType) {
      c.set(std::move(field), std::move(value));
      return true;
    }
  }
  return false;
}

SceneObject* Template::Instantiate(Scene& scene, SceneObject* parent) const {
  std::vector<std::string> errors;
  SceneObject* root = Build(*this, scene, parent, false, errors);
  for (auto& e : errors) Log::Error("{}", e);  // cannot happen for a validated template
  scene.EndBuild();
  return root;
}

SceneObject* Template::Instantiate(Scene& scene, SceneObject* parent, Vec3 position, float angle) const {
  std::vector<std::string> errors;
  SceneObject* root = Build(*this, scene, parent, false, errors);
  for (auto& e : errors) Log::Error("{}", e);
  if (root) {
    // Moved before EndBuild, so the components' first reactions already see the final pose. Both
    // values are in world space and replace the template's own.
    root->transform().SetPosition(position);
    root->transform().SetAngle(angle);
  }
  scene.EndBuild();
  return root;
}

// Errors are logged and the children that could be built stay in the scene.
void Template::InstantiateAsScene(Scene& scene) const {
  std::vector<std::string> errors;
  Build(*this, scene, nullptr, true, errors);
  for (auto& e : errors) Log::Error("{}", e);
  scene.EndBuild();
}

std::shared_ptr<const Template> AssetLoader<Template>::Load(std::string_view name, std::string& error) {
  return Resources::Load(name, error);
}

}  // namespace hurtle
