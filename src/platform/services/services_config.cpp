/*
 * Overlays JSON text on a base configuration and pushes the result to the service classes. Parsing
 * starts from a copy of the base, and a Reader for each JSON object overwrites just the fields
 * that are present and valid, so one bad value costs a warning and leaves its neighbours in force.
 * The Read functions walk the nested sections, passing down child Readers whose path gives
 * warnings the full field name. Nothing takes effect until ApplyServicesConfig is called with the
 * result.
 */
#include "platform/services/services_config.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/input/device.h"
#include "platform/services/placement_ads.h"

namespace rubble {
namespace {

using Json = nlohmann::json;

// Reads fields of one JSON object into a struct; every problem is one warning naming the field,
// and the field keeps the value it had.
class Reader {
 public:
  // The JSON value and the source text are kept by reference and must outlive the Reader; the path
  // is copied. A path is empty at the root and otherwise ends in a dot, so path plus key reads
  // like "ads.banner.fillRate".
  Reader(const Json& j, std::string where, const std::string& origin) : json(j), path(std::move(where)), source(origin) {}

  bool IsObject() const {
    if (json.is_object()) return true;
    Warn(path, "is not an object");
    return false;
  }
  // Catches misspelt keys, which would otherwise be skipped silently. It just warns; the known
  // fields are still read.
  void Known(std::initializer_list<const char*> names) const {
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      for (const char* n : names) known = known || key == n;
      if (!known) Warn(path + key, "is not a known setting");
    }
  }
  void Bool(const char* key, bool& out) const {
    if (const Json* v = Get(key)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Warn(path + key, "must be true or false");
    }
  }
  void Number(const char* key, double& out, double lo, double hi) const {
    if (const Json* v = Get(key)) {
      // A value of the wrong type becomes NAN and fails the finite test, so it shares the range
      // warning. Values out of range are refused, not clamped: a fillRate of 1.5 leaves the old
      // rate.
      const double d = v->is_number() ? v->get<double>() : NAN;
      if (std::isfinite(d) && d >= lo && d <= hi) out = d;
      else Warn(path + key, "must be a number from " + Text(lo) + " to " + Text(hi));
    }
  }
  void Number(const char* key, float& out, double lo, double hi) const {
    // Starts from the current value, so a missing or refused field is written back unchanged.
    double d = out;
    Number(key, d, lo, hi);
    out = static_cast<float>(d);
  }
  template <class I>
  void Integer(const char* key, I& out, long long lo, long long hi) const {
    if (const Json* v = Get(key)) {
      // Checked as unsigned first, since a huge value would turn negative when read as long long:
      // 18446744073709551615 would become -1. A value written as 3.0 is a floating-point number to
      // the parser and is refused as well.
      const bool tooBig = v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi);
      if (v->is_number_integer() && !tooBig && v->get<long long>() >= lo && v->get<long long>() <= hi)
        out = static_cast<I>(v->get<long long>());
      else Warn(path + key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
  }
  void String(const char* key, std::string& out) const {
    if (const Json* v = Get(key)) {
      if (v->is_string()) out = v->get<std::string>();
      else Warn(path + key, "must be a text");
    }
  }
  template <class E>
  void Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
    // Names must match exactly, including case. A value that is not a string falls through to the
    // same warning as an unknown name, which lists the choices.
    if (const Json* v = Get(key)) {
      if (v->is_string())
        for (const auto& [name, value] : names)
          if (v->get<std::string>() == name) {
            out = value;
            return;
          }
      std::string allowed;
      for (const auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
      Warn(path + key, "must be one of " + allowed);
    }
  }
  // A const JSON object must not be indexed with a missing key, hence the test. The fallback is a
  // static object because the child keeps a reference to it.
  Reader Child(const char* key) const { return Reader(json.contains(key) ? json[key] : Empty(), path + key + ".", source); }
  bool Has(const char* key) const { return json.contains(key); }
  const Json& Raw() const { return json; }
  const std::string& Path() const { return path; }
  const std::string& Source() const { return source; }

 private:
  static const Json& Empty() {
    static const Json e = Json::object();
    return e;
  }
  // Streaming prints a limit as 600, where std::to_string would give 600.000000.
  static std::string Text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }
  const Json* Get(const char* key) const {
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  }
  void Warn(const std::string& field, const std::string& what) const {
    Log::Warning(source + ": " + (field.empty() ? "the file" : field) + " " + what + "; keeping the default");
  }

