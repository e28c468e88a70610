#include "game/scenes/city/city_style.h"

#include "content/city_kit.h"
#include "content/toon_assets.h"

namespace rubble {

const CityStyle& ToonStyle() {
  static const CityStyle style = [] {
    CityStyle s;
    s.scene = "ToonEnv";
    s.levelFile = "toon_levels.json";
    s.shotPrefix = "toon";
    s.kit = content::ToonKit;
    s.sky.dayTop = content::palette::kSkyTop;
    s.sky.dayHorizon = content::palette::kSkyHorizon;
    s.sky.fog = content::palette::kSkyHorizon;
    return s;
  }();
  return style;
}

}  // namespace rubble
