/*
 * Builds the set of strike launchers (aircraft, helicopter, spaceship, dragon) from a JSON file or
 * from built-in values. LoadStrikeSet reads the text, ParseStrikeSet checks it through one
 * ParseLauncher call per launcher, and DefaultStrikeSet supplies both the fallback for optional
 * launcher values and the whole set when loading fails. The small readers return a checked value
 * or throw DataError, whose message names the place. A set is handed over complete or not at all.
 */
#include "game/attacks/strike_data.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

using Json = nlohmann::json;

// Carries the message of the first failed check up to ParseStrikeSet, which turns it into a false
// result.
struct DataError {
  std::string message;
};

float Number(const Json& o, const char* key, const std::string& where, float fallback, float lo, float hi) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  if (!v.is_number()) throw DataError{where + ": \"" + key + "\" must be a number"};
  const float f = v.get<float>();
  // Both bounds are allowed, and the negated test also refuses NaN. A fireRate of 60 passes for a
  // launcher, 61 does not.
  if (!(f >= lo && f <= hi))
    throw DataError{where + ": \"" + key + "\" = " + JsonText(v) + " is outside " + JsonText(Json(lo)) + ".." + JsonText(Json(hi))};
  return f;
}

int Integer(const Json& o, const char* key, const std::string& where, int fallback, int lo, int hi) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  // A number written with a fraction part is refused even when it is whole: 3 passes, 3.0 does
  // not.
  if (!v.is_number_integer()) throw DataError{where + ": \"" + key + "\" must be a whole number"};
  // Read in 64 bits so that the range check sees the real value. 4294967297 read straight into a
  // 32-bit int could wrap to 1 and pass as a pool size.
  const long long i = v.get<long long>();
  if (i < lo || i > hi)
    throw DataError{where + ": \"" + key + "\" = " + JsonText(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return static_cast<int>(i);
}

bool Flag(const Json& o, const char* key, const std::string& where, bool fallback) {
  if (!o.contains(key)) return fallback;
  if (!o.at(key).is_boolean()) throw DataError{where + ": \"" + key + "\" must be true or false"};
  return o.at(key).get<bool>();
}

Vec3 Vector(const Json& o, const char* key, const std::string& where, Vec3 fallback) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
    throw DataError{where + ": \"" + key + "\" must be three numbers"};
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// A colour from the file has three parts and gets an alpha of 1. The fallback is returned as it
// is, with its own alpha.
Color Colour(const Json& o, const char* key, const std::string& where, Color fallback) {
  if (!o.contains(key)) return fallback;
  const Vec3 c = Vector(o, key, where, {});
  for (float x : {c.x, c.y, c.z})
    if (!(x >= 0 && x <= 1)) throw DataError{where + ": \"" + key + "\" must be three numbers from 0 to 1"};
  return {c.x, c.y, c.z, 1};
}

// An absent object is an error here, so callers test contains first where it is optional, as
// ParseLauncher does for the pads and the shot. The result refers into o and is valid only as long
// as the document lives.
const Json& Object(const Json& o, const char* key, const std::string& where) {
  if (!o.contains(key)) throw DataError{where + ": missing \"" + key + "\""};
  const Json& v = o.at(key);
  if (!v.is_object()) throw DataError{where + ": \"" + key + "\" must be an object"};
  return v;
}

struct ModelName {
  const char* name;
  StrikeModel model;
};
// The names are compared exactly, including case. A new model needs an entry here and a place in
// ModelFits, or ParseLauncher refuses it.
constexpr ModelName kModels[] = {{"jet0", StrikeModel::Jet0},     {"jet1", StrikeModel::Jet1},   {"helicopter", StrikeModel::Helicopter},
                                 {"saucer", StrikeModel::Saucer}, {"arrow", StrikeModel::Arrow}, {"dragon", StrikeModel::Dragon}};

enum class Group { Aircraft, Spaceship, Dragon };

// Keeps a launcher from being given another attack's model: "saucer" is accepted under spaceship
// and refused under aircraft. The aircraft and helicopter launchers share one group, so either may
// list jets and helicopters.
bool ModelFits(StrikeModel m, Group g) {
  switch (g) {
    case Group::Aircraft: return m == StrikeModel::Jet0 || m == StrikeModel::Jet1 || m == StrikeModel::Helicopter;
    case Group::Spaceship: return m == StrikeModel::Saucer || m == StrikeModel::Arrow;
    case Group::Dragon: return m == StrikeModel::Dragon;
  }
  return false;
}

StrikeLauncherData ParseLauncher(const Json& doc, const char* key, Group group, const StrikeLauncherData& defaults) {
  const std::string w = key;
  const Json& l = Object(doc, key, "file");
  // Launcher values missing from the file keep the defaults copied here. The unit types do not:
  // the list is replaced below.
  StrikeLauncherData out = defaults;
  out.poolCount = Integer(l, "poolCount", w, out.poolCount, 1, 50);
  out.fireRate = Number(l, "fireRate", w, out.fireRate, 0, 60);
  if (l.contains("pads")) {
    const Json& p = Object(l, "pads", w);
    const std::string pw = w + " pads";
    out.pads.count = Integer(p, "count", pw, out.pads.count, 1, 64);
    out.pads.radius = Number(p, "radius", pw, out.pads.radius, 0, 5000);
    out.pads.height = Number(p, "height", pw, out.pads.height, 1, 1000);
  }
  // The dragon's values are read from "breath"; a "shot" object in its section is ignored, as are
  // other unknown keys.
  const char* shotKey = group == Group::Dragon ? "breath" : "shot";
  if (l.contains(shotKey)) {
    const Json& s = Object(l, shotKey, w);
    const std::string sw = w + " " + shotKey;
    StrikeShotData& shot = out.shot;
    shot.damage = Number(s, "damage", sw, shot.damage, 0, 100000);
    shot.damageRadius = Number(s, "damageRadius", sw, shot.damageRadius, 0, 1000);
    shot.speed = Number(s, "speed", sw, shot.speed, 0.1f, 10000);
    shot.maxLifetime = Number(s, "maxLifetime", sw, shot.maxLifetime, 0.1f, 600);
    shot.shakeForce = Vector(s, "shakeForce", sw, shot.shakeForce);
    shot.color = Colour(s, "color", sw, shot.color);
    shot.trailWidth = Number(s, "trailWidth", sw, shot.trailWidth, 0, 50);
  }
  if (!l.contains("types")) throw DataError{w + ": missing \"types\""};
  const Json& ts = l.at("types");
  if (!ts.is_array() || ts.empty() || ts.size() > 10) throw DataError{w + ": \"types\" must be a list of 1 to 10 types"};
  // The built-in units are dropped before the file's are added. Each new unit starts from the
  // initial values of StrikeUnitData, so an aircraft that omits targetRadius does not get the 3
  // that DefaultStrikeSet gives its own jets.
  out.types.clear();
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Json& t = ts[i];
    // Counted from 1 for the reader of the message, so index 0 is reported as "aircraft type 1".
    const std::string tw = w + " type " + std::to_string(i + 1);
    if (!t.is_object()) throw DataError{tw + ": must be an object"};
    StrikeUnitData u;
    if (!t.contains("name") || !t.at("name").is_string() || t.at("name").get<std::string>().empty())
      throw DataError{tw + ": \"name\" must be a text"};
    u.name = t.at("name").get<std::string>();
    if (!t.contains("model") || !t.at("model").is_string()) throw DataError{tw + ": \"model\" must be a text"};
    const std::string model = t.at("model").get<std::string>();
    const auto* found = std::find_if(std::begin(kModels), std::end(kModels), [&](const ModelName& m) { return model == m.name; });
    // The end test must come first, because found may be dereferenced only when a name matched.
    if (found == std::end(kModels) || !ModelFits(found->model, group))
      throw DataError{tw + ": \"model\" \"" + model + "\" is not a model of this attack"};
    u.model = found->model;
    u.body = Colour(t, "body", tw, u.body);
    u.accent = Colour(t, "accent", tw, u.accent);
    u.speed = Number(t, "speed", tw, u.speed, 0, 1000);
    u.rotationSpeed = Number(t, "rotationSpeed", tw, u.rotationSpeed, 0, 100);
    u.lifeTimeAfterAttack = Number(t, "lifeTimeAfterAttack", tw, u.lifeTimeAfterAttack, 0, 600);
    u.targetRadius = Number(t, "targetRadius", tw, u.targetRadius, 0, 100);
    // A zero interval would fire every frame for ever: the attack counts its shots by it.
    u.fireRate = Number(t, "fireRate", tw, u.fireRate, 0.01f, 10);
    u.poolSize = Integer(t, "poolSize", tw, u.poolSize, 1, 100);
    u.stopWhileFiring = Flag(t, "stopWhileFiring", tw, u.stopWhileFiring);
    u.timeBeforeAttack = Number(t, "timeBeforeAttack", tw, u.timeBeforeAttack, 0, 60);
    u.attackEventTime = Number(t, "attackEventTime", tw, u.attackEventTime, 0, 10);
    u.maxFlightTime = Number(t, "maxFlightTime", tw, u.maxFlightTime, 1, 600);
    out.types.push_back(std::move(u));
  }
  return out;
}

