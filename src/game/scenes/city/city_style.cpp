/*
 * Fills in one settings object per city, which the builders read to choose meshes, props, light
 * and traffic. Each is built on the first call and then shared, so callers get a reference that
 * stays good until the program ends. Fields not set here keep the defaults of CityStyle and
 * CitySky.
 */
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
    // Stores the function itself, not its result, so choosing a style does not yet ask for the
    // kit.
    s.kit = content::ToonKit;
    s.sky.dayTop = content::palette::kSkyTop;
    s.sky.dayHorizon = content::palette::kSkyHorizon;
    // The same colour as the horizon, so that distant ground fades into the sky without a visible
    // edge.
    s.sky.fog = content::palette::kSkyHorizon;
    return s;
  }();
  return style;
}

const CityStyle& RobotStyle() {
  static const CityStyle style = [] {
    CityStyle s;
    s.scene = "RobotEnv";
    s.levelFile = "robot_levels.json";
    s.shotPrefix = "robot";
    s.kit = content::RobotKit;
    s.sky.dayTop = {0.16f, 0.30f, 0.62f, 1};
    s.sky.dayHorizon = {0.62f, 0.72f, 0.86f, 1};
    s.sky.nightTop = {0.03f, 0.01f, 0.10f, 1};
    s.sky.nightHorizon = {0.25f, 0.06f, 0.30f, 1};  // the glow of the city on the haze
    s.sky.ambient = {0.42f, 0.46f, 0.56f, 1};
    s.sky.nightAmbient = {0.14f, 0.12f, 0.26f, 1};
    s.sky.fog = {0.56f, 0.66f, 0.82f, 1};
    s.sky.nightFog = {0.10f, 0.05f, 0.16f, 1};
    s.sky.fogStart = 200;
    s.sky.fogEnd = 620;
    s.sky.sunColor = {0.92f, 0.95f, 1.0f, 1};
    s.sky.sunIntensity = 1.0f;
    s.sky.sunAngles = {42, 40, 0};
    s.sky.shadowStrength = 0.7f;
    s.dayNight = true;
    s.nightWindowGlow = {1.8f, 1.5f, 1.3f, 1};  // cool white behind blue glass
    s.lampPoolAlpha = 0.06f;
    s.lawnTrees = false;
    s.outskirtTrees = false;
    s.lotPads = true;
    s.streetLamps = true;
    // Goes together with carsFly: with gravity on, cars placed at this height would drop to the
    // road.
    s.carHeight = 2.2f;
    s.carsFly = true;
    s.carSpeedMin = 10;
    s.carSpeedMax = 16;
    s.flyOver = true;
    return s;
  }();
  return style;
}

const CityStyle& RealStyle() {
  static const CityStyle style = [] {
    CityStyle s;
    s.scene = "RealEnv";
    s.levelFile = "real_levels.json";
    s.shotPrefix = "real";
    s.kit = content::RealKit;
    s.sky.dayTop = {0.36f, 0.52f, 0.76f, 1};
    s.sky.dayHorizon = {0.80f, 0.84f, 0.86f, 1};
    s.sky.nightTop = {0.02f, 0.03f, 0.07f, 1};
    s.sky.nightHorizon = {0.14f, 0.12f, 0.12f, 1};  // sodium-lit haze
    s.sky.ambient = {0.44f, 0.45f, 0.48f, 1};
    s.sky.nightAmbient = {0.12f, 0.13f, 0.18f, 1};
    s.sky.fog = {0.76f, 0.80f, 0.83f, 1};
    s.sky.nightFog = {0.08f, 0.08f, 0.10f, 1};
    // Fog starts and ends nearer than the default 180 and 520, giving a hazier city.
    s.sky.fogStart = 160;
    s.sky.fogEnd = 480;
    s.sky.sunColor = {1.0f, 0.94f, 0.84f, 1};
    s.sky.sunIntensity = 1.0f;
    s.sky.sunAngles = {38, 70, 0};
    s.sky.shadowStrength = 0.75f;
    s.dayNight = true;
    s.nightWindowGlow = {4.5f, 3.0f, 1.4f, 1};  // warm rooms behind dark glass
    s.lampPoolAlpha = 0.07f;
    // Lot pads and flying cars stay at their defaults, so empty lots have trees and the cars keep
    // to the road under gravity.
    s.streetLamps = true;
    s.carSpeedMin = 5;
    s.carSpeedMax = 9;
    s.flyOver = true;
    return s;
  }();
  return style;
}

}  // namespace rubble
