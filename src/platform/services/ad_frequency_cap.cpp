/*
 * Works out how long an ad format is still held back, from one shared record of last closes and
 * the configured intervals. RecordClosed stamps the queue's time, SecondsLeft measures against
 * that same clock, and Allows only tests the result for zero.
 */
#include "platform/services/ad_frequency_cap.h"

#include <optional>

#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct CapState {
  FrequencyCapConfig config;
  std::optional<double> closedAt[3];  // by format: the last close
};

CapState& S() {
  static CapState s;
  return s;
}

double IntervalOf(AdFormat f) {
  const FrequencyCapConfig& c = S().config;
  switch (f) {
    case AdFormat::Rewarded: return c.rewardedSeconds;
    case AdFormat::AppOpen: return c.appOpenSeconds;
    default: return c.interstitialSeconds;
  }
}

// Without a close, or with an interval of zero or less, nothing is left. Closed at 100 with
// interval 30, this gives 20 at time 110 and 0 from 130 on.
double LeftAfter(const std::optional<double>& closedAt, double interval) {
  if (!closedAt || interval <= 0) return 0;
  const double left = *closedAt + interval - ServiceQueue::Main().Now();
  return left > 0 ? left : 0;
}

}  // namespace

double AdFrequencyCap::SecondsLeft(AdFormat f) {
  const CapState& s = S();
  const double interval = IntervalOf(f);
  double left = LeftAfter(s.closedAt[static_cast<int>(f)], interval);
  // The app-open close is measured with the interstitial's own interval, and the longer wait wins:
  // 10 and 50 give 50.
  if (f == AdFormat::Interstitial) {
    const double afterAppOpen = LeftAfter(s.closedAt[static_cast<int>(AdFormat::AppOpen)], interval);
    if (afterAppOpen > left) left = afterAppOpen;
  }
  return left;
}

bool AdFrequencyCap::Allows(AdFormat f) { return SecondsLeft(f) <= 0; }

void AdFrequencyCap::RecordClosed(AdFormat f) { S().closedAt[static_cast<int>(f)] = ServiceQueue::Main().Now(); }

void AdFrequencyCap::Configure(const FrequencyCapConfig& c) { S().config = c; }
const FrequencyCapConfig& AdFrequencyCap::Config() { return S().config; }
void AdFrequencyCap::Reset() { S() = CapState{}; }

}  // namespace rubble