// Sets what differs between the built-in units; the other members, such as fireRate and poolSize,
// keep the initial values of StrikeUnitData.
StrikeUnitData Unit(std::string name, StrikeModel model, Color body, Color accent, float speed, float rotationSpeed,
                    float lifeTime) {
  StrikeUnitData u;
  u.name = std::move(name);
  u.model = model;
  u.body = body;
  u.accent = accent;
  u.speed = speed;
  u.rotationSpeed = rotationSpeed;
  u.lifeTimeAfterAttack = lifeTime;
  return u;
}

}  // namespace

StrikeSet DefaultStrikeSet() {
  StrikeSet set;
  // These brace lists are positional, here and for the shots below, so they depend on the member
  // order of the structs they fill.
  set.aircraft.pads = {6, 340, 60};
  set.aircraft.shot = {12, 3, 150, 5, {1.5f, 1.5f, 1.5f}, {1.0f, 0.75f, 0.35f, 1}, 0.6f};
  set.aircraft.types = {Unit("Jet_Falcon", StrikeModel::Jet0, {0.72f, 0.76f, 0.80f, 1}, {0.90f, 0.30f, 0.22f, 1}, 120, 1.2f, 6),
                        Unit("Jet_Raven", StrikeModel::Jet1, {0.28f, 0.30f, 0.36f, 1}, {0.98f, 0.80f, 0.20f, 1}, 110, 1.2f, 6)};
  for (StrikeUnitData& u : set.aircraft.types) {
    u.stopWhileFiring = false;
    u.targetRadius = 3;
  }
  // Copied after the aircraft's shot is set, so the helicopter shares that shot and the other
  // launcher values. Its pads and types are then replaced, which also discards the unit settings
  // made in the loop above; targetRadius is therefore set again.
  set.helicopter = set.aircraft;
  set.helicopter.pads = {6, 170, 40};
  set.helicopter.types = {Unit("Helicopter_Hornet", StrikeModel::Helicopter, {0.30f, 0.52f, 0.30f, 1}, {0.15f, 0.15f, 0.16f, 1}, 30, 2, 6)};
  set.helicopter.types[0].targetRadius = 3;
  set.spaceship.fireRate = 0.5f;
  set.spaceship.pads = {6, 320, 70};
  set.spaceship.shot = {9, 2.6f, 150, 5, {1.2f, 1.2f, 1.2f}, {0.40f, 1.0f, 0.60f, 1}, 0.5f};
  set.spaceship.types = {Unit("Ship_Saucer", StrikeModel::Saucer, {0.70f, 0.72f, 0.78f, 1}, {0.35f, 0.38f, 0.45f, 1}, 90, 1, 6),
                         Unit("Ship_Arrow", StrikeModel::Arrow, {0.85f, 0.85f, 0.90f, 1}, {0.20f, 0.40f, 0.90f, 1}, 100, 1, 6)};
  for (StrikeUnitData& u : set.spaceship.types) u.targetRadius = 4;
  set.dragon.pads = {6, 260, 45};
  set.dragon.shot = {60, 7, 90, 6, {3, 3, 3}, {1.0f, 0.55f, 0.15f, 1}, 0};
  set.dragon.types = {Unit("Dragon_Ember", StrikeModel::Dragon, {0.62f, 0.16f, 0.14f, 1}, {0.95f, 0.72f, 0.30f, 1}, 35, 1.5f, 4)};
  return set;
}

