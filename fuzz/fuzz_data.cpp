// The designer data loaders: any bytes as the text of a level file, a missile template file,
// the gameplay settings, the service settings, the strike units or the machine catalogue (the
// first byte picks which). A loader must
// either take the text or refuse it with an error; it must never crash, hang or keep a value
// outside its checked range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/gameplay_settings.h"
#include "game/attacks/strike_data.h"
#include "game/scenes/city/city_data.h"
#include "game/vehicles/machine_catalog.h"
#include "platform/core/log.h"
#include "platform/services/services_config.h"

using namespace rubble;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckLevels(const LevelSet& set) {
  const CityLayout& c = set.city;
  Require(c.blocksX >= 1 && c.blocksX <= 12 && c.blocksZ >= 1 && c.blocksZ <= 12);
  for (const LevelPlan& l : set.levels)
    for (const BuildingPlan& b : l.buildings) {
      Require(b.blockX >= 0 && b.blockX < c.blocksX && b.blockZ >= 0 && b.blockZ < c.blocksZ);
      Require(b.slot >= 0 && b.slot <= 3 && b.floors >= 1 && b.floors <= 40);
      Require(b.width >= 1 && b.depth >= 1 && std::isfinite(b.health));
    }
}

void CheckAttacks(const AttackSet& set) {
  Require(set.launcher.poolSize >= 1 && set.launcher.poolSize <= 200);
  for (const MissileTemplateData& m : set.templates)
    Require(std::isfinite(m.damage) && std::isfinite(m.shakeForce.x) && std::isfinite(m.body.r));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  switch (data[0] % 6) {
    case 0: {
      LevelSet set;
      if (ParseLevelSet(text, set, error)) CheckLevels(set);
      else Require(!error.empty());
      break;
    }
    case 1: {
      AttackSet set;
      if (ParseAttackSet(text, set, error)) CheckAttacks(set);
      else Require(!error.empty());
      break;
    }
    case 2: {
      const GameplaySettings s = GameplaySettings::Parse(text, "fuzz.json");
      Require(!s.countdownSeconds.empty() && s.testBuildings >= 1 && s.testBuildings <= 1000);
      for (float f : s.countdownSeconds) Require(std::isfinite(f) && f > 0);
      for (int p : s.attackPrices) Require(p >= 0);
      break;
    }
    case 3:
      ParseServicesConfig(text, ServicesConfig{}, "fuzz.json");
      break;
    case 4: {
      StrikeSet set;
      if (!ParseStrikeSet(text, set, error)) Require(!error.empty());
      break;
    }
    default:
      Require(!MachineCatalog::Parse(text, "fuzz.json").machines.empty());
      break;
  }
  Log::TakeRecent();
  return 0;
}
