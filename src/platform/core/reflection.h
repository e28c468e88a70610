#pragma once
// Field and operation tables of component types, for the automation protocol: read a designer
// field of a component by name, write it, or call a registered no-argument operation (this is
// how scene-bound button handlers are pressed from a script).
//
//   Reflection::Register<GamePlayManager>("GamePlayManager")
//       .Field("currentLevel", &GamePlayManager::currentLevel)
//       .Op("LevelComplete", &GamePlayManager::LevelComplete);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace rubble {

using Json = nlohmann::json;

// ---- value conversions -------------------------------------------------------------------

inline Json ToJson(bool v) { return v; }
inline Json ToJson(int v) { return v; }
inline Json ToJson(long long v) { return v; }
inline Json ToJson(unsigned v) { return v; }
inline Json ToJson(float v) { return v; }
inline Json ToJson(double v) { return v; }
inline Json ToJson(const std::string& v) { return v; }
inline Json ToJson(Vec2 v) { return Json::array({v.x, v.y}); }
inline Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
inline Json ToJson(Vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
inline Json ToJson(Quat q) { return ToJson(q.EulerAngles()); }
inline Json ToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
template <class T>
Json ToJson(const Handle<T>& h) {
  T* t = h.Get();
  if (!t) return nullptr;
  if constexpr (std::is_base_of_v<SceneObject, T>) {
    return t->Path();
  } else {
    return t->Object().Path();
  }
}
template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
Json ToJson(T v) {
  return static_cast<int>(v);
}
template <class T>
Json ToJson(const std::vector<T>& v) {
  Json a = Json::array();
  for (const auto& e : v) a.push_back(ToJson(e));
  return a;
}

/// Returns false when the value has the wrong shape or does not fit the type (integers out of
/// range, numbers that are not finite in single precision); v is then unchanged.
bool FromJson(const Json& j, bool& v);
bool FromJson(const Json& j, int& v);
bool FromJson(const Json& j, float& v);
bool FromJson(const Json& j, double& v);
bool FromJson(const Json& j, std::string& v);
bool FromJson(const Json& j, Vec2& v);
bool FromJson(const Json& j, Vec3& v);
bool FromJson(const Json& j, Color& v);
template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
bool FromJson(const Json& j, T& v) {
  int i = 0;
  if (!FromJson(j, i)) return false;
  v = static_cast<T>(i);
  return true;
}

/// Inclusive bounds of a numeric field written through automation.
struct FieldRange {
  double min;
  double max;
};

// ---- tables ------------------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&)> get;
  std::function<bool(Component&, const Json&)> set;  ///< empty for read-only fields
  std::optional<FieldRange> range;                   ///< the values set accepts, when bounded
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
  /// Set for operations that take a scene object (a button binding or a script passes it);
  /// `call` then passes none.
  std::function<void(Component&, SceneObject*)> callWithObject;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& table) : info(&table) {}

  /// A designer field, readable and (when it has a JSON form) writable.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [member](const Component& c) { return ToJson(static_cast<const T&>(c).*member); };
    if constexpr (requires(const Json& j, V& v) { FromJson(j, v); }) {
      f.set = [member](Component& c, const Json& j) { return FromJson(j, static_cast<T&>(c).*member); };
    }
    Add(std::move(f));
    return *this;
  }
  /// A numeric designer field that automation may only set within range (sizes, counts and
  /// indexes that would otherwise let a script allocate without bound or overflow).
  template <class V>
    requires std::is_arithmetic_v<V>
  TypeBuilder& Field(std::string name, V T::*member, FieldRange range) {
    Field(name, member);
    FieldInfo& f = *const_cast<FieldInfo*>(info->FindField(name));
    f.range = range;
    f.set = [member, range](Component& c, const Json& j) {
      V v{};
      if (!FromJson(j, v)) return false;
      if (static_cast<double>(v) < range.min || static_cast<double>(v) > range.max) return false;
      static_cast<T&>(c).*member = v;
      return true;
    };
    return *this;
  }
  /// A class-wide field (a static).
  template <class V>
  TypeBuilder& Static(std::string name, V* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [variable](const Component&) { return ToJson(*variable); };
    if constexpr (requires(const Json& j, V& v) { FromJson(j, v); }) {
      f.set = [variable](Component&, const Json& j) { return FromJson(j, *variable); };
    }
    Add(std::move(f));
    return *this;
  }
  /// A value behind a getter and a setter (engine types that keep their state private). With a
  /// range, values outside it are refused (for vectors: any component outside it).
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Property(std::string name, V (B::*getter)() const, void (B::*setter)(V),
                        std::optional<FieldRange> range = std::nullopt) {
    FieldInfo f;
    f.name = std::move(name);
    f.range = range;
    f.get = [getter](const Component& c) { return ToJson((static_cast<const T&>(c).*getter)()); };
    f.set = [setter, range](Component& c, const Json& j) {
      V v{};
      if (!FromJson(j, v)) return false;
      if (range) {
        auto inside = [&](double x) { return x >= range->min && x <= range->max; };
        if constexpr (std::is_arithmetic_v<V>) {
          if (!inside(static_cast<double>(v))) return false;
        } else if constexpr (std::is_enum_v<V>) {
          if (!inside(static_cast<double>(static_cast<std::underlying_type_t<V>>(v)))) return false;
        } else if constexpr (std::is_same_v<V, Vec3>) {
          if (!inside(v.x) || !inside(v.y) || !inside(v.z)) return false;
        }
      }
      (static_cast<T&>(c).*setter)(v);
      return true;
    };
    Add(std::move(f));
    return *this;
  }
  /// A computed read-only value.
  TypeBuilder& Value(std::string name, std::function<Json(const T&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    Add(std::move(f));
    return *this;
  }
  /// A field read and written through functions (settings records shown as JSON objects).
  TypeBuilder& Property(std::string name, std::function<Json(const T&)> get, std::function<bool(T&, const Json&)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    f.set = [set](Component& c, const Json& j) { return set(static_cast<T&>(c), j); };
    info->fields.push_back(std::move(f));
    return *this;
  }
  /// A no-argument operation (press handlers bound in the scene use this).
  template <class R>
  TypeBuilder& Op(std::string name, R (T::*method)()) {
    AddOp({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }
  /// An operation that takes a scene object, e.g. the pressed button (a binding names it).
  template <class R>
  TypeBuilder& Op(std::string name, R (T::*method)(SceneObject*)) {
    OperationInfo o;
    o.name = std::move(name);
    o.call = [method](Component& c) { (static_cast<T&>(c).*method)(nullptr); };
    o.callWithObject = [method](Component& c, SceneObject* arg) { (static_cast<T&>(c).*method)(arg); };
    info->operations.push_back(std::move(o));
    return *this;
  }
  TypeBuilder& Op(std::string name, std::function<void(T&)> fn) {
    AddOp({std::move(name), [fn](Component& c) { fn(static_cast<T&>(c)); }});
    return *this;
  }

 private:
  // A field registered again (a type registered twice) replaces the earlier entry.
  void Add(FieldInfo f) {
    for (FieldInfo& old : info->fields)
      if (old.name == f.name) {
        old = std::move(f);
        return;
      }
    info->fields.push_back(std::move(f));
  }
  void AddOp(OperationInfo o) {
    for (OperationInfo& old : info->operations)
      if (old.name == o.name) {
        old = std::move(o);
        return;
      }
    info->operations.push_back(std::move(o));
  }
  TypeInfo* info;
};

/// A field of the scene object itself rather than of one of its components (its placement, its
/// name and tag), read and written by automation as if it were a component of this name.
struct ObjectFieldInfo {
  std::string name;
  std::function<Json(const SceneObject&)> get;
  std::function<bool(SceneObject&, const Json&)> set;  ///< empty for read-only fields
};

class Reflection {
 public:
  /// Registers (or replaces) the fields of an object part such as "Transform".
  static void RegisterObjectPart(std::string name, std::vector<ObjectFieldInfo> fields);
  /// The fields of an object part, or nullptr when no part has that name.
  static const std::vector<ObjectFieldInfo>* FindObjectPart(std::string_view name);
  /// Registers (or extends) the table of T under name.
  template <class T>
  static TypeBuilder<T> Register(std::string name) {
    return TypeBuilder<T>(Table(std::type_index(typeid(T)), std::move(name)));
  }
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Of(const Component& c);
  /// Registered name of the component's type, or "" when unregistered.
  static std::string NameOf(const Component& c);
  /// The component of a registered type name on the object (first match).
  static Component* FindOn(const SceneObject& o, std::string_view typeName);

 private:
  static TypeInfo& Table(std::type_index type, std::string name);
};

}  // namespace rubble