  const Json& json;
  std::string path;
  const std::string& source;
};

// Fields left out keep what b held on entry, so each kind of ad retains its own defaults; a
// rewarded ad given just a fillRate still lasts its 15 seconds.
void ReadBehaviour(const Reader& r, FullScreenAdBehaviour& b) {
  if (!r.IsObject()) return;
  r.Known({"fillRate", "loadLatency", "showFails", "duration", "viewer", "closeEarlyAfter"});
  r.Number("fillRate", b.fillRate, 0, 1);
  r.Number("loadLatency", b.loadLatency, 0, 600);
  r.Bool("showFails", b.showFails);
  r.Number("duration", b.duration, 0, 600);
  r.Enum("viewer", b.viewer,
         {{"manual", ViewerAction::Manual}, {"watch_to_end", ViewerAction::WatchToEnd}, {"close_early", ViewerAction::CloseEarly}});
  r.Number("closeEarlyAfter", b.closeEarlyAfter, 0, 600);
}

void ReadAds(const Reader& r, AdSdkConfig& c) {
  if (!r.IsObject()) return;
  r.Known({"initLatency", "banner", "interstitial", "rewarded", "appOpen", "consent"});
  r.Number("initLatency", c.initLatency, 0, 600);
  if (r.Has("banner")) {
    const Reader b = r.Child("banner");
    if (b.IsObject()) {
      b.Known({"fillRate", "loadLatency"});
      b.Number("fillRate", c.banner.fillRate, 0, 1);
      b.Number("loadLatency", c.banner.loadLatency, 0, 600);
    }
  }
  if (r.Has("interstitial")) ReadBehaviour(r.Child("interstitial"), c.interstitial);
  if (r.Has("rewarded")) ReadBehaviour(r.Child("rewarded"), c.rewarded);
  if (r.Has("appOpen")) ReadBehaviour(r.Child("appOpen"), c.appOpen);
  if (r.Has("consent")) {
    const Reader k = r.Child("consent");
    if (k.IsObject()) {
      k.Known({"initialStatus", "outcome", "errorText", "latency"});
      k.Enum("initialStatus", c.consent.initialStatus,
             {{"unknown", ConsentStatus::Unknown},
              {"not_required", ConsentStatus::NotRequired},
              {"required", ConsentStatus::Required},
              {"obtained", ConsentStatus::Obtained}});
      k.Enum("outcome", c.consent.outcome,
             {{"obtained", ConsentOutcome::Obtained},
              {"declined", ConsentOutcome::Declined},
              {"not_required", ConsentOutcome::NotRequired},
              {"error", ConsentOutcome::Error},
              {"manual", ConsentOutcome::Manual}});
      k.String("errorText", c.consent.errorText);
      k.Number("latency", c.consent.latency, 0, 600);
    }
  }
}

void ReadPlacementAds(const Reader& r, PlacementAdsConfig& c) {
  if (!r.IsObject()) return;
  r.Known({"supported", "initFails", "initError", "initLatency", "placement", "placements"});
  r.Bool("supported", c.supported);
  r.Bool("initFails", c.initFails);
  r.String("initError", c.initError);
  r.Number("initLatency", c.initLatency, 0, 600);
  if (r.Has("placement")) ReadBehaviour(r.Child("placement"), c.placement);
  if (r.Has("placements")) {
    const Reader list = r.Child("placements");
    if (list.IsObject())
      for (const auto& [id, value] : list.Raw().items()) {
        // Begins with the entry already held for this id, or else the general placement behaviour.
        // That was read just above, and the order matters: with a general duration of 8 and an
        // entry that sets just fillRate 0, the entry gets duration 8 and fillRate 0.
        FullScreenAdBehaviour b = c.For(id);
        ReadBehaviour(Reader(value, list.Path() + id + ".", list.Source()), b);
        // Stored even when the value was not an object; the entry then holds the inherited
        // behaviour.
        c.placements[id] = b;
      }
  }
}

}  // namespace

ServicesConfig ParseServicesConfig(const std::string& text, const ServicesConfig& base, const std::string& origin) {
  ServicesConfig c = base;
  // The false argument turns off exceptions, so bad text comes back as a discarded value to test.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::Warning(origin + ": not valid JSON; using the default service settings");
    return c;
  }
  const Reader r(j, "", origin);
  if (!r.IsObject()) return c;
  r.Known({"networkReachable", "seed", "ads", "placementAds", "analytics", "ratePrompt"});
  r.Bool("networkReachable", c.networkReachable);
  // The upper limit is the largest 32-bit unsigned value, so the seed is never cut off by the
  // cast.
  r.Integer("seed", c.seed, 0, 4294967295LL);
  if (r.Has("ads")) ReadAds(r.Child("ads"), c.ads);
  if (r.Has("placementAds")) ReadPlacementAds(r.Child("placementAds"), c.placementAds);
  if (r.Has("analytics")) {
    const Reader a = r.Child("analytics");
    if (a.IsObject()) {
      a.Known({"maxFileBytes", "keepRotated"});
      a.Integer("maxFileBytes", c.analytics.maxFileBytes, 256, 1LL << 32);
      a.Integer("keepRotated", c.analytics.keepRotated, 0, 100);
    }
  }
  if (r.Has("ratePrompt")) {
    const Reader p = r.Child("ratePrompt");
    if (p.IsObject()) {
      p.Known({"enabled", "eventsBeforePrompt", "daysAfterFirstStart", "daysBeforeReminding"});
      p.Bool("enabled", c.ratePrompt.enabled);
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
  // This overload does not throw: a path that cannot be checked counts as missing and gives base
  // without a warning.
  if (!std::filesystem::exists(file, ec)) return base;
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Warning(file.string() + ": " + problem + "; using the default service settings");
    return base;
  }
  return ParseServicesConfig(text, base, file.string());
}

// Changes process-wide state, so the latest call wins. The analytics limits travel separately,
// through the ServicesSystem constructor that takes a data folder.
void ApplyServicesConfig(const ServicesConfig& c) {
  Device::SetReachable(c.networkReachable);
  AdSdk::Configure(c.ads);
  AdSdk::Seed(c.seed);
  PlacementAds::Configure(c.placementAds);
}

}  // namespace rubble
