#pragma once
// The one full-screen ad that may be on screen, as state that the game draws (a full-screen
// panel with a countdown and a close button) and drives (Close, Click). Both ad SDK stand-ins
// open it; its events run on the main thread through the service queue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/ad_frequency_cap.h"
#include "platform/services/services_config.h"

namespace rubble {

enum class FullScreenAdKind { Interstitial, Rewarded, AppOpen, Placement };

/// What is on screen now (a snapshot; do not keep it across frames).
struct FullScreenAdView {
  FullScreenAdKind kind = FullScreenAdKind::Interstitial;
  std::string unitId;      ///< ad unit or placement id
  double duration = 0;     ///< seconds of countdown
  double elapsed = 0;      ///< real seconds since it opened
  bool watchedToEnd = false;
  double closeButtonAfter = 0;  ///< seconds after opening until the close button shows
  AdFormat format = AdFormat::Interstitial;
  double Remaining() const { return elapsed < duration ? duration - elapsed : 0.0; }
  /// The close button shows.
  bool Closable() const { return elapsed >= closeButtonAfter; }
};

class FullScreenAdScreen {
 public:
  static bool IsShowing();
  static std::optional<FullScreenAdView> Current();
  /// Closes the ad whatever it shows (the simulated viewer, scripts, tests). False when nothing
  /// is shown.
  static bool Close();
  /// What the close button and the back key do: closes the ad once its close button shows.
  /// False (nothing happens) when no ad is shown or its close button does not show yet.
  static bool CloseIfClosable();
  /// A tap on the ad. False when nothing is shown.
  static bool Click();

  // ---- for the SDK stand-ins ----
  struct Callbacks {
    std::function<void()> opened;      ///< also the impression
    std::function<void()> clicked;
    std::function<void()> countdownEnded;  ///< watched to the end (a rewarded ad pays here)
    std::function<void(bool watchedToEnd)> closed;
  };
  /// Puts an ad on screen and returns its showing number; 0 (nothing happens) when another ad
  /// is there. Its close starts the frequency cap of its format.
  static std::uint64_t Open(FullScreenAdKind kind, AdFormat format, std::string unitId,
                            const FullScreenAdBehaviour& behaviour, Callbacks callbacks);
  /// The showing number of the ad on screen; 0 when none is.
  static std::uint64_t Showing();
  static void Reset();
};

}  // namespace rubble
