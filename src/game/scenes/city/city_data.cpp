#include "game/scenes/city/city_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/core/json_text.h"

#ifndef RUBBLE_DATA_DIR
#define RUBBLE_DATA_DIR "data"
#endif

namespace rubble {

using Json = nlohmann::json;

Vec3 CityLayout::BlockCenter(int bx, int bz) const {
  const float x = -ExtentX() * 0.5f + roadWidth + (blockSize + roadWidth) * static_cast<float>(bx) + blockSize * 0.5f;
  const float z = -ExtentZ() * 0.5f + roadWidth + (blockSize + roadWidth) * static_cast<float>(bz) + blockSize * 0.5f;
  return {x, 0, z};
}

Vec3 CityLayout::LotCenter(int bx, int bz, int slot) const {
  const Vec3 c = BlockCenter(bx, bz);
  const float q = blockSize * 0.25f;
  return c + Vec3{(slot % 2 == 0) ? -q : q, 0, (slot / 2 == 0) ? -q : q};
}

bool CityLayout::IsPark(int bx, int bz) const {
  return std::any_of(parks.begin(), parks.end(), [&](const auto& p) { return p[0] == bx && p[1] == bz; });
}

const LevelPlan& LevelSet::Level(int number) const {
  static const LevelPlan empty;
  if (levels.empty()) return empty;
  const int i = std::clamp(number, 1, static_cast<int>(levels.size())) - 1;
  return levels[static_cast<std::size_t>(i)];
}

namespace {

// Thrown while parsing; becomes the error text.
struct DataError {
  std::string message;
};

const Json& Need(const Json& o, const char* key, const std::string& where) {
  if (!o.is_object() || !o.contains(key)) throw DataError{where + ": missing \"" + key + "\""};
  return o.at(key);
}

float Number(const Json& o, const char* key, const std::string& where, float fallback, float lo, float hi) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  if (!v.is_number()) throw DataError{where + ": \"" + key + "\" must be a number"};
  const float f = v.get<float>();
  if (!(f >= lo && f <= hi))
    throw DataError{where + ": \"" + key + "\" = " + JsonText(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return f;
}

// The whole number of a JSON value, when it is one within [lo, hi]; never wrapped.
bool WholeNumber(const Json& v, long long lo, long long hi, long long& out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
  out = v.get<long long>();
  return out >= lo && out <= hi;
}

int Integer(const Json& o, const char* key, const std::string& where, int fallback, int lo, int hi) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  if (!v.is_number_integer()) throw DataError{where + ": \"" + key + "\" must be a whole number"};
  long long i = 0;
  if (!WholeNumber(v, lo, hi, i))
    throw DataError{where + ": \"" + key + "\" = " + JsonText(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return static_cast<int>(i);
}

// A part of the file that must be an object (a section, a level, a building, a template).
const Json& Section(const Json& v, const std::string& where) {
  if (!v.is_object()) throw DataError{where + " must be an object, not " + std::string(v.type_name())};
  return v;
}

// A part of the file that must be a list.
const Json& List(const Json& v, const std::string& where) {
  if (!v.is_array()) throw DataError{where + " must be a list, not " + std::string(v.type_name())};
  return v;
}

Vec3 Vector(const Json& o, const char* key, const std::string& where, Vec3 fallback) {
  if (!o.contains(key)) return fallback;
  const Json& v = o.at(key);
  auto finite = [](const Json& e) { return e.is_number() && std::fabs(e.get<double>()) <= 1e6; };
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), finite))
    throw DataError{where + ": \"" + key + "\" must be three numbers (each within +-1000000)"};
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color Colour(const Json& o, const char* key, const std::string& where, Color fallback) {
  if (!o.contains(key)) return fallback;
  const Vec3 c = Vector(o, key, where, {});
  return {c.x, c.y, c.z, 1};
}

BuildingShape ShapeNamed(const std::string& name, const std::string& where) {
  if (name == "tower") return BuildingShape::Tower;
  if (name == "lshape") return BuildingShape::LShape;
  if (name == "stepped") return BuildingShape::Stepped;
  if (name == "twin") return BuildingShape::Twin;
  if (name == "spire") return BuildingShape::Spire;
  throw DataError{where + ": unknown shape \"" + name + "\""};
}

Json ParseText(const std::string& text) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw DataError{"not valid JSON"};
  Section(doc, "the file");
  return doc;
}

}  // namespace

