/*
 * Writes a run as a JSON header line, one line per frame and an end line, and supplies the
 * snapshot functions used for comparing runs. Input arrives through an observer and commands
 * through NoteCommand; both wait in pending lists until BeginFrame takes them for the frame about
 * to run, and EndFrame writes them with the state that frame left. Stored values, analytics and
 * placements are written as changes against what was last seen, so the lines have to be read in
 * order. A checksum runs over the header and frame lines, and Finish puts it in the end line.
 */
#include "platform/automation/replay_recorder.h"

#include <cstring>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr long long kKeyframeEvery = 60;

template <class T>
std::uint64_t Mix(std::uint64_t h, const T& v) {
  // Hashes the raw bytes of v, so T must not have padding; the calls here pass bool and double.
  return Fnv1a(&v, sizeof v, h);
}

}  // namespace

FrameState CaptureFrameState(const Engine& engine, const Json& store) {
  FrameState s;
  std::uint64_t h = Fnv1a(nullptr, 0);
  // The hash depends on the order of the objects, which the engine keeps as they were created.
  for (const SceneObject* o : engine.AllObjects()) {
    const bool active = o->ActiveInHierarchy();
    h = Mix(h, active);
    // An inactive object adds just its flag, so moving it while it is inactive leaves the hash
    // unchanged.
    if (!active) continue;
    ++s.activeObjects;
    const Vec3 p = o->GetTransform().Position();
    const Quat q = o->GetTransform().Rotation();
    const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    // The exact float bits are hashed, so there is no tolerance: a change in the last bit, or -0
    // in place of 0, gives another hash.
    h = Fnv1a(values, sizeof values, h);
  }
  const double now = Time::Now();
  h = Mix(h, now);
  const std::string text = store.dump();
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
  for (const std::string& key : store.Keys()) {
    switch (*store.TypeOf(key)) {
      // The type is kept beside the value because Json compares numbers across types: without it
      // an int 1 and a float 1.0 would count as equal.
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

// Sets the baselines that the first frame is compared with. If header.store differs from the store
// as it is now, the difference appears in the first frame's line.
ReplayRecorder::ReplayRecorder(Engine& e, const ReplayHeader& header, std::vector<std::ostream*> outs)
    : engine(&e), outputs(std::move(outs)), checksum(Fnv1a(nullptr, 0)) {
  Json h{{"rubbleReplay", 1},
         {"version", header.version},
         {"seed", header.seed},
         {"scene", header.scene},
         {"networkReachable", header.networkReachable},
         {"servicesConfig", header.servicesConfig},
         {"store", header.store},
         {"extra", header.extra}};
  Write(h.dump(-1, ' ', false, Json::error_handler_t::replace));
  lastStore = header.store;
  analyticsSeen = AnalyticsSdk::Events().size();
  lastRealTime = Time::State().realtimeSinceStartup;
  if (InputSystem* input = e.GetSystem<InputSystem>())
    input->SetObserver([this](const InputEvent& ev) { pendingInput.push_back(ev); });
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
  static const char* const kChanging[] = {"set",         "call",         "press_button", "time_scale", "store_set",
                                          "store_delete", "store_clear", "network",      "consent_form", "load"};
  // A time_scale request without a value is not counted as a change.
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
  // A missing dt means the same as on the line before. Frame times of 0.02, 0.02 and 0.03 put dt
  // on the first and third lines; lastDt starts at -1, which a clock moving forward cannot give,
  // so the first line has it.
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

  const Json store = StoreSnapshot();
  const FrameState state = CaptureFrameState(*engine, store);
  line["h"] = HexHash(state.hash);
  line["n"] = state.activeObjects;

  if (store != lastStore) {
    Json changed = Json::object();
    for (const auto& [k, v] : store.items())
      if (!lastStore.contains(k) || lastStore[k] != v) changed[k] = v;
    // Deleted keys are written as null: going from keys a and b to b alone gives a null entry for
    // a.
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
    // lastPlacements is null until the first keyframe, the 60th recorded frame, so that one lists
    // every path and later ones just the changes.
    for (const auto& [path, v] : now.items())
      if (!lastPlacements.is_object() || !lastPlacements.contains(path) || lastPlacements[path] != v) moved[path] = v;
    if (lastPlacements.is_object())
      for (const auto& [path, v] : lastPlacements.items())
        if (!now.contains(path)) moved[path] = nullptr;  // destroyed or moved elsewhere in the tree
    // Written even when nothing moved, because playback takes the presence of this object as the
    // signal to compare placements.
    line["moved"] = std::move(moved);
    lastPlacements = now;
  }
  Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (frames % kKeyframeEvery == 0)
    for (std::ostream* o : outputs) o->flush();
}

void ReplayRecorder::OnQuit() { Finish(); }

// Both OnQuit and the destructor end up here, and the flag keeps the end line from being written
// twice.
void ReplayRecorder::Finish() {
  if (finished) return;
  finished = true;
  // The end line bypasses Write, since it could not include itself in the checksum it carries.
  const Json end{{"end", true}, {"frames", frames}, {"checksum", HexHash(checksum)}};
  const std::string text = end.dump();
  for (std::ostream* o : outputs) {
    *o << text << '\n';
    o->flush();
  }
}

void ReplayRecorder::Write(const std::string& line) {
  checksum = Fnv1a(line.data(), line.size(), checksum);
  // The line break is hashed as well, so the checksum matches the bytes sent to the streams and
  // depends on where lines end.
  checksum = Fnv1a("\n", 1, checksum);
  for (std::ostream* o : outputs) *o << line << '\n';
}

}  // namespace rubble
