#include "platform/automation/replay_recorder.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

constexpr long long kKeyframeEvery = 60;

// What one line may hold of the store, so that every line stays below kMaxReplayLineBytes:
// - a stored text is written in slices of at most kSliceBytes; the first goes into the line
//   while the line's stored texts stay within kInlineStoreBytes, the rest into "more" lines of
//   their own. Written as JSON a byte takes at most six (an escaped control byte), so a slice
//   line stays below 6 MiB and a line's inline texts below 24 MiB;
// - keys are names and are not sliced: a key longer than kMaxRecordedKeyBytes is left out of
//   recordings and of what a replay compares (the game's own keys are short words). The rest of
//   the line (input, requests, placements) is bounded by what one frame can take in.
constexpr std::size_t kSliceBytes = 1u << 20;
constexpr std::size_t kInlineStoreBytes = 4u << 20;
constexpr std::size_t kMaxRecordedKeyBytes = 1024;

// The text cut into slices of at most max bytes, each ending on a character boundary.
std::vector<std::string> Slices(const std::string& text, std::size_t max) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + max);
    // Back off continuation bytes (at most three: a longer run is not UTF-8 anyway).
    for (int k = 0; k < 3 && end < text.size() && end > at + 1 &&
                    (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
         ++k)
      --end;
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// Moves the long stored texts of store (a header's values or a frame's changes) into slices
// that follow the line; the store then holds their first slices and counts of the rest.
std::vector<std::string> SliceLongTexts(Json& store) {
  std::vector<std::string> more;
  std::size_t inlineBytes = 0;
  for (auto& [key, entry] : store.items()) {
    if (!entry.is_object() || entry.value("type", std::string()) != "string") continue;
    std::string& text = entry["value"].get_ref<std::string&>();
    if (text.size() <= kSliceBytes && inlineBytes + text.size() <= kInlineStoreBytes) {
      inlineBytes += text.size();
      continue;
    }
    std::vector<std::string> slices = Slices(text, kSliceBytes);
    std::size_t first = 0;
    if (inlineBytes + slices.front().size() <= kInlineStoreBytes) {
      inlineBytes += slices.front().size();
      text = std::move(slices.front());
      first = 1;
    } else {
      text.clear();
    }
    entry["parts"] = slices.size() - first;
    for (std::size_t i = first; i < slices.size(); ++i) more.push_back(std::move(slices[i]));
  }
  return more;
}

template <class T>
std::uint64_t Mix(std::uint64_t h, const T& v) {
  // Hashes the raw bytes of v, so T must not have padding; the calls here pass bool and double.
  return Fnv1a(&v, sizeof v, h);
}

}  // namespace

FrameState CaptureFrameState(const Engine& engine, const Json& store) {
  FrameState s;
  std::uint64_t h = Fnv1a(nullptr, 0);
  for (const SceneObject* o : engine.AllObjects()) {
    const bool active = o->ActiveInHierarchy();
    h = Mix(h, active);
    if (!active) continue;
    ++s.activeObjects;
    const Vec3 p = o->GetTransform().Position();
    const Quat q = o->GetTransform().Rotation();
    const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    h = Fnv1a(values, sizeof values, h);
  }
  const double now = Time::Now();
  h = Mix(h, now);
  const std::string text = JsonText(store);
  s.hash = Fnv1a(text.data(), text.size(), h);
  return s;
}

std::string AnalyticsKey(const AnalyticsEvent& e) {
  switch (e.kind) {
    case AnalyticsEventKind::Design: return e.eventId;
    case AnalyticsEventKind::Progression:
      return std::string("progression:") + ToString(e.status) + ":" + e.progression01 + ":" + e.progression02 + ":" +
             std::to_string(e.score);
    default: return std::string("ad:") + ToString(e.adAction) + ":" + e.adSdkName + ":" + e.adPlacement;
  }
}

