/*
 * Turns the designers' JSON text into level and attack sets, and works out where blocks and lots
 * lie in the world. The two load functions share LoadWith, which reads a file, parses it and falls
 * back to a built-in set when either step fails. Parsing goes through ParseWith, which hands a
 * fresh set to ReadLevels or ReadAttacks. The layout is read before the buildings, because their
 * lots and footprints are checked against it.
 */
#include "game/scenes/city/city_data.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

#ifndef RUBBLE_DATA_DIR
#define RUBBLE_DATA_DIR "data"
#endif

namespace rubble {

using Json = nlohmann::json;

// Starts at the city's negative edge, skips the first road, then steps one block plus one road per
// index. The default extent is 4 * 40 + 5 * 12 = 220, so block 0 lies at -110 + 12 + 20 = -78 and
// block 3 at -78 + 3 * 52 = 78. Indices are not checked here.
Vec3 CityLayout::BlockCenter(int bx, int bz) const {
  const float x = -ExtentX() * 0.5f + roadWidth + (blockSize + roadWidth) * static_cast<float>(bx) + blockSize * 0.5f;
  const float z = -ExtentZ() * 0.5f + roadWidth + (blockSize + roadWidth) * static_cast<float>(bz) + blockSize * 0.5f;
  return {x, 0, z};
}

// The parity of slot picks the side along x and slot / 2 the side along z: 0 is (-x, -z), 1 is
// (+x, -z), 2 is (-x, +z), 3 is (+x, +z). A block of 40 puts the lot 10 units off the block's
// centre on both axes.
Vec3 CityLayout::LotCenter(int bx, int bz, int slot) const {
  const Vec3 c = BlockCenter(bx, bz);
  const float q = blockSize * 0.25f;
  return c + Vec3{(slot % 2 == 0) ? -q : q, 0, (slot / 2 == 0) ? -q : q};
}

bool CityLayout::IsPark(int bx, int bz) const {
  return std::any_of(parks.begin(), parks.end(), [&](const auto& p) { return p[0] == bx && p[1] == bz; });
}

// With ten levels, 0 gives level 1 and 11 gives level 10. An empty set gives a shared blank plan;
// otherwise the reference points into levels and must not be kept across a change to that list.
const LevelPlan& LevelSet::Level(int number) const {
  static const LevelPlan empty;
  if (levels.empty()) return empty;
  const int i = std::clamp(number, 1, static_cast<int>(levels.size())) - 1;
  return levels[static_cast<std::size_t>(i)];
}

namespace {

// A list of the file that must not be empty.
const Json& NonEmptyList(const DataFields& f, const char* key) {
  const Json& v = f.Need(key);
  if (!v.is_array() || v.empty()) f.Fail("\"" + std::string(key) + "\" must be a non-empty list");
  return v;
}

BuildingShape ShapeNamed(const DataFields& b) {
  b.Need("shape");
  BuildingShape shape = BuildingShape::Tower;
  b.Choice("shape", shape,
           {{"tower", BuildingShape::Tower}, {"lshape", BuildingShape::LShape}, {"stepped", BuildingShape::Stepped},
            {"twin", BuildingShape::Twin}, {"spire", BuildingShape::Spire}});
  return shape;
}

// Fills a local set and moves it to out after the whole read succeeds, so a failure halfway leaves
// out as it was. Only DataFieldError is caught here; other exceptions pass through to the caller.
template <class Set, class Read>
bool ParseWith(const std::string& text, Set& out, std::string& error, Read read) {
  Json doc;
  if (!ParseDataObject(text, doc, error)) return false;
  try {
    Set set;
    read(DataFields(doc), set);
    out = std::move(set);
    return true;
  } catch (const DataFieldError& e) {
    error = e.what();
  }
  return false;
}

void ReadCity(const DataFields& c, CityLayout& city) {
  c.Integer("blocksX", city.blocksX, 1, 12);
  c.Integer("blocksZ", city.blocksZ, 1, 12);
  c.Number("blockSize", city.blockSize, 8, 200);
  c.Number("roadWidth", city.roadWidth, 2, 50);
  c.Number("pieceSize", city.pieceSize, 0.5, 20);
  c.Number("floorHeight", city.floorHeight, 0.5, 20);
  c.Integer("parkedCars", city.parkedCars, 0, 200);
  c.Integer("drivingCars", city.drivingCars, 0, 100);
  c.Integer("launchPads", city.launchPads, 1, 32);
  for (const Json& p : c.List("parks")) {
    long long bx = 0, bz = 0;
    if (!p.is_array() || p.size() != 2 || !DataWholeNumber(p[0], 0, 11, bx) || !DataWholeNumber(p[1], 0, 11, bz))
      c.Fail("each park must be [blockX, blockZ] within the city");
    city.parks.push_back({static_cast<int>(bx), static_cast<int>(bz)});
  }
}

// Checks the form of the lot first, then fixed bounds, then this city's size, parks and earlier
// buildings. The fixed bounds come before the casts to int, so narrowing loses nothing. plan holds
// just the buildings before this one, since the caller appends the result after the return.
BuildingPlan ReadBuilding(const DataFields& b, const CityLayout& city, const LevelPlan& plan) {
  BuildingPlan s;
  s.shape = ShapeNamed(b);
  const Json& lot = b.Need("lot");
  long long lx = 0, lz = 0, ls = 0;
  if (!lot.is_array() || lot.size() != 3 || !std::all_of(lot.begin(), lot.end(), [](const Json& e) { return e.is_number_integer(); }))
    b.Fail("\"lot\" must be [blockX, blockZ, slot]");
  if (!DataWholeNumber(lot[0], 0, 11, lx) || !DataWholeNumber(lot[1], 0, 11, lz) || !DataWholeNumber(lot[2], 0, 3, ls))
    b.Fail("lot " + JsonText(lot) + " is outside the city");
  s.blockX = static_cast<int>(lx);
  s.blockZ = static_cast<int>(lz);
  s.slot = static_cast<int>(ls);
  if (s.blockX >= city.blocksX || s.blockZ >= city.blocksZ) b.Fail("lot " + JsonText(lot) + " is outside the city");
  if (city.IsPark(s.blockX, s.blockZ)) b.Fail("lot " + JsonText(lot) + " is in a park");
  for (const BuildingPlan& other : plan.buildings)
    if (other.blockX == s.blockX && other.blockZ == s.blockZ && other.slot == s.slot)
      b.Fail("lot " + JsonText(lot) + " is used twice");
  b.Integer("floors", s.floors, 1, 40);
  // A lot is half a block wide and one piece of it is kept free: 40 * 0.5 / 4 = 5 pieces, less 1,
  // allows 4. Large pieces on a small block would give 0 or less, so the limit is held at 1 to
  // keep the range valid.
  const int maxCells = std::max(1, static_cast<int>(city.blockSize * 0.5f / city.pieceSize) - 1);
  b.Integer("width", s.width, 1, maxCells);
  b.Integer("depth", s.depth, 1, maxCells);
  b.Integer("color", s.color, 0, 63);
  b.Number("health", s.health, 0, 100000);
  return s;
}

void ReadLevels(const DataFields& file, LevelSet& set) {
  if (file.Has("city")) ReadCity(file.Section("city"), set.city);
  const Json& levels = NonEmptyList(file, "levels");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const DataFields l = file.Nested(levels[i], "level " + std::to_string(i + 1));
    LevelPlan plan;
    // Starts as the list position, and the value read must equal it, because LevelSet::Level finds
    // a level by its index.
    plan.level = static_cast<int>(i) + 1;
    l.Integer("level", plan.level, 1, 1000);
    if (plan.level != static_cast<int>(i) + 1) l.Fail("levels must be numbered 1, 2, ... in order");
    l.Need("totallBuildings");
    l.Number("totallBuildings", plan.totallBuildings, 1, 10000);
    const Json& bs = l.Need("buildings");
    if (!bs.is_array() || bs.empty()) l.Fail("\"buildings\" must be a non-empty list");
    for (std::size_t k = 0; k < bs.size(); ++k)
      plan.buildings.push_back(ReadBuilding(l.Nested(bs[k], l.Where() + ", building " + std::to_string(k + 1)), set.city, plan));
    if (plan.totallBuildings != static_cast<float>(plan.buildings.size()))
      Log::Warning(l.Where() + ": totallBuildings is " + std::to_string(static_cast<int>(plan.totallBuildings)) + " but the set has " +
                   std::to_string(plan.buildings.size()) + " buildings");
    set.levels.push_back(std::move(plan));
  }
}

// The launcher section is optional, but templates needs at least one entry. Kind is tied to
// position: the sixth entry must be a missile and the seventh a meteor. A shorter list passes if
// it holds missiles alone.
void ReadAttacks(const DataFields& file, AttackSet& set) {
  if (file.Has("launcher")) {
    const DataFields l = file.Section("launcher");
    l.Number("velocity", set.launcher.velocity, 0, 100000);
    l.Integer("poolSize", set.launcher.poolSize, 1, 200);
    l.Number("fireRate", set.launcher.fireRate, 0, 60);
    l.Vector("shakeForce", set.launcher.shakeForce, 0, 100);
  }
  const Json& ts = NonEmptyList(file, "templates");
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const DataFields t = file.Nested(ts[i], "template " + std::to_string(i + 1));
    MissileTemplateData m;
    t.Need("name");
    t.Text("name", m.name, /*nonEmpty=*/true);
    t.Need("kind");
    t.Choice("kind", m.meteor, {{"missile", false}, {"meteor", true}});
    // Type buttons 0..5 are missiles and 6 on meteors; the order in the file is that order.
    if (m.meteor != (i >= 6)) t.Fail("the first six templates must be missiles and the rest meteors");
    t.Number("damage", m.damage, 0, 100000);
    t.Number("damageRadius", m.damageRadius, 0, 1000);
    t.Number("lifeTime", m.lifeTime, 0.1, 600);
    t.Number("forceToAdd", m.forceToAdd, 0, 100000);
    t.Number("mass", m.mass, 0.01, 10000);
    t.Number("scale", m.scale, 0.05, 50);
    t.Vector("shakeForce", m.shakeForce, 0, 100);
    t.Colour("body", m.body);
    t.Colour("accent", m.accent);
    t.Colour("trail", m.trail);
    t.Number("trailWidth", m.trailWidth, 0, 50);
    set.templates.push_back(std::move(m));
  }
}

}  // namespace