bool ParseLevelSet(const std::string& text, LevelSet& out, std::string& error) {
  try {
    const Json doc = ParseText(text);
    LevelSet set;
    if (doc.contains("city")) {
      const std::string w = "city";
      const Json& c = Section(doc.at("city"), w);
      CityLayout& city = set.city;
      city.blocksX = Integer(c, "blocksX", w, city.blocksX, 1, 12);
      city.blocksZ = Integer(c, "blocksZ", w, city.blocksZ, 1, 12);
      city.blockSize = Number(c, "blockSize", w, city.blockSize, 8, 200);
      city.roadWidth = Number(c, "roadWidth", w, city.roadWidth, 2, 50);
      city.pieceSize = Number(c, "pieceSize", w, city.pieceSize, 0.5f, 20);
      city.floorHeight = Number(c, "floorHeight", w, city.floorHeight, 0.5f, 20);
      city.parkedCars = Integer(c, "parkedCars", w, city.parkedCars, 0, 200);
      city.drivingCars = Integer(c, "drivingCars", w, city.drivingCars, 0, 100);
      city.launchPads = Integer(c, "launchPads", w, city.launchPads, 1, 32);
      if (c.contains("parks")) {
        for (const Json& p : List(c.at("parks"), "city: \"parks\"")) {
          long long bx = 0, bz = 0;
          if (!p.is_array() || p.size() != 2 || !WholeNumber(p[0], 0, 11, bx) || !WholeNumber(p[1], 0, 11, bz))
            throw DataError{"city: each park must be [blockX, blockZ] within the city"};
          city.parks.push_back({static_cast<int>(bx), static_cast<int>(bz)});
        }
      }
    }
    const Json& levels = Need(doc, "levels", "file");
    if (!levels.is_array() || levels.empty()) throw DataError{"\"levels\" must be a non-empty list"};
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string w = "level " + std::to_string(i + 1);
      const Json& l = Section(levels[i], w);
      LevelPlan plan;
      plan.level = Integer(l, "level", w, static_cast<int>(i) + 1, 1, 1000);
      if (plan.level != static_cast<int>(i) + 1) throw DataError{w + ": levels must be numbered 1, 2, ... in order"};
      Need(l, "totallBuildings", w);
      plan.totallBuildings = Number(l, "totallBuildings", w, 0, 1, 10000);
      const Json& bs = Need(l, "buildings", w);
      if (!bs.is_array() || bs.empty()) throw DataError{w + ": \"buildings\" must be a non-empty list"};
      for (std::size_t k = 0; k < bs.size(); ++k) {
        const std::string bw = w + ", building " + std::to_string(k + 1);
        const Json& b = Section(bs[k], bw);
        BuildingPlan s;
        const Json& shape = Need(b, "shape", bw);
        if (!shape.is_string()) throw DataError{bw + ": \"shape\" must be a name"};
        s.shape = ShapeNamed(shape.get<std::string>(), bw);
        const Json& lot = Need(b, "lot", bw);
        long long lx = 0, lz = 0, ls = 0;
        if (!lot.is_array() || lot.size() != 3 || !std::all_of(lot.begin(), lot.end(), [](const Json& e) { return e.is_number_integer(); }))
          throw DataError{bw + ": \"lot\" must be [blockX, blockZ, slot]"};
        if (!WholeNumber(lot[0], 0, 11, lx) || !WholeNumber(lot[1], 0, 11, lz) || !WholeNumber(lot[2], 0, 3, ls))
          throw DataError{bw + ": lot " + JsonText(lot) + " is outside the city"};
        s.blockX = static_cast<int>(lx);
        s.blockZ = static_cast<int>(lz);
        s.slot = static_cast<int>(ls);
        if (s.blockX < 0 || s.blockX >= set.city.blocksX || s.blockZ < 0 || s.blockZ >= set.city.blocksZ || s.slot < 0 || s.slot > 3)
          throw DataError{bw + ": lot " + JsonText(lot) + " is outside the city"};
        if (set.city.IsPark(s.blockX, s.blockZ)) throw DataError{bw + ": lot " + JsonText(lot) + " is in a park"};
        for (const BuildingPlan& other : plan.buildings)
          if (other.blockX == s.blockX && other.blockZ == s.blockZ && other.slot == s.slot)
            throw DataError{bw + ": lot " + JsonText(lot) + " is used twice"};
        s.floors = Integer(b, "floors", bw, s.floors, 1, 40);
        const int maxCells = std::max(1, static_cast<int>(set.city.blockSize * 0.5f / set.city.pieceSize) - 1);
        s.width = Integer(b, "width", bw, s.width, 1, maxCells);
        s.depth = Integer(b, "depth", bw, s.depth, 1, maxCells);
        s.color = Integer(b, "color", bw, s.color, 0, 63);
        s.health = Number(b, "health", bw, s.health, 0, 100000);
        plan.buildings.push_back(s);
      }
      if (plan.totallBuildings != static_cast<float>(plan.buildings.size()))
        Log::Warning(w + ": totallBuildings is " + std::to_string(static_cast<int>(plan.totallBuildings)) + " but the set has " +
                     std::to_string(plan.buildings.size()) + " buildings");
      set.levels.push_back(std::move(plan));
    }
    out = std::move(set);
    return true;
  } catch (const DataError& e) {
    error = e.message;
  } catch (const Json::exception& e) {
    error = e.what();
  }
  return false;
}

