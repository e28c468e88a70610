/*
 * Lets automation read, seed and wipe the settings store. Commands that name a key pass it through
 * RequireKey first, so a bad one throws before any setting is written or deleted. Both store_get
 * and store_set answer through Read, which means a set replies with what the store now holds, not
 * with an echo of the request.
 */
#include "game/services/store_commands.h"

#include <cstdint>
#include <string>

#include "platform/automation/automation.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr std::size_t kMaxKeyLength = 256;

// Keys are plain text: printable, no control characters, bounded length.
std::string RequireKey(const Json& r) {
  const auto it = r.find("key");
  if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"key\""};
  std::string key = it->get<std::string>();
  if (key.empty() || key.size() > kMaxKeyLength) throw AutomationError{"\"key\" must have 1 to 256 characters"};
  // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up could be negative and
  // fail the control character test.
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f) throw AutomationError{"\"key\" must not contain control characters"};
  return key;
}

Json Read(const SettingsStore& store, const std::string& key) {
  const auto type = store.TypeOf(key);
  // An absent key is no error. Its null type tells it apart from a stored 0 or empty string.
  if (!type) return Json{{"key", key}, {"value", nullptr}, {"type", nullptr}};
  switch (*type) {
    case StoreValueType::Int: return Json{{"key", key}, {"value", store.GetInt(key)}, {"type", "int"}};
    case StoreValueType::Float: return Json{{"key", key}, {"value", store.GetFloat(key)}, {"type", "float"}};
    case StoreValueType::String: return Json{{"key", key}, {"value", store.GetString(key)}, {"type", "string"}};
  }
  return Json{{"key", key}, {"value", nullptr}, {"type", nullptr}};
}

}  // namespace

void RegisterStoreCommands() {
  Automation::Register("store_get", [](const Json& r) { return Read(SettingsStore::Current(), RequireKey(r)); });

  Automation::Register("store_set", [](const Json& r) {
    const std::string key = RequireKey(r);
    if (!r.contains("value")) throw AutomationError{"missing field \"value\""};
    const Json& v = r["value"];
    std::string type = r.value("type", std::string());
    // Without a type the JSON value decides: 300 gives int, 0.5 float, "a" string, while true or
    // null leaves it empty and ends in the last throw. The integer test comes first because
    // is_number also accepts integers.
    if (type.empty()) type = v.is_string() ? "string" : v.is_number_integer() ? "int" : v.is_number() ? "float" : "";
    SettingsStore& store = SettingsStore::Current();
    if (type == "int") {
      if (!v.is_number_integer()) throw AutomationError{"\"value\" must be a whole number for type int"};
      int n = 0;
      // JSON integers can be wider than int, so 3000000000 passes the check above and is refused
      // here, before the store changes.
      if (!FromJson(v, n)) throw AutomationError{"\"value\" is out of the int range"};
      store.SetInt(key, n);
    } else if (type == "float") {
      float f = 0;
      if (!v.is_number()) throw AutomationError{"\"value\" must be a number for type float"};
      if (!FromJson(v, f)) throw AutomationError{"\"value\" is out of the float range"};
      store.SetFloat(key, f);
    } else if (type == "string") {
      if (!v.is_string()) throw AutomationError{"\"value\" must be a string for type string"};
      store.SetString(key, v.get<std::string>());
    } else {
      throw AutomationError{"\"type\" must be int, float or string"};
    }
    return Read(store, key);
  });

  Automation::Register("store_delete", [](const Json& r) {
    const std::string key = RequireKey(r);
    SettingsStore::Current().DeleteKey(key);
    return Json{{"key", key}};
  });

  Automation::Register("store_clear", [](const Json&) {
    SettingsStore::Current().DeleteAll();
    return Json::object();
  });

  Automation::Register("store_flush", [](const Json&) { return Json{{"flushed", SettingsStore::Current().Flush()}}; });
}

}  // namespace rubble
