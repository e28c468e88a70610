#pragma once
// The look of one city: which kit it draws with, its level file, sky and light, props and how
// its traffic moves. The city builder is the same for every style; a style only chooses.
#include <string>

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace rubble {

namespace content {
struct CityKit;
}

struct CitySky {
  Color dayTop, dayHorizon;
  Color nightTop{0.02f, 0.03f, 0.09f, 1}, nightHorizon{0.10f, 0.10f, 0.20f, 1};
  Color ambient{0.46f, 0.48f, 0.55f, 1};
  Color nightAmbient{0.16f, 0.18f, 0.28f, 1};
  Color fog, nightFog{0.08f, 0.09f, 0.16f, 1};
  float fogStart = 180, fogEnd = 520;
  Color sunColor{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = 0.95f;
  Vec3 sunAngles{50, 62, 0};  ///< Euler angles, degrees
  float shadowStrength = 0.6f;
};

struct CityStyle {
  std::string scene;       ///< scene name, e.g. "ToonEnv"
  std::string levelFile;   ///< file under data/levels
  std::string shotPrefix;  ///< screenshots of the demo: "<prefix>_before.png" ...
  const content::CityKit& (*kit)() = nullptr;
  CitySky sky;

  /// Sky and sun follow a day-and-night cycle (ChangeSkyBox); off: a fixed day.
  bool dayNight = false;
  float dayNightSeconds = 60;  ///< one half cycle, game seconds
  /// Emission of lit windows at full night; tinted by the glass colour, so above 1 is usual.
  Color nightWindowGlow{3.0f, 2.4f, 1.6f, 1};
  float lampPoolAlpha = 0.08f;  ///< per ring of a lamp's pool of light at full night

  // Props.
  bool lawnTrees = true;      ///< trees on the empty lots
  bool outskirtTrees = true;  ///< a ring of trees around the city
  bool parkTrees = true;
  bool streetLamps = false;   ///< lamps along the kerbs, lit at night
  bool lotPads = false;       ///< landing pads on the empty lots

  // Traffic.
  float carHeight = 0.05f;  ///< above the road: hover cars float
  float carSpeedMin = 6, carSpeedMax = 10;
  bool carsFly = false;     ///< hover cars: no gravity, the drive keeps their height

  /// An opening fly-over of the city when a level starts (skippable by a tap).
  bool flyOver = false;
};

/// The toon city "ToonEnv".
const CityStyle& ToonStyle();
/// The future city "RobotEnv".
const CityStyle& RobotStyle();
/// The realistic city "RealEnv".
const CityStyle& RealStyle();

}  // namespace rubble