bool ParseAttackSet(const std::string& text, AttackSet& out, std::string& error) {
  try {
    const Json doc = ParseText(text);
    AttackSet set;
    if (doc.contains("launcher")) {
      const std::string w = "launcher";
      const Json& l = Section(doc.at("launcher"), w);
      set.launcher.velocity = Number(l, "velocity", w, set.launcher.velocity, 0, 100000);
      set.launcher.poolSize = Integer(l, "poolSize", w, set.launcher.poolSize, 1, 200);
      set.launcher.fireRate = Number(l, "fireRate", w, set.launcher.fireRate, 0, 60);
      set.launcher.shakeForce = Vector(l, "shakeForce", w, set.launcher.shakeForce);
    }
    const Json& ts = Need(doc, "templates", "file");
    if (!ts.is_array() || ts.empty()) throw DataError{"\"templates\" must be a non-empty list"};
    for (std::size_t i = 0; i < ts.size(); ++i) {
      const std::string w = "template " + std::to_string(i + 1);
      const Json& t = Section(ts[i], w);
      MissileTemplateData m;
      const Json& name = Need(t, "name", w);
      if (!name.is_string() || name.get<std::string>().empty()) throw DataError{w + ": \"name\" must be a text"};
      m.name = name.get<std::string>();
      const Json& kind = Need(t, "kind", w);
      if (kind != "missile" && kind != "meteor") throw DataError{w + ": \"kind\" must be \"missile\" or \"meteor\""};
      m.meteor = kind == "meteor";
      // Type buttons 0..5 are missiles and 6 on meteors; the order in the file is that order.
      if (m.meteor != (i >= 6)) throw DataError{w + ": the first six templates must be missiles and the rest meteors"};
      m.damage = Number(t, "damage", w, m.damage, 0, 100000);
      m.damageRadius = Number(t, "damageRadius", w, m.damageRadius, 0, 1000);
      m.lifeTime = Number(t, "lifeTime", w, m.lifeTime, 0.1f, 600);
      m.forceToAdd = Number(t, "forceToAdd", w, m.forceToAdd, 0, 100000);
      m.mass = Number(t, "mass", w, m.mass, 0.01f, 10000);
      m.scale = Number(t, "scale", w, m.scale, 0.05f, 50);
      m.shakeForce = Vector(t, "shakeForce", w, m.shakeForce);
      m.body = Colour(t, "body", w, m.body);
      m.accent = Colour(t, "accent", w, m.accent);
      m.trail = Colour(t, "trail", w, m.trail);
      m.trailWidth = Number(t, "trailWidth", w, m.trailWidth, 0, 50);
      set.templates.push_back(std::move(m));
    }
    out = std::move(set);
    return true;
  } catch (const DataError& e) {
    error = e.message;
  } catch (const Json::exception& e) {
    error = e.what();
  }
  return false;
}

