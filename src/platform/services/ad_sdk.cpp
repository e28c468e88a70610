/*
 * Keeps the ad SDK's process-wide configuration, initialisation flags and random generator, and
 * hands completions and tasks to the main service queue.
 */
#include "platform/services/ad_sdk.h"

#include <random>

#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct SdkState {
  AdSdkConfig config;
  bool initialized = false;
  bool initializing = false;
  bool mainThreadEvents = false;
  // The fixed seed gives the same sequence of fill draws until Seed is called.
  std::mt19937 rng{1};
};

SdkState& S() {
  static SdkState s;
  return s;
}

}  // namespace

void AdSdk::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
  SdkState& s = S();
  if (s.initialized) {
    // Posted even though the result is known, so the callback does not run inside Initialize.
    if (onComplete) ServiceQueue::Main().Post([cb = std::move(onComplete)] { cb(AdInitStatus{{{"stand-in", true}}}); });
    return;
  }
  s.initializing = true;
  ServiceQueue::Main().PostAfter(s.config.initLatency, [cb = std::move(onComplete)] {
    S().initialized = true;
    S().initializing = false;
    if (cb) cb(AdInitStatus{{{"stand-in", true}}});
  });
}

bool AdSdk::IsInitialized() { return S().initialized; }
void AdSdk::SetRaiseAdEventsOnMainThread(bool on) { S().mainThreadEvents = on; }
bool AdSdk::RaisesAdEventsOnMainThread() { return S().mainThreadEvents; }
void AdSdk::RunOnMainThread(std::function<void()> task) {
  if (task) ServiceQueue::Main().Post(std::move(task));
}

void AdSdk::Configure(const AdSdkConfig& config) { S().config = config; }
const AdSdkConfig& AdSdk::Config() { return S().config; }
void AdSdk::Seed(unsigned seed) { S().rng.seed(seed); }

bool AdSdk::DrawFill(float fillRate) {
  if (fillRate >= 1.0f) return true;
  // Written as a negation so that NaN also counts as no fill.
  if (!(fillRate > 0.0f)) return false;
  // A rate of 0.25 succeeds when the draw falls below 0.25, about one load in four.
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(S().rng) < fillRate;
}

void AdSdk::Reset() { S() = SdkState{}; }

}  // namespace rubble