// All four sections must be present, and checking stops at the first error, so one message is
// reported per attempt. The set is built locally and moved to out at the end, which leaves out
// unchanged on failure.
bool ParseStrikeSet(const std::string& text, StrikeSet& out, std::string& error) {
  try {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw DataError{"not valid JSON"};
    if (!doc.is_object()) throw DataError{"not a JSON object"};
    const StrikeSet defaults = DefaultStrikeSet();
    StrikeSet set;
    set.aircraft = ParseLauncher(doc, "aircraft", Group::Aircraft, defaults.aircraft);
    set.helicopter = ParseLauncher(doc, "helicopter", Group::Aircraft, defaults.helicopter);
    set.spaceship = ParseLauncher(doc, "spaceship", Group::Spaceship, defaults.spaceship);
    set.dragon = ParseLauncher(doc, "dragon", Group::Dragon, defaults.dragon);
    out = std::move(set);
    return true;
  } catch (const DataError& e) {
    error = e.message;
  } catch (const Json::exception& e) {
    error = e.what();
  }
  return false;
}

StrikeSet LoadStrikeSet(const std::filesystem::path& file) {
  std::string text, error;
  const bool ok = ReadDataFile(file, text, error);
  StrikeSet set;
  // When reading fails the parse is skipped and error keeps the reader's message. A set that
  // failed to parse is not returned; the built-in one is made afresh.
  if (ok && ParseStrikeSet(text, set, error)) return set;
  Log::Error(file.string() + ": " + error + "; using the built-in strike units");
  return DefaultStrikeSet();
}

}  // namespace rubble
