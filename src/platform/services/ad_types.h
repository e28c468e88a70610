#pragma once
// Plain values of the advertising SDK stand-in.
#include <optional>
#include <string>

namespace rubble {

struct AdError {
  int code = 0;
  std::string message;
};

/// Revenue of one impression.
struct AdValue {
  long long value = 0;  ///< in millionths of the currency unit
  std::string currencyCode = "USD";
};

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

/// A plain request (no targeting).
struct AdRequest {};

enum class AdSize { Banner, SmartBanner, MediumRectangle };
/// Width and height in density-independent pixels (SmartBanner: full screen width, -1).
inline int AdSizeWidth(AdSize s) { return s == AdSize::Banner ? 320 : s == AdSize::MediumRectangle ? 300 : -1; }
inline int AdSizeHeight(AdSize s) { return s == AdSize::MediumRectangle ? 250 : 50; }

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// Error codes of loads and shows.
inline constexpr int kAdErrorInternal = 0;
inline constexpr int kAdErrorNetwork = 2;
inline constexpr int kAdErrorNoFill = 3;
inline constexpr int kAdErrorShow = 4;
inline constexpr int kAdErrorAlreadyUsed = 5;
inline constexpr int kAdErrorAnotherShowing = 6;
inline constexpr int kAdErrorNotReady = 7;  ///< held back by the frequency cap

}  // namespace rubble
