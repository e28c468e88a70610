/*
 * Parses the machine list entry by entry, starting each from the struct's defaults and keeping it
 * only if name and price are valid. Optional fields that are absent or unusable stay at those
 * defaults. The final steps guarantee at least one machine, with the first at price 0.
 */
#include "game/frontend/machine_data.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace rubble {
namespace {

bool ReadColor(const nlohmann::json& j, Color& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& v : j)
    if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1) return false;
  // Written only after all three numbers pass, so a rejected colour leaves the caller's default in
  // place.
  out = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1};
  return true;
}

}  // namespace

std::vector<MachineData> LoadMachines(const std::filesystem::path& file) {
  std::vector<MachineData> out;
  std::ifstream in(file);
  if (!in) {
    Log::Error(file.string() + ": cannot be read; the picker offers one free machine");
  } else {
    try {
      const nlohmann::json j = nlohmann::json::parse(in);
      const auto& list = j.at("machines");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& m = list[i];
        const std::string where = file.string() + ": machine " + std::to_string(i + 1);
        MachineData d;
        // contains comes first because operator[] on a const json object must not be given a
        // missing key.
        if (!m.contains("name") || !m["name"].is_string() || m["name"].get<std::string>().empty()) {
          Log::Error(where + " needs a \"name\"; left out");
          continue;
        }
        d.name = m["name"].get<std::string>();
        if (!m.contains("price") || !m["price"].is_number_integer() || m["price"].get<int>() < 0) {
          Log::Error(where + " (" + d.name + ") needs a whole, non-negative \"price\"; left out");
          continue;
        }
        d.price = m["price"].get<int>();
        if (m.contains("speed") && m["speed"].is_number() && m["speed"].get<float>() > 0) d.speed = m["speed"].get<float>();
        if (m.contains("fireRate") && m["fireRate"].is_number() && m["fireRate"].get<float>() > 0)
          d.fireRate = m["fireRate"].get<float>();
        if (m.contains("look")) {
          const auto& look = m["look"];
          if ((look.contains("body") && !ReadColor(look["body"], d.body)) ||
              (look.contains("accent") && !ReadColor(look["accent"], d.accent)))
            Log::Error(where + " (" + d.name + "): look colours are three numbers from 0 to 1; default colours used");
        }
        out.push_back(d);
      }
    } catch (const std::exception& e) {
      // Entries pushed before the exception stay in the list; a missing "machines" key also lands
      // here, through at().
      Log::Error(file.string() + ": " + e.what());
    }
  }
  if (out.empty()) out.push_back(MachineData{"Scout"});
  // Tests the first entry kept, not the first in the file: if entry 1 was dropped, entry 2 becomes
  // machine 1 and loses its price.
  if (out[0].price != 0) {
    Log::Warning(file.string() + ": machine 1 is always owned; its price is ignored");
    out[0].price = 0;
  }
  return out;
}

}  // namespace rubble