bool ParseLevelSet(const std::string& text, LevelSet& out, std::string& error) { return ParseWith(text, out, error, ReadLevels); }

bool ParseAttackSet(const std::string& text, AttackSet& out, std::string& error) { return ParseWith(text, out, error, ReadAttacks); }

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
  // Many lots of this symmetric city are equally far out; the stable sort keeps those in listing
  // order, so the result is repeatable. Block (1, 1) slot 3 at (-16, -16) comes first, then block
  // (2, 2) slot 0 at (16, 16).
  std::stable_sort(lots.begin(), lots.end(), [&](const auto& a, const auto& b) {
    return set.city.LotCenter(a[0], a[1], a[2]).SqrLength() < set.city.LotCenter(b[0], b[1], b[2]).SqrLength();
  });
  for (int level = 1; level <= 10; ++level) {
    LevelPlan plan;
    plan.level = level;
    const int count = level + 2;
    for (int k = 0; k < count && k < static_cast<int>(lots.size()); ++k) {
      BuildingPlan b;
      // The modulus must match the five shapes of BuildingShape; a larger one would produce values
      // with no name.
      b.shape = static_cast<BuildingShape>((k + level) % 5);
      b.blockX = lots[static_cast<std::size_t>(k)][0];
      b.blockZ = lots[static_cast<std::size_t>(k)][1];
      b.slot = lots[static_cast<std::size_t>(k)][2];
      // The base height rises every second level, as level / 2 drops the remainder: level 1 gives
      // 4, 5 and 6 floors in turn, level 10 gives 9, 10 and 11.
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

// Keeps the order ReadAttacks demands, six missiles and then two meteors. Damage climbs from 30 to
// 100 and the radius from 1.6 to 5.8. The loop count must match the size of kBodies.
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

// error carries the reason of whichever step failed, as parse is skipped after a failed read. The
// fallback replaces the whole set, so a rejected file contributes no values.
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
  // An empty RUBBLE_DATA counts as unset.
  if (const char* dir = std::getenv("RUBBLE_DATA"); dir && *dir) return dir;
  return RUBBLE_DATA_DIR;
}

}  // namespace rubble