LevelSet DefaultLevelSet() {
  // Ten levels on the default layout: one more building per level, one more floor every level,
  // placed on the lots nearest the centre first.
  LevelSet set;
  set.city.parks = {{1, 2}, {2, 1}};
  std::vector<std::array<int, 3>> lots;
  for (int bz = 0; bz < set.city.blocksZ; ++bz)
    for (int bx = 0; bx < set.city.blocksX; ++bx)
      if (!set.city.IsPark(bx, bz))
        for (int s = 0; s < 4; ++s) lots.push_back({bx, bz, s});
  std::stable_sort(lots.begin(), lots.end(), [&](const auto& a, const auto& b) {
    return set.city.LotCenter(a[0], a[1], a[2]).SqrLength() < set.city.LotCenter(b[0], b[1], b[2]).SqrLength();
  });
  for (int level = 1; level <= 10; ++level) {
    LevelPlan plan;
    plan.level = level;
    const int count = level + 2;
    for (int k = 0; k < count && k < static_cast<int>(lots.size()); ++k) {
      BuildingPlan b;
      b.shape = static_cast<BuildingShape>((k + level) % 5);
      b.blockX = lots[static_cast<std::size_t>(k)][0];
      b.blockZ = lots[static_cast<std::size_t>(k)][1];
      b.slot = lots[static_cast<std::size_t>(k)][2];
      b.floors = 4 + level / 2 + (k % 3);
      b.width = 3;
      b.depth = 3;
      b.color = k % 8;
      plan.buildings.push_back(b);
    }
    plan.totallBuildings = static_cast<float>(plan.buildings.size());
    set.levels.push_back(std::move(plan));
  }
  return set;
}

AttackSet DefaultAttackSet() {
  AttackSet set;
  static constexpr Color kBodies[8] = {{0.92f, 0.92f, 0.90f, 1}, {0.98f, 0.82f, 0.20f, 1}, {0.35f, 0.55f, 0.30f, 1},
                                       {0.20f, 0.35f, 0.80f, 1}, {0.30f, 0.30f, 0.34f, 1}, {0.60f, 0.20f, 0.65f, 1},
                                       {0.45f, 0.32f, 0.26f, 1}, {0.55f, 0.65f, 0.78f, 1}};
  for (int i = 0; i < 8; ++i) {
    MissileTemplateData m;
    m.meteor = i >= 6;
    m.name = m.meteor ? "Meteor_" + std::to_string(i - 5) : "Missile_" + std::to_string(i);
    m.damage = 30.0f + 10.0f * static_cast<float>(i);
    m.damageRadius = 1.6f + 0.6f * static_cast<float>(i);
    m.scale = m.meteor ? 2.0f : 1.0f + 0.15f * static_cast<float>(i);
    m.body = kBodies[i];
    m.accent = m.meteor ? Color{1.0f, 0.45f, 0.1f, 1} : Color{0.9f, 0.2f, 0.2f, 1};
    m.trail = m.accent;
    m.trailWidth = m.meteor ? 2.5f : 1.0f;
    set.templates.push_back(m);
  }
  return set;
}

namespace {

template <class Set, class Parse, class Fallback>
Set LoadWith(const std::filesystem::path& file, Parse parse, Fallback fallback, const char* what) {
  std::string text, error;
  const bool ok = ReadDataFile(file, text, error);
  Set set;
  if (ok && parse(text, set, error)) return set;
  Log::Error(file.string() + ": " + error + "; using the built-in " + what);
  return fallback();
}

}  // namespace

LevelSet LoadLevelSet(const std::filesystem::path& file) {
  return LoadWith<LevelSet>(file, ParseLevelSet, DefaultLevelSet, "levels");
}

AttackSet LoadAttackSet(const std::filesystem::path& file) {
  return LoadWith<AttackSet>(file, ParseAttackSet, DefaultAttackSet, "missile templates");
}

std::filesystem::path DataDir() {
  if (const char* dir = std::getenv("RUBBLE_DATA"); dir && *dir) return dir;
  return RUBBLE_DATA_DIR;
}

}  // namespace rubble
