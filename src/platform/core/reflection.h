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
/// range, numbers that are not finite in single precision); v is then unchanged. Enumerations
/// are read only through FromJsonWithin, against their values.
bool FromJson(const Json& j, bool& v);
bool FromJson(const Json& j, int& v);
bool FromJson(const Json& j, float& v);
bool FromJson(const Json& j, double& v);
bool FromJson(const Json& j, std::string& v);
bool FromJson(const Json& j, Vec2& v);
bool FromJson(const Json& j, Vec3& v);
bool FromJson(const Json& j, Color& v);
/// Inclusive bounds of a numeric field written through automation (for vectors and colours:
/// of each component; for enumerations: of the values' integers).
struct FieldRange {
  double min;
  double max;
  bool Contains(double v) const { return v >= min && v <= max; }
};

/// The values of an enumeration whose members run without gaps from first to last.
template <class E>
  requires std::is_enum_v<E>
constexpr FieldRange EnumRange(E first, E last) {
  return {static_cast<double>(static_cast<int>(first)), static_cast<double>(static_cast<int>(last))};
}

/// The range of a number or vector field whose registration names none: far past any designer
/// value of this game (distances, speeds, damage, amounts, durations), and small enough that
/// sums and products of a few such values stay finite in single precision and sums of
/// thousands stay inside 32-bit integers. Index, count and enumeration fields name their own.
inline constexpr FieldRange kDefaultNumberRange{-1e6, 1e6};
/// An index into one of a scene's tables (buttons, levels, machines, hints, checkpoints): none
/// holds a thousand entries; the code still checks the index against its table.
inline constexpr FieldRange kIndexRange{0, 1000};
/// An index, or -1 for none.
inline constexpr FieldRange kIndexOrNoneRange{-1, 1000};
/// How many scene objects a pool or a batch makes: each is a live object with a body.
inline constexpr FieldRange kPoolSizeRange{0, 100};
/// Colours: light and emission colours go past 1; a negative component means nothing.
inline constexpr FieldRange kDefaultColorRange{0, 1000};

/// Whether values of V are numbers (or vectors of numbers) that automation writes, and the
/// range they get by default. Enumerations have none by default: their registration names
/// their values.
template <class V>
struct NumericField {
  static constexpr bool numeric = (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V> ||
                                  std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4> ||
                                  std::is_same_v<V, Quat> || std::is_same_v<V, Color>;
  static constexpr bool needsRange = std::is_enum_v<V>;
  static constexpr FieldRange defaultRange = std::is_same_v<V, Color> ? kDefaultColorRange : kDefaultNumberRange;
};

/// Reads j into v only when it has the right shape and every number in it lies in range (an
/// enumeration's integer is checked before it becomes the enumeration); v is otherwise unchanged.
template <class V>
bool FromJsonWithin(const Json& j, V& v, const std::optional<FieldRange>& range) {
  if constexpr (std::is_enum_v<V>) {
    int i = 0;
    if (!FromJson(j, i) || (range && !range->Contains(i))) return false;
    v = static_cast<V>(i);
    return true;
  } else {
    V n{};
    if (!FromJson(j, n)) return false;
    if (range) {
      if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
        if (!range->Contains(static_cast<double>(n))) return false;
      } else if constexpr (std::is_same_v<V, Vec2>) {
        if (!range->Contains(n.x) || !range->Contains(n.y)) return false;
      } else if constexpr (std::is_same_v<V, Vec3>) {
        if (!range->Contains(n.x) || !range->Contains(n.y) || !range->Contains(n.z)) return false;
      } else if constexpr (std::is_same_v<V, Color>) {
        if (!range->Contains(n.r) || !range->Contains(n.g) || !range->Contains(n.b) || !range->Contains(n.a)) return false;
      }
    }
    v = n;
    return true;
  }
}

