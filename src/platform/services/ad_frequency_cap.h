#pragma once
// Frequency capping as ad networks do it: after a full-screen ad of a format closes, no ad of
// that format is ready again for the format's interval. The record is shared by both SDK
// stand-ins, as a mediation setup shares it, so a fallback network does not show what the first
// one held back. Interstitials are held back after an app-open ad too: a player who has just
// closed one full-screen ad is not shown another straight away. The interval is real time with
// no full-screen ad on screen, counted from the close (only one such ad is ever up).
#include "platform/services/services_config.h"

namespace rubble {

enum class AdFormat { Interstitial, Rewarded, AppOpen };

class AdFrequencyCap {
 public:
  /// Whether an ad of this format may be shown now (an interval of 0 never holds one back).
  static bool Allows(AdFormat format);
  /// Seconds until Allows(format) holds; 0 when it does.
  static double SecondsLeft(AdFormat format);
  /// A full-screen ad of this format has just closed.
  static void RecordClosed(AdFormat format);
  static void Configure(const FrequencyCapConfig& config);
  static const FrequencyCapConfig& Config();
  /// Nothing shown yet, default intervals.
  static void Reset();
};

}  // namespace rubble
