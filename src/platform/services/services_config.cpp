/*
 * Builds a ServicesConfig from JSON laid over a base and hands its parts to the simulated
 * services. LoadServicesConfig reads the file and passes its text to ParseServicesConfig, which
 * copies the base and lets the Read helpers overwrite the fields that are present and valid.
 * Parsing configures no service: a caller has to pass the result to ApplyServicesConfig for it to
 * take effect. A bad field costs only that field, while text that does not parse gives back the
 * whole base.
 */
#include "platform/services/services_config.h"

#include <nlohmann/json.hpp>


#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/services/ad_frequency_cap.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/input/device.h"
#include "platform/services/placement_ads.h"

namespace rubble {
namespace {

using Json = nlohmann::json;

// Every problem is one warning naming the field, and the field keeps the value it had.
constexpr const char* kKeep = "keeping the default";

// b is both the fallback and the target: it arrives holding the values to keep, and a field that
// is absent or out of range leaves its value as it is.
void ReadBehaviour(const DataFields& r, FullScreenAdBehaviour& b) {
  if (!r.IsObject()) return;
  r.OnlyKnown({"fillRate", "loadLatency", "showFails", "duration", "viewer", "closeEarlyAfter", "closeButtonAfter"});
  r.Number("fillRate", b.fillRate, 0, 1);
  r.Number("loadLatency", b.loadLatency, 0, 600);
  r.Flag("showFails", b.showFails);
  r.Number("duration", b.duration, 0, 600);
  r.Choice("viewer", b.viewer,
         {{"manual", ViewerAction::Manual}, {"watch_to_end", ViewerAction::WatchToEnd}, {"close_early", ViewerAction::CloseEarly}});
  r.Number("closeEarlyAfter", b.closeEarlyAfter, 0, 600);
  // Limited on its own, independent of duration: with duration 5 and closeButtonAfter 8, the
  // countdown reaches 0 three seconds before the ad becomes closable.
  r.Number("closeButtonAfter", b.closeButtonAfter, 0, 600);
}

void ReadAds(const DataFields& r, AdSdkConfig& c) {
  if (!r.IsObject()) return;
  r.OnlyKnown({"initLatency", "banner", "interstitial", "rewarded", "appOpen", "consent"});
  r.Number("initLatency", c.initLatency, 0, 600);
  if (r.Has("banner")) {
    const DataFields b = r.Section("banner");
    if (b.IsObject()) {
      b.OnlyKnown({"fillRate", "loadLatency"});
      b.Number("fillRate", c.banner.fillRate, 0, 1);
      b.Number("loadLatency", c.banner.loadLatency, 0, 600);
    }
  }
  if (r.Has("interstitial")) ReadBehaviour(r.Section("interstitial"), c.interstitial);
  if (r.Has("rewarded")) ReadBehaviour(r.Section("rewarded"), c.rewarded);
  if (r.Has("appOpen")) ReadBehaviour(r.Section("appOpen"), c.appOpen);
  if (r.Has("consent")) {
    const DataFields k = r.Section("consent");
    if (k.IsObject()) {
      k.OnlyKnown({"initialStatus", "outcome", "errorText", "latency"});
      k.Choice("initialStatus", c.consent.initialStatus,
             {{"unknown", ConsentStatus::Unknown},
              {"not_required", ConsentStatus::NotRequired},
              {"required", ConsentStatus::Required},
              {"obtained", ConsentStatus::Obtained}});
      k.Choice("outcome", c.consent.outcome,
             {{"obtained", ConsentOutcome::Obtained},
              {"declined", ConsentOutcome::Declined},
              {"not_required", ConsentOutcome::NotRequired},
              {"error", ConsentOutcome::Error},
              {"manual", ConsentOutcome::Manual}});
      k.Text("errorText", c.consent.errorText);
      k.Number("latency", c.consent.latency, 0, 600);
    }
  }
}

void ReadPlacementAds(const DataFields& r, PlacementAdsConfig& c) {
  if (!r.IsObject()) return;
  r.OnlyKnown({"supported", "initFails", "initError", "initLatency", "placement", "placements", "rewardedPlacements"});
  r.Flag("supported", c.supported);
  r.Flag("initFails", c.initFails);
  r.Text("initError", c.initError);
  r.Number("initLatency", c.initLatency, 0, 600);
  if (r.Has("placement")) ReadBehaviour(r.Section("placement"), c.placement);
  if (r.Has("placements")) {
    const DataFields list = r.Section("placements");
    if (list.IsObject())
      for (const auto& [id, value] : list.Object().items()) {
        // Starts from the entry the base already has for this id, or else from the general
        // placement behaviour, which is why that one is read first. With a general duration of 10
        // and a new entry that sets only showFails, the entry ends up with duration 10 and
        // showFails true.
        FullScreenAdBehaviour b = c.For(id);
        ReadBehaviour(list.Nested(value, list.Where() + "." + id), b);
        c.placements[id] = b;
      }
  }
  if (const Json* ids = r.Find("rewardedPlacements")) {
    // The list is taken whole or not at all: ["a", 5] fails on the 5 and the earlier set stays.
    // The order of the && terms matters, as reading a non-string value as a string throws.
    bool good = ids->is_array();
    if (good)
      for (const auto& id : *ids) good = good && id.is_string() && !id.get<std::string>().empty();
    if (!good) {
      r.Fail("rewardedPlacements must be a list of placement ids");
    } else {
      // Replaces the set instead of adding to it, so the built-in default id is gone unless the
      // file lists it; an empty list makes every placement count as an interstitial for capping.
      c.rewardedPlacements.clear();
      for (const auto& id : *ids) c.rewardedPlacements.insert(id.get<std::string>());
    }
  }
}

}  // namespace

ServicesConfig ParseServicesConfig(const std::string& text, const ServicesConfig& base, const std::string& origin) {
  ServicesConfig c = base;
  Json j;
  std::string problem;
  if (!ParseDataObject(text, j, problem)) {
    Log::Warning(origin + ": " + problem + "; using the default service settings");
    return c;
  }
  const DataFields r = DataFields::Warning(j, origin, kKeep);
  r.OnlyKnown({"networkReachable", "seed", "ads", "placementAds", "frequencyCap", "analytics", "ratePrompt"});
  r.Flag("networkReachable", c.networkReachable);
  r.Integer("seed", c.seed, 0, 4294967295LL);
  if (r.Has("ads")) ReadAds(r.Section("ads"), c.ads);
  if (r.Has("placementAds")) ReadPlacementAds(r.Section("placementAds"), c.placementAds);
  if (r.Has("frequencyCap")) {
    const DataFields f = r.Section("frequencyCap");
    if (f.IsObject()) {
      f.OnlyKnown({"interstitialSeconds", "rewardedSeconds", "appOpenSeconds"});
      f.Number("interstitialSeconds", c.frequencyCap.interstitialSeconds, 0, 86400);
      f.Number("rewardedSeconds", c.frequencyCap.rewardedSeconds, 0, 86400);
      f.Number("appOpenSeconds", c.frequencyCap.appOpenSeconds, 0, 86400);
    }
  }
  if (r.Has("analytics")) {
    const DataFields a = r.Section("analytics");
    if (a.IsObject()) {
      a.OnlyKnown({"maxFileBytes", "keepRotated"});
      // The LL matters: shifting a 32-bit int by 32 is undefined. The upper limit is 4294967296
      // bytes, 4 GiB.
      a.Integer("maxFileBytes", c.analytics.maxFileBytes, 256, 1LL << 32);
      a.Integer("keepRotated", c.analytics.keepRotated, 0, 100);
    }
  }
  if (r.Has("ratePrompt")) {
    const DataFields p = r.Section("ratePrompt");
    if (p.IsObject()) {
      p.OnlyKnown({"enabled", "eventsBeforePrompt", "daysAfterFirstStart", "daysBeforeReminding"});
      p.Flag("enabled", c.ratePrompt.enabled);
      p.Integer("eventsBeforePrompt", c.ratePrompt.eventsBeforePrompt, 0, 1000000);
      p.Integer("daysAfterFirstStart", c.ratePrompt.daysAfterFirstStart, 0, 3650);
      p.Integer("daysBeforeReminding", c.ratePrompt.daysBeforeReminding, 0, 3650);
    }
  }
  return c;
}

ServicesConfig LoadServicesConfig(const std::filesystem::path& file, const ServicesConfig& base) {
  // The file is optional: only one that exists and cannot be used is worth a line.
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be checked counts as missing and
  // gives base without a warning.
  if (!std::filesystem::exists(file, ec)) return base;
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Warning(file.string() + ": " + problem + "; using the default service settings");
    return base;
  }
  return ParseServicesConfig(text, base, file.string());
}

// ratePrompt and analytics are not passed on here. RatePrompt takes its settings in its
// constructor and keeps a copy, so a prompt that already exists is not changed by this call.
void ApplyServicesConfig(const ServicesConfig& c) {
  Device::SetReachable(c.networkReachable);
  AdSdk::Configure(c.ads);
  AdSdk::Seed(c.seed);
  PlacementAds::Configure(c.placementAds);
  AdFrequencyCap::Configure(c.frequencyCap);
}

}  // namespace rubble
