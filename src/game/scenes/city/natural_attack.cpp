#include "game/scenes/city/natural_attack.h"

#include "game/scenes/setup/natural_setup.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/city/city_data.h"
#include "platform/core/random.h"

namespace rubble {

void AddCityNaturalAttacks(CityAttackContext& ctx) {
  if (!ctx.hud) return;
  // The effects seed themselves from the shared generator; building them leaves the city's own
  // sequence (launch pads, traffic, strike units) as it would be without them.
  const Random::Preserve keep;
  AddNaturalAttacks(ctx.engine, ctx.templates, ctx.cameraRig, *ctx.hud,
                    LoadNaturalAttackData(DataDir() / "attacks" / "natural.json"));
}

}  // namespace rubble