// ---- tables ------------------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&)> get;
  std::function<bool(Component&, const Json&)> set;  ///< empty for read-only fields
  std::optional<FieldRange> range;                   ///< the values set accepts, when bounded
  /// The value is a number or a vector of numbers; every such writable field has a range.
  bool numeric = false;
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

  /// A designer field, readable and (when it has a JSON form) writable. A number or vector
  /// takes the default range of its type; an enumeration must name its values (below).
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    static_assert(!NumericField<V>::needsRange, "an enumeration field names its values: Field(name, member, {first, last})");
    return Field(std::move(name), member, NumericField<V>::defaultRange);
  }
  /// A designer field that automation may only set within range: indexes, counts and
  /// enumerations name theirs (an index outside its table, a negative count or a count that
  /// would let a script allocate without bound are refused).
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, FieldRange range) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [member](const Component& c) { return ToJson(static_cast<const T&>(c).*member); };
    if constexpr (std::is_enum_v<V> || requires(const Json& j, V& v) { FromJson(j, v); }) {
      const std::optional<FieldRange> bound = Bound<V>(range);
      f.range = bound;
      f.set = [member, bound](Component& c, const Json& j) { return FromJsonWithin(j, static_cast<T&>(c).*member, bound); };
    }
    f.numeric = NumericField<V>::numeric;
    Add(std::move(f));
    return *this;
  }
  /// A class-wide field (a static), with the default range of its type or the one named.
  template <class V>
  TypeBuilder& Static(std::string name, V* variable) {
    static_assert(!NumericField<V>::needsRange, "an enumeration field names its values: Static(name, variable, {first, last})");
    return Static(std::move(name), variable, NumericField<V>::defaultRange);
  }
  template <class V>
  TypeBuilder& Static(std::string name, V* variable, FieldRange range) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [variable](const Component&) { return ToJson(*variable); };
    if constexpr (std::is_enum_v<V> || requires(const Json& j, V& v) { FromJson(j, v); }) {
      const std::optional<FieldRange> bound = Bound<V>(range);
      f.range = bound;
      f.set = [variable, bound](Component&, const Json& j) { return FromJsonWithin(j, *variable, bound); };
    }
    f.numeric = NumericField<V>::numeric;
    Add(std::move(f));
    return *this;
  }
  /// A value behind a getter and a setter (engine types that keep their state private). Values
  /// outside the range (the type's default when none is named) are refused (for vectors: any
  /// component outside it).
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Property(std::string name, V (B::*getter)() const, void (B::*setter)(V)) {
    static_assert(!NumericField<V>::needsRange, "an enumeration property names its values");
    return Property(std::move(name), getter, setter, NumericField<V>::defaultRange);
  }
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Property(std::string name, V (B::*getter)() const, void (B::*setter)(V), FieldRange range) {
    FieldInfo f;
    f.name = std::move(name);
    const std::optional<FieldRange> bound = Bound<V>(range);
    f.range = bound;
    f.numeric = NumericField<V>::numeric;
    f.get = [getter](const Component& c) { return ToJson((static_cast<const T&>(c).*getter)()); };
    f.set = [setter, bound](Component& c, const Json& j) {
      V v{};
      if (!FromJsonWithin(j, v, bound)) return false;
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
  // Only numbers carry a range (a bool, a text or a reference has none to hold).
  template <class V>
  static std::optional<FieldRange> Bound(FieldRange range) {
    if constexpr (NumericField<V>::numeric) {
      return range;
    } else {
      return std::nullopt;
    }
  }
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
  std::optional<FieldRange> range;                     ///< of each component, for writable vectors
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
  /// Every registered type and object part, in registration order.
  static void ForEachType(const std::function<void(const TypeInfo&)>& visit);
  static void ForEachObjectPart(const std::function<void(const std::string&, const std::vector<ObjectFieldInfo>&)>& visit);
  static const TypeInfo* Of(const Component& c);
  /// Registered name of the component's type, or "" when unregistered.
  static std::string NameOf(const Component& c);
  /// The component of a registered type name on the object (first match).
  static Component* FindOn(const SceneObject& o, std::string_view typeName);

 private:
  static TypeInfo& Table(std::type_index type, std::string name);
};

}  // namespace rubble
