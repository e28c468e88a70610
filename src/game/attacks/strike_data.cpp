#include "game/attacks/strike_data.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

using Json = nlohmann::json;

struct ModelName {
  const char* name;
  StrikeModel model;
};
constexpr ModelName kModels[] = {{"jet0", StrikeModel::Jet0},     {"jet1", StrikeModel::Jet1},   {"helicopter", StrikeModel::Helicopter},
                                 {"saucer", StrikeModel::Saucer}, {"arrow", StrikeModel::Arrow}, {"dragon", StrikeModel::Dragon}};

enum class Group { Aircraft, Spaceship, Dragon };

bool ModelFits(StrikeModel m, Group g) {
  switch (g) {
    case Group::Aircraft: return m == StrikeModel::Jet0 || m == StrikeModel::Jet1 || m == StrikeModel::Helicopter;
    case Group::Spaceship: return m == StrikeModel::Saucer || m == StrikeModel::Arrow;
    case Group::Dragon: return m == StrikeModel::Dragon;
  }
  return false;
}

StrikeLauncherData ParseLauncher(const DataFields& file, const char* key, Group group, const StrikeLauncherData& defaults) {
  file.Need(key);
  const DataFields l = file.Section(key);
  StrikeLauncherData out = defaults;
  l.Integer("poolCount", out.poolCount, 1, 50);
  l.Number("fireRate", out.fireRate, 0, 60);
  if (l.Has("pads")) {
    const DataFields p = l.Section("pads");
    p.Integer("count", out.pads.count, 1, 64);
    p.Number("radius", out.pads.radius, 0, 5000);
    p.Number("height", out.pads.height, 1, 1000);
  }
  const char* shotKey = group == Group::Dragon ? "breath" : "shot";
  if (l.Has(shotKey)) {
    const DataFields s = l.Section(shotKey);
    StrikeShotData& shot = out.shot;
    s.Number("damage", shot.damage, 0, 100000);
    s.Number("damageRadius", shot.damageRadius, 0, 1000);
    s.Number("speed", shot.speed, 0.1, 10000);
    s.Number("maxLifetime", shot.maxLifetime, 0.1, 600);
    s.Vector("shakeForce", shot.shakeForce, 0, 100);
    s.Colour("color", shot.color);
    s.Number("trailWidth", shot.trailWidth, 0, 50);
  }
  const Json& ts = l.Need("types");
  if (!ts.is_array() || ts.empty() || ts.size() > 10) l.Fail("\"types\" must be a list of 1 to 10 types");
  out.types.clear();
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const DataFields t = l.Nested(ts[i], l.Where() + " type " + std::to_string(i + 1));
    StrikeUnitData u;
    t.Need("name");
    t.Text("name", u.name, /*nonEmpty=*/true);
    std::string model;
    t.Need("model");
    t.Text("model", model);
    const auto* found = std::find_if(std::begin(kModels), std::end(kModels), [&](const ModelName& m) { return model == m.name; });
    if (found == std::end(kModels) || !ModelFits(found->model, group))
      t.Fail("\"model\" \"" + model + "\" is not a model of this attack");
    else u.model = found->model;
    t.Colour("body", u.body);
    t.Colour("accent", u.accent);
    t.Number("speed", u.speed, 0, 1000);
    t.Number("rotationSpeed", u.rotationSpeed, 0, 100);
    t.Number("lifeTimeAfterAttack", u.lifeTimeAfterAttack, 0, 600);
    t.Number("targetRadius", u.targetRadius, 0, 100);
    // A zero interval would fire every frame for ever: the attack counts its shots by it.
    t.Number("fireRate", u.fireRate, 0.01, 10);
    t.Integer("poolSize", u.poolSize, 1, 100);
    t.Flag("stopWhileFiring", u.stopWhileFiring);
    t.Number("timeBeforeAttack", u.timeBeforeAttack, 0, 60);
    t.Number("attackEventTime", u.attackEventTime, 0, 10);
    t.Number("maxFlightTime", u.maxFlightTime, 1, 600);
    out.types.push_back(std::move(u));
  }
  return out;
}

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
  set.aircraft.pads = {6, 340, 60};
  set.aircraft.shot = {12, 3, 150, 5, {1.5f, 1.5f, 1.5f}, {1.0f, 0.75f, 0.35f, 1}, 0.6f};
  set.aircraft.types = {Unit("Jet_Falcon", StrikeModel::Jet0, {0.72f, 0.76f, 0.80f, 1}, {0.90f, 0.30f, 0.22f, 1}, 120, 1.2f, 6),
                        Unit("Jet_Raven", StrikeModel::Jet1, {0.28f, 0.30f, 0.36f, 1}, {0.98f, 0.80f, 0.20f, 1}, 110, 1.2f, 6)};
  for (StrikeUnitData& u : set.aircraft.types) {
    u.stopWhileFiring = false;
    u.targetRadius = 3;
  }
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

bool ParseStrikeSet(const std::string& text, StrikeSet& out, std::string& error) {
  Json doc;
  if (!ParseDataObject(text, doc, error)) return false;
  try {
    const DataFields file(doc);
    const StrikeSet defaults = DefaultStrikeSet();
    StrikeSet set;
    set.aircraft = ParseLauncher(file, "aircraft", Group::Aircraft, defaults.aircraft);
    set.helicopter = ParseLauncher(file, "helicopter", Group::Aircraft, defaults.helicopter);
    set.spaceship = ParseLauncher(file, "spaceship", Group::Spaceship, defaults.spaceship);
    set.dragon = ParseLauncher(file, "dragon", Group::Dragon, defaults.dragon);
    out = std::move(set);
    return true;
  } catch (const DataFieldError& e) {
    error = e.what();
  }
  return false;
}

StrikeSet LoadStrikeSet(const std::filesystem::path& file) {
  std::string text, error;
  StrikeSet set;
  if (ReadDataFile(file, text, error) && ParseStrikeSet(text, set, error)) return set;
  Log::Error(file.string() + ": " + error + "; using the built-in strike units");
  return DefaultStrikeSet();
}

}  // namespace rubble
