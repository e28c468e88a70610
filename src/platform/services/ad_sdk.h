#pragma once
// The primary advertising SDK stand-in: initialisation, the main-thread executor and the
// behaviour that its banners, full-screen ads and consent component follow.
#include <functional>
#include <map>
#include <string>

#include "platform/services/services_config.h"

namespace rubble {

struct AdInitStatus {
  std::map<std::string, bool> adapters;  ///< adapter name -> ready
};

class AdSdk {
 public:
  /// Starts initialisation; onComplete runs on the main thread after the configured latency.
  static void Initialize(std::function<void(const AdInitStatus&)> onComplete);
  static bool IsInitialized();
  /// Ad events are always raised from the service queue on the main thread; the setting is
  /// kept so that callers can check they asked for it.
  static void SetRaiseAdEventsOnMainThread(bool on);
  static bool RaisesAdEventsOnMainThread();
  /// The SDK's main-thread executor: runs the task at the next pump (the next frame).
  static void RunOnMainThread(std::function<void()> task);

  static void Configure(const AdSdkConfig& config);
  static const AdSdkConfig& Config();
  /// Seeds the draw behind fill rates between 0 and 1.
  static void Seed(unsigned seed);
  /// Whether a load with this fill rate finds an ad (1 always, 0 never).
  static bool DrawFill(float fillRate);
  /// Back to a fresh process: not initialised, default configuration.
  static void Reset();
};

}  // namespace rubble
