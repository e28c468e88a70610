#pragma once
// Drives the SDK stand-ins from the frame loop: pumps the main-thread service queue at the start
// of every frame, moving it on by the real time that passed, so SDK completions and ad events
// reach game code at the start of the frame after they fall due. While a full-screen ad is on
// screen it keeps the engine suspended.
#include <filesystem>

#include "platform/core/engine_system.h"
#include "platform/services/services_config.h"

namespace rubble {

class ServicesSystem final : public EngineSystem {
 public:
  /// Applies config as it is.
  explicit ServicesSystem(const ServicesConfig& config);
  /// Reads "services.json" from the data folder over the defaults (when present), applies it and
  /// points the analytics event log at "<dataDir>/analytics". With a player at the screen the
  /// defaults leave full-screen ads and the consent form to the player (manual viewer) instead of
  /// the simulated one; the file still decides where it says otherwise.
  explicit ServicesSystem(const std::filesystem::path& dataDir, bool playerAtScreen = false);

  const ServicesConfig& Config() const { return config; }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  void HoldGameForAd();

  ServicesConfig config;
  double lastRealTime = -1;
};

/// Puts every stand-in back in its start-of-process state (tests): queue, both ad SDKs, consent,
/// the full-screen ad screen, analytics, haptics and network reachability.
void ResetServices();

}  // namespace rubble