Json StoreSnapshot() {
  const SettingsStore& store = SettingsStore::Current();
  Json out = Json::object();
  static std::unordered_set<std::string> warned;
  for (const std::string& key : store.Keys()) {
    if (key.size() > kMaxRecordedKeyBytes) {
      if (warned.insert(key).second)
        Log::Warning("Recording: the stored key \"" + key.substr(0, 40) + "…\" (" + std::to_string(key.size()) +
                     " bytes) is longer than " + std::to_string(kMaxRecordedKeyBytes) + " bytes; recordings leave it out");
      continue;
    }
    switch (*store.TypeOf(key)) {
      case StoreValueType::Int: out[key] = {{"type", "int"}, {"value", store.GetInt(key)}}; break;
      case StoreValueType::Float: out[key] = {{"type", "float"}, {"value", store.GetFloat(key)}}; break;
      case StoreValueType::String: out[key] = {{"type", "string"}, {"value", store.GetString(key)}}; break;
    }
  }
  return out;
}

Json PlacementSnapshot(const Engine& engine) {
  Json out = Json::object();
  for (const SceneObject* o : engine.AllObjects()) {
    const std::string path = o->Path();
    if (out.contains(path)) continue;  // the first of objects that share a path stands for them
    const Vec3 p = o->GetTransform().Position();
    out[path] = Json::array({p.x, p.y, p.z, o->ActiveInHierarchy()});
  }
  return out;
}

ReplayRecorder::ReplayRecorder(Engine& e, const ReplayHeader& header, std::vector<std::ostream*> outs)
    : engine(&e), outputs(std::move(outs)), checksum(Fnv1a(nullptr, 0)) {
  Json h{{"rubbleReplay", 1},
         {"version", header.version},
         {"seed", header.seed},
         {"scene", header.scene},
         {"networkReachable", header.networkReachable},
         {"servicesConfig", header.servicesConfig},
         {"wallClock", header.wallClock.value_or(WallClock::Now())},
         {"store", header.store},
         {"extra", header.extra}};
  lastReading = h["wallClock"].get<std::int64_t>();
  WriteWithSlices(h, h["store"]);
  lastStore = header.store;
  analyticsSeen = AnalyticsSdk::Events().size();
  lastRealTime = Time::State().realtimeSinceStartup;
  if (InputSystem* input = e.GetSystem<InputSystem>())
    input->SetObserver([this](const InputEvent& ev) { pendingInput.push_back(ev); });
  // The daily rewards read the calendar clock; a replay must hand them the same readings.
  WallClock::SetObserver([this](std::int64_t t) {
    if (!readings.empty() && readings.back().reading == t) ++readings.back().count;
    else readings.push_back({t, 1});
  });
}

// The observer holds a pointer to this recorder, so it has to be removed before the recorder is
// gone.
ReplayRecorder::~ReplayRecorder() {
  Finish();
  if (InputSystem* input = engine->GetSystem<InputSystem>()) input->SetObserver({});
}

bool ReplayRecorder::ChangesStateOutsideFrames(const Json& r) {
  if (!r.is_object() || !r.contains("cmd") || !r["cmd"].is_string()) return false;
  const std::string cmd = r["cmd"].get<std::string>();
  // "wall_clock" even when it only reads: its reading is one of the run's readings, which the
  // replay hands out in order.
  static const char* const kChanging[] = {"set",          "call",        "press_button", "time_scale",
                                          "store_set",    "store_delete", "store_clear", "network",
                                          "consent_form", "load",        "wall_clock"};
  for (const char* c : kChanging)
    if (cmd == c) return cmd != "time_scale" || r.contains("value");
  if (cmd == "ad_screen") return r.contains("action");
  if (cmd == "analytics_events") return r.value("clear", Json()) == true;
  // Taps through the touch surface's event bypass the input system.
  if (cmd == "tap_object" || cmd == "tap_world") return r.value("via", Json()) == "fire";
  return false;
}

void ReplayRecorder::NoteCommand(const Json& request) {
  if (!finished) pendingCommands.push_back(request);
}

void ReplayRecorder::BeginFrame() {
  // The input system runs before us in BeginFrame only if it was added first; either way the
  // events pushed before this frame are the ones it applies now.
  frameInput.swap(pendingInput);
  // After the swap this list holds the previous frame's events. EndFrame has normally emptied
  // them, but once finished it returns early, and this drops what it left.
  pendingInput.clear();
  frameCommands.swap(pendingCommands);
  pendingCommands.clear();
  const double now = Time::State().realtimeSinceStartup;
  // This is the full clock difference, before the engine's cap on long frames. Playback advances
  // its clock by it and the engine applies the cap again.
  frameDt = now - lastRealTime;
  lastRealTime = now;
}

