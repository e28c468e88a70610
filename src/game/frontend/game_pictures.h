#pragma once
// The pictures the game draws for its screens (the coin, the level stars, portraits of the
// attacks and machines), each made once and kept by the UI, so loading a scene again neither
// draws nor stores them again. Without a UI every picture is plain white (texture 0).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/image.h"

namespace rubble::game_pictures {

/// Edge of the square pictures, in pixels.
inline constexpr int kCoinSize = 128;
inline constexpr int kStarSize = 96;
inline constexpr int kPortraitSize = 160;
inline constexpr int kCityWidth = 400, kCityHeight = 220;

Picture Coin();
Picture Star(bool earned);
/// The unit or shot an attack button of the HUD launches, by the attack's name ("Missile",
/// "Helicopter", ...); an unknown name gets the missile.
Picture Attack(const std::string& attackName);
/// A corner of a city (mode 1 toon, 2 robot, 3 real) built from its own kit and colours.
Picture City(int mode);
/// A machine of the garage (0-based, in the machine list's order of models).
Picture Machine(int model);

/// The pixels of Attack's picture (kPortraitSize square, RGBA8), drawn afresh.
std::vector<std::uint8_t> AttackPixels(const std::string& attackName);

/// Shows the picture on an image with white tint (its own colours).
void Show(Image& image, const Picture& picture);

}  // namespace rubble::game_pictures
