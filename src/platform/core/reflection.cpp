/*
 * Keeps the process-wide tables that map component types and object parts to named accessors, and
 * converts JSON into typed values. Registration fills the tables through Table and
 * RegisterObjectPart; lookups then scan them linearly, by name or by a component's runtime type.
 * The converters check shape and range before they assign, so a refused value leaves the target as
 * it was.
 */
#include "platform/core/reflection.h"

#include <cmath>
#include <deque>
#include <limits>

namespace rubble {
namespace {
std::deque<TypeInfo>& Types() {
  static std::deque<TypeInfo> types;  // deque: builders keep pointers while others register
  return types;
}
std::deque<std::pair<std::string, std::vector<ObjectFieldInfo>>>& Parts() {
  static std::deque<std::pair<std::string, std::vector<ObjectFieldInfo>>> parts;
  return parts;
}
}  // namespace

void Reflection::RegisterObjectPart(std::string name, std::vector<ObjectFieldInfo> fields) {
  for (auto& [n, f] : Parts())
    if (n == name) {
      // Replaces the list in place, so a pointer from FindObjectPart still points to this part's
      // list, though pointers to its old elements do not survive.
      f = std::move(fields);
      return;
    }
  Parts().emplace_back(std::move(name), std::move(fields));
}

const std::vector<ObjectFieldInfo>* Reflection::FindObjectPart(std::string_view name) {
  for (const auto& [n, f] : Parts())
    if (n == name) return &f;
  return nullptr;
}

bool FromJson(const Json& j, bool& v) {
  if (!j.is_boolean()) return false;
  v = j.get<bool>();
  return true;
}
bool FromJson(const Json& j, int& v) {
  // A number written with a fraction, such as 3.0, is refused even when it is whole.
  if (!j.is_number_integer()) return false;
  // Unsigned values are compared as unsigned: read as long long, 18446744073709551615 would turn
  // into -1 and pass the range test.
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
  } else {
    const long long i = j.get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
  }
  v = j.get<int>();
  return true;
}
bool FromJson(const Json& j, float& v) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Checked while still a double, because narrowing a value beyond the float range is undefined;
  // 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  v = static_cast<float>(d);
  return true;
}
bool FromJson(const Json& j, double& v) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  v = d;
  return true;
}
bool FromJson(const Json& j, std::string& v) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}
namespace {
// Needs exactly n elements. A failure midway leaves out partly written, so callers pass a local
// array and assign their target only on success.
bool Floats(const Json& j, float* out, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!FromJson(j[i], out[i])) return false;
  return true;
}
}  // namespace
bool FromJson(const Json& j, Vec2& v) {
  float f[2];
  if (!Floats(j, f, 2)) return false;
  v = {f[0], f[1]};
  return true;
}
bool FromJson(const Json& j, Vec3& v) {
  float f[3];
  if (!Floats(j, f, 3)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
bool FromJson(const Json& j, Color& v) {
  float f[4];
  if (!Floats(j, f, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// A type is identified by its type index alone: registering it again returns the existing table
// and ignores the new name.
TypeInfo& Reflection::Table(std::type_index type, std::string name) {
  for (auto& t : Types())
    if (t.type == type) return t;
  Types().push_back(TypeInfo{std::move(name), type, {}, {}});
  return Types().back();
}

// If two types share a name, the one registered first is found.
const TypeInfo* Reflection::Find(std::string_view name) {
  for (const auto& t : Types())
    if (t.name == name) return &t;
  return nullptr;
}

void Reflection::ForEachType(const std::function<void(const TypeInfo&)>& visit) {
  for (const auto& t : Types()) visit(t);
}

void Reflection::ForEachObjectPart(
    const std::function<void(const std::string&, const std::vector<ObjectFieldInfo>&)>& visit) {
  for (const auto& [n, f] : Parts()) visit(n, f);
}

const TypeInfo* Reflection::Of(const Component& c) {
  // typeid on the reference gives the dynamic type, and the match is exact: an unregistered
  // subclass is not found through its registered base.
  const std::type_index type(typeid(c));
  for (const auto& t : Types())
    if (t.type == type) return &t;
  return nullptr;
}

std::string Reflection::NameOf(const Component& c) {
  const TypeInfo* t = Of(c);
  return t ? t->name : std::string();
}

Component* Reflection::FindOn(const SceneObject& o, std::string_view typeName) {
  for (const auto& c : o.Components()) {
    // Destroyed components can still be in the list, so they are passed over and a later live one
    // of the same type can match.
    if (c->IsDestroyed()) continue;
    const TypeInfo* t = Of(*c);
    if (t && t->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace rubble
