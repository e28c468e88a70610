/*
 * Reads designer values for the lightning, the tornado and their launcher from JSON, and accepts
 * them only as a whole. LoadNaturalAttackData passes the file's text to ParseNaturalAttackData,
 * which fills a local struct section by section through small helpers. An absent key or section
 * leaves the struct's own initial value in place. The first bad value ends the parse with an
 * internal exception, which the caller sees as false and a message.
 */
#include "game/attacks/natural_data.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

using Json = nlohmann::json;

// Thrown by the reading helpers and caught in ParseNaturalAttackData, so callers outside deal only
// with a bool and a text.
struct BadValue {
  std::string message;
};

void ReadNumber(const Json& section, const char* key, const std::string& where, float& out, float lo, float hi) {
  if (!section.contains(key)) return;
  const Json& v = section.at(key);
  if (!v.is_number()) throw BadValue{where + "." + key + " must be a number"};
  const float f = v.get<float>();
  // The negated form also refuses NaN, which fails both comparisons. Both bounds are allowed: a
  // tornado radius of 0.1 passes, while 0 gives a message ending in "outside
  // 0.100000..1000.000000".
  if (!(f >= lo && f <= hi))
    throw BadValue{where + "." + key + " = " + JsonText(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  out = f;
}

// Takes exactly three numbers and sets no limit on their size. An absent key leaves out as it was.
void ReadVector(const Json& section, const char* key, const std::string& where, Vec3& out) {
  if (!section.contains(key)) return;
  const Json& v = section.at(key);
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw BadValue{where + "." + key + " must be three numbers"};
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

const Json& Section(const Json& doc, const char* key) {
  // The function returns a reference, so an absent section needs an object that outlives the call;
  // in this empty one the helpers find no key and keep the defaults.
  static const Json empty = Json::object();
  if (!doc.contains(key)) return empty;
  const Json& s = doc.at(key);
  if (!s.is_object()) throw BadValue{std::string(key) + " must be an object"};
  return s;
}

}  // namespace

bool ParseNaturalAttackData(const std::string& text, NaturalAttackData& out, std::string& error) {
  // With exceptions off, malformed text comes back as a discarded value; the catch below handles
  // only BadValue.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  NaturalAttackData d;
  try {
    ReadVector(Section(doc, "launcher"), "offset", "launcher", d.launcherOffset);
    const Json& l = Section(doc, "lightning");
    ReadNumber(l, "damage", "lightning", d.lightningDamage, 0, 1e6f);
    ReadNumber(l, "damageRadius", "lightning", d.lightningRadius, 0, 100);
    ReadNumber(l, "lifeTime", "lightning", d.lightningLifeTime, 0.5f, 60);
    ReadVector(l, "shakeForce", "lightning", d.lightningShake);
    const Json& t = Section(doc, "tornado");
    ReadNumber(t, "force", "tornado", d.tornadoForce, 0, 1e6f);
    ReadNumber(t, "radius", "tornado", d.tornadoRadius, 0.1f, 1000);
    ReadNumber(t, "lifeTime", "tornado", d.tornadoLifeTime, 0, 60);
    ReadNumber(t, "rotationSpeed", "tornado", d.tornadoRotationSpeed, -1000, 1000);
    ReadNumber(t, "circleRadius", "tornado", d.tornadoCircleRadius, 0, 100);
    ReadVector(t, "shakeForce", "tornado", d.tornadoShake);
    ReadNumber(t, "centerHeight", "tornado", d.centerHeight, 0, 200);
    ReadNumber(t, "volumeRadius", "tornado", d.volumeRadius, 0.5f, 100);
    ReadNumber(t, "volumeHeight", "tornado", d.volumeHeight, 1, 400);
    ReadNumber(t, "lift", "tornado", d.lift, 0, 200);
    ReadNumber(t, "swirl", "tornado", d.swirl, -200, 200);
    ReadNumber(t, "inward", "tornado", d.inward, 0, 200);
    ReadNumber(t, "damping", "tornado", d.damping, 0, 20);
  } catch (const BadValue& e) {
    error = e.message;
    return false;
  }
  // Assigned last, so a failed parse leaves the caller's struct untouched.
  out = d;
  return true;
}

NaturalAttackData LoadNaturalAttackData(const std::filesystem::path& file) {
  std::ifstream in(file);
  // This text is logged only when the file cannot be opened, because a failed parse replaces it.
  std::string error = "cannot be read";
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    NaturalAttackData d;
    if (ParseNaturalAttackData(text.str(), d, error)) return d;
  }
  Log::Error(file.string() + ": " + error + "; using the built-in natural attack values");
  return {};
}

}  // namespace rubble