void ReplayRecorder::EndFrame() {
  if (finished) return;
  ++frames;
  Json line{{"f", Time::FrameCount()}};
  if (frameDt != lastDt) line["dt"] = frameDt;
  lastDt = frameDt;
  if (!frameInput.empty()) {
    Json in = Json::array();
    for (const InputEvent& e : frameInput) in.push_back(ToJson(e));
    line["in"] = std::move(in);
  }
  if (!frameCommands.empty()) line["cmd"] = frameCommands;
  frameInput.clear();
  frameCommands.clear();
  // Readings since the last line (those of the requests before this frame included); left out
  // when all of them gave the last reading, which a replay keeps handing out.
  if (!readings.empty() && !(readings.size() == 1 && readings.front().reading == lastReading)) {
    Json wc = Json::array();
    for (const WallClockRun& run : readings) wc.push_back(Json::array({run.reading, run.count}));
    line["wc"] = std::move(wc);
  }
  if (!readings.empty()) lastReading = readings.back().reading;
  readings.clear();

  const Json store = StoreSnapshot();
  const FrameState state = CaptureFrameState(*engine, store);
  line["h"] = HexHash(state.hash);
  line["n"] = state.activeObjects;

  bool storeChanged = false;
  if (store != lastStore) {
    storeChanged = true;
    Json changed = Json::object();
    for (const auto& [k, v] : store.items())
      if (!lastStore.contains(k) || lastStore[k] != v) changed[k] = v;
    for (const auto& [k, v] : lastStore.items())
      if (!store.contains(k)) changed[k] = nullptr;
    line["store"] = std::move(changed);
    lastStore = store;
  }
  const auto& events = AnalyticsSdk::Events();
  if (events.size() < analyticsSeen) analyticsSeen = 0;  // cleared by a script
  if (events.size() > analyticsSeen) {
    Json an = Json::array();
    for (std::size_t i = analyticsSeen; i < events.size(); ++i) an.push_back(AnalyticsKey(events[i]));
    analyticsSeen = events.size();
    line["an"] = std::move(an);
  }
  if (frames % kKeyframeEvery == 0) {
    const Json now = PlacementSnapshot(*engine);
    Json moved = Json::object();
    for (const auto& [path, v] : now.items())
      if (!lastPlacements.is_object() || !lastPlacements.contains(path) || lastPlacements[path] != v) moved[path] = v;
    if (lastPlacements.is_object())
      for (const auto& [path, v] : lastPlacements.items())
        if (!now.contains(path)) moved[path] = nullptr;  // destroyed or moved elsewhere in the tree
    line["moved"] = std::move(moved);
    lastPlacements = now;
  }
  if (storeChanged) WriteWithSlices(line, line["store"]);
  else Write(JsonText(line));
  if (frames % kKeyframeEvery == 0)
    for (std::ostream* o : outputs) o->flush();
}

void ReplayRecorder::OnQuit() { Finish(); }

void ReplayRecorder::Finish() {
  if (finished) return;
  finished = true;
  WallClock::SetObserver({});
  const Json end{{"end", true}, {"frames", frames}, {"checksum", HexHash(checksum)}};
  const std::string text = JsonText(end);
  for (std::ostream* o : outputs) {
    *o << text << '\n';
    o->flush();
  }
}

void ReplayRecorder::WriteWithSlices(Json& line, Json& store) {
  const std::vector<std::string> more = SliceLongTexts(store);
  Write(JsonText(line));
  for (const std::string& slice : more) Write(JsonText(Json{{"more", slice}}));
}

void ReplayRecorder::Write(const std::string& line) {
  checksum = Fnv1a(line.data(), line.size(), checksum);
  // The line break is hashed as well, so the checksum matches the bytes sent to the streams and
  // depends on where lines end.
  checksum = Fnv1a("\n", 1, checksum);
  for (std::ostream* o : outputs) *o << line << '\n';
}

}  // namespace rubble
