#pragma once
/// Designer fields of the level items that are checked while a template loads, so a value the item
/// cannot work with is a load error naming the file and the field instead of a surprise in play.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

class ItemFieldChecks {
 public:
  /// Registers `member` as a designer float that must be above 0.
  template <class T>
  static void PositiveFloat(hurtle::TypeBuilder<T>& b, std::string name, float T::*member, std::string why) {
    hurtle::FieldInfo f = Plain(std::move(name), member);
    auto decode = f.decode;
    f.decode = [decode, member, why](hurtle::Component& c, const hurtle::Data& d, hurtle::DecodeContext& ctx) {
      std::size_t before = ctx.errors().size();
      decode(c, d, ctx);
      if (ctx.errors().size() == before && !(static_cast<T&>(c).*member > 0))
        ctx.Error("must be more than 0 (" + why + "), got " + d.ToJson());
    };
    b.info().fields.push_back(std::move(f));
  }

  /// Registers a template field whose copies must carry each of `required` on their root object.
  template <class T>
  static void TemplateWith(hurtle::TypeBuilder<T>& b, std::string name, std::shared_ptr<const hurtle::Template> T::*member,
                           std::vector<std::string> required) {
    hurtle::FieldInfo f = Plain(std::move(name), member);
    auto decode = f.decode;
    f.decode = [decode, member, required](hurtle::Component& c, const hurtle::Data& d, hurtle::DecodeContext& ctx) {
      std::size_t before = ctx.errors().size();
      decode(c, d, ctx);
      const hurtle::Template* t = (static_cast<T&>(c).*member).get();
      if (ctx.errors().size() != before || !t) return;
      for (const std::string& type : required)
        if (!RootCarries(t->data(), type, 0))
          ctx.Error("template " + t->name() + " has no " + type + " on its root object");
    };
    b.info().fields.push_back(std::move(f));
  }

  /// Whether a template root (or the template a root copies) has a component of `typeName` or of
  /// a type derived from it.
  static bool RootCarries(const hurtle::Data& root, std::string_view typeName, int depth);

 private:
  template <class T, class M>
  static hurtle::FieldInfo Plain(std::string name, M T::*member) {
    hurtle::TypeInfo scratch;
    hurtle::TypeBuilder<T>(scratch).Field(std::move(name), member);
    return std::move(scratch.fields.front());
  }
};
