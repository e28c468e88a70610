#include "game/attacks/natural_data.h"

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"

namespace rubble {

bool ParseNaturalAttackData(const std::string& text, NaturalAttackData& out, std::string& error) {
  nlohmann::json doc;
  if (!ParseDataObject(text, doc, error)) return false;
  NaturalAttackData d;
  try {
    const DataFields file(doc);
    file.Section("launcher").Vector("offset", d.launcherOffset, -100000, 100000);
    const DataFields l = file.Section("lightning");
    l.Number("damage", d.lightningDamage, 0, 1e6);
    l.Number("damageRadius", d.lightningRadius, 0, 100);
    l.Number("lifeTime", d.lightningLifeTime, 0.5, 60);
    l.Vector("shakeForce", d.lightningShake, 0, 100);
    const DataFields t = file.Section("tornado");
    t.Number("force", d.tornadoForce, 0, 1e6);
    t.Number("radius", d.tornadoRadius, 0.1, 1000);
    t.Number("lifeTime", d.tornadoLifeTime, 0, 60);
    t.Number("rotationSpeed", d.tornadoRotationSpeed, -1000, 1000);
    t.Number("circleRadius", d.tornadoCircleRadius, 0, 100);
    t.Vector("shakeForce", d.tornadoShake, 0, 100);
    t.Number("centerHeight", d.centerHeight, 0, 200);
    t.Number("volumeRadius", d.volumeRadius, 0.5, 100);
    t.Number("volumeHeight", d.volumeHeight, 1, 400);
    t.Number("lift", d.lift, 0, 200);
    t.Number("swirl", d.swirl, -200, 200);
    t.Number("inward", d.inward, 0, 200);
    t.Number("damping", d.damping, 0, 20);
  } catch (const DataFieldError& e) {
    error = e.what();
    return false;
  }
  out = d;
  return true;
}

NaturalAttackData LoadNaturalAttackData(const std::filesystem::path& file) {
  std::string text, error;
  NaturalAttackData d;
  if (ReadDataFile(file, text, error) && ParseNaturalAttackData(text, d, error)) return d;
  Log::Error(file.string() + ": " + error + "; using the built-in natural attack values");
  return {};
}

}  // namespace rubble
