/*
 * Turns JSON requests into calls on the current settings store and its answers back into JSON.
 * Each command looks the store up afresh, so it follows whichever store is current at that moment.
 * Bad requests to get, set and delete return ok false with an error text before anything is
 * stored. Set and delete change memory; the disk follows at the store's next flush.
 */
#include "platform/store/store_commands.h"

#include <cmath>
#include <limits>

#include "platform/store/settings_store.h"

namespace rubble {
namespace {

Json Fail(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

Json ValueOf(const SettingsStore& store, const std::string& key) {
  const auto type = store.TypeOf(key);
  // A missing key becomes JSON null, so store_get can list it beside keys that have values.
  if (!type) return nullptr;
  switch (*type) {
    case StoreValueType::Int: return Json{{"type", "int"}, {"value", store.GetInt(key)}};
    case StoreValueType::Float: return Json{{"type", "float"}, {"value", store.GetFloat(key)}};
    case StoreValueType::String: return Json{{"type", "string"}, {"value", store.GetString(key)}};
  }
  return nullptr;
}

const std::string* KeyOf(const Json& request) {
  const auto it = request.find("key");
  // The pointer refers to the string inside the request, so it is valid as long as the request is.
  return it != request.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Json StoreGetCommand(const Json& request) {
  const SettingsStore& store = SettingsStore::Current();
  Json values = Json::object();
  const auto keys = request.find("keys");
  if (keys == request.end()) {
    for (const std::string& k : store.Keys()) values[k] = ValueOf(store, k);
  } else {
    if (!keys->is_array()) return Fail("keys must be a list of texts");
    for (const Json& k : *keys) {
      if (!k.is_string()) return Fail("keys must be a list of texts");
      values[k.get<std::string>()] = ValueOf(store, k.get<std::string>());
    }
  }
  return Json{{"values", std::move(values)}};
}

Json StoreSetCommand(const Json& request) {
  const std::string* key = KeyOf(request);
  if (!key) return Fail("store_set needs a text \"key\"");
  SettingsStore& store = SettingsStore::Current();
  // A field of the wrong kind is passed over, not rejected: an "int" of 1.5 falls through to
  // "float" and then "string", and fails if neither fits. When several fields fit, this order
  // decides.
  if (const auto v = request.find("int"); v != request.end() && v->is_number_integer()) {
    const long long n = v->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return Fail("int out of range");
    store.SetInt(*key, static_cast<int>(n));
  } else if (const auto f = request.find("float"); f != request.end() && f->is_number()) {
    const float x = f->get<float>();
    // The test runs on the narrowed value, since a number such as 1e39 is finite as a double but
    // too large for a float.
    if (!std::isfinite(x)) return Fail("float out of range");
    store.SetFloat(*key, x);
  } else if (const auto s = request.find("string"); s != request.end() && s->is_string()) {
    store.SetString(*key, s->get<std::string>());
  } else {
    return Fail("store_set needs one of \"int\" (whole number), \"float\" (number) or \"string\" (text)");
  }
  return Json{{"value", ValueOf(store, *key)}};
}

Json StoreDeleteCommand(const Json& request) {
  const std::string* key = KeyOf(request);
  if (!key) return Fail("store_delete needs a text \"key\"");
  SettingsStore::Current().DeleteKey(*key);
  return Json::object();
}

Json StoreFlushCommand(const Json&) { return Json{{"flushed", SettingsStore::Current().Flush()}}; }

}  // namespace rubble
