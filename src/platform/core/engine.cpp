/*
 * Owns the scene objects, runs the life-cycle hooks of their components and drives one frame after
 * another. The objects vector owns every object, while roots, child lists and the hook lists hold
 * plain pointers, and each component remembers its place in the hook lists. Because hooks may
 * create, disable or destroy things while a list is being walked, removal only blanks an entry,
 * and Compact closes the gaps at the end of the frame. Ordinary destroy requests are queued as
 * handles and carried out by ProcessDestroys, after the frame's hooks. Frame fixes the order of it
 * all: system input, starts, fixed steps, frame hooks, routines, late hooks, rendering, scene
 * change, destruction.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace rubble {
namespace {
// The engine constructed last. Current and the Time functions dereference it untested, so one must
// exist; HasCurrent tells.
Engine* gEngine = nullptr;
// These index both lists and a component's listIndex. The first three must keep the order of the
// bits array in Register, and loops that stop at 3 leave out the start list on purpose.
enum ListId { kFrameList = 0, kFixedList = 1, kLateList = 2, kStartList = 3 };
}  // namespace

Engine& Engine::Current() { return *gEngine; }
bool Engine::HasCurrent() { return gEngine != nullptr; }

Engine::Engine(std::unique_ptr<Clock> c) : clock(std::move(c)) {
  // Without a clock the engine makes one that moves only when Tick advances it. The plain pointer
  // is taken before ownership moves into clock; for other kinds of clock driven stays null and
  // Tick leaves them alone.
  if (!clock) {
    auto d = std::make_unique<DrivenClock>();
    driven = d.get();
    clock = std::move(d);
  } else {
    driven = dynamic_cast<DrivenClock*>(clock.get());
  }
  lastClock = clock->Now();
  gEngine = this;
}

Engine::~Engine() {
  // Systems hear OnQuit while the objects still exist, and objects go before systems, so the
  // destroy hooks of components still find the systems they use.
  Shutdown();
  // Tear down every object (survivors included) with their hooks, roots last-created first.
  while (!roots.empty()) DestroyNow(roots.back());
  // Last added first, each out of the list before it goes: a system that asks for another while
  // it shuts down finds it alive or not at all, never half destroyed.
  while (!systems.empty()) {
    std::unique_ptr<EngineSystem> last = std::move(systems.back().system);
    systems.pop_back();
    last.reset();
  }
  // Cleared last, since hooks and system destructors above may ask for the current engine, and
  // only if a newer engine has not taken its place.
  if (gEngine == this) gEngine = nullptr;
}

// ---- objects -------------------------------------------------------------------------------

SceneObject& Engine::NewObject(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(std::move(name));
  objects.emplace_back(o);
  o->creationSerial = nextSerial++;
  o->parent = parent;
  (parent ? parent->children : roots).push_back(o);
  // A child made under an inactive parent starts inactive in the hierarchy; a root starts active.
  o->activeInHierarchy = parent ? parent->activeInHierarchy : true;
  return *o;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  // A destroyed parent is on its way out and would take the new object with it, so the object
  // becomes a root instead.
  if (parent && parent->destroyed) parent = nullptr;
  return NewObject(std::move(name), parent);
}

namespace {
// Lists a parent before its children, which CopyTree depends on: the copy of a parent must exist
// by the time its child is reached.
void CollectTree(const SceneObject& o, std::vector<const SceneObject*>& out) {
  out.push_back(&o);
  for (const SceneObject* c : o.Children())
    if (!c->IsDestroyed()) CollectTree(*c, out);
}
}  // namespace

// Three passes are needed because a component may refer to any other in the tree, including one
// that comes later, so all new slots must be known before the first field is copied. The copy is
// returned with its root switched off; the callers activate it.
SceneObject& Engine::CopyTree(const SceneObject& source, SceneObject* parent) {
  std::vector<const SceneObject*> src;
  CollectTree(source, src);

  // 1. The copy's objects, built under an inactive root so that no hook runs yet.
  std::vector<SceneObject*> dst(src.size());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> remap;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const SceneObject& s = *src[i];
    // The position of the source's parent in src is also that of its copy in dst. For A with
    // children B and C, src is A, B, C; C's parent is found at 0, so its copy hangs under dst[0].
    SceneObject* p = i == 0 ? parent : dst[std::find(src.begin(), src.end(), s.parent) - src.begin()];
    SceneObject& d = NewObject(s.name, p);
    d.tag = s.tag;
    d.layer = s.layer;
    // Only the root is forced off. Descendants keep their own flags, so switching the root on
    // later restores the pattern of the source.
    d.activeSelf = i == 0 ? false : s.activeSelf;
    d.activeInHierarchy = false;
    d.transform.localPosition = s.transform.localPosition;
    d.transform.localRotation = s.transform.localRotation;
    d.transform.localScale = s.transform.localScale;
    dst[i] = &d;
    remap.emplace_back(s.Slot(), d.Slot());
  }
  // 2. Slots for every component copy, so references between them can be remapped.
  std::vector<std::vector<std::uint32_t>> reserved(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    for (const auto& c : src[i]->components) {
      if (c->destroyed) continue;
      const std::uint32_t slot = detail::SlotTable::Get().Acquire(nullptr);
      reserved[i].push_back(slot);
      remap.emplace_back(c->Slot(), slot);
    }
  }
  std::sort(remap.begin(), remap.end());
  // 3. Component copies with their fields; handles into the tree now point into the copy.
  detail::HandleRemap::active = &remap;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t k = 0;
    for (const auto& c : src[i]->components) {
      if (c->destroyed) continue;
      // k counts only live components, so this loop must skip exactly what the reserving loop
      // skipped; otherwise copies would take each other's slots. The static is reset right after
      // Clone so that the number does not reach a component made later.
      detail::AdoptSlot::next = reserved[i][k++];
      std::unique_ptr<Component> copy = c->Clone();
      detail::AdoptSlot::next = 0;
      dst[i]->Attach(std::move(copy));
    }
  }
  // The pointer refers to a local vector, so it must be cleared before this function returns.
  detail::HandleRemap::active = nullptr;

  dst[0]->transform.MarkDirty();
  return *dst[0];
}

SceneObject& Engine::Copy(const SceneObject& source, SceneObject* parent) {
  SceneObject& copy = CopyTree(source, parent);
  // Judged by the source's own flag, not by its parents: a copy of an inactive object stays
  // inactive and its hooks wait.
  if (source.activeSelf) copy.SetActive(true);  // hooks run now, as the source's own flag says
  return copy;
}

SceneObject& Engine::Copy(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent) {
  // Placed before activation so that creation hooks see the final placement.
  SceneObject& copy = CopyTree(source, parent);
  copy.transform.SetPosition(position);
  copy.transform.SetRotation(rotation);
  if (source.activeSelf) copy.SetActive(true);
  return copy;
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyed) return;
  // The delay runs on game time: 2 seconds asked at time 10 fall due once time.time reaches 12,
  // and the wait stands still while the game is suspended. A handle is kept because the object may
  // be gone before then.
  if (delaySeconds > 0) {
    delayedDestroy.push_back({time.time + delaySeconds, Handle<SceneObject>(object)});
    return;
  }
  pendingDestroy.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed) return;
  pendingComponentDestroy.emplace_back(component);
}

// Runs the hooks and frees the object before returning, so the caller's pointer is dead
// afterwards.
void Engine::DestroyImmediate(SceneObject* object) {
  if (object && !object->destroyed) DestroyNow(object);
}

void Engine::KeepAcrossScenes(SceneObject& object) {
  // UnloadScene looks at the flag of roots only; a flagged child would still go down with its
  // root, so it is detached first, keeping its world placement.
  if (object.parent) object.SetParent(nullptr, SceneObject::Keep::World);
  object.keepAcrossScenes = true;
}

void Engine::DestroyNow(SceneObject* o) {
  // Children first goes against the usual order of hooks; deactivate the whole tree (which
  // delivers OnDisable top-down and ends routines), then destroy bottom-up.
  o->SetActive(false);
  while (!o->children.empty()) DestroyNow(o->children.back());
  // Set before the hooks below, so that searches made from OnDestroy no longer find this object.
  o->destroyed = true;
  for (auto& c : o->components) {
    if (c->destroyed) continue;
    c->destroyed = true;
    Unregister(*c);
    c->StopAllRoutines();
    // OnDestroy pairs with OnCreate: a component that was never activated gets neither.
    if (c->created) c->OnDestroy();
  }
  auto& list = o->parent ? o->parent->children : roots;
  // Taking the object out of its parent's list is also what ends the loops that keep destroying
  // the last child or root until none is left.
  list.erase(std::remove(list.begin(), list.end(), o), list.end());
  for (auto& slot : objects)
    if (slot.get() == o) {
      // The object is freed, but its slot stays as a null until Compact, which is why every search
      // over objects tests for null.
      slot.reset();
      listsDirty = true;
      break;
    }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed) return;
  // OnDisable is delivered while the component is not yet marked destroyed; the final erase then
  // frees it.
  if (c->enableCalled) ComponentBecameInactive(*c);
  c->StopAllRoutines();
  c->destroyed = true;
  Unregister(*c);
  if (c->created) c->OnDestroy();
  auto& comps = c->object->components;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; }), comps.end());
}

void Engine::ProcessDestroys() {
  for (std::size_t i = 0; i < delayedDestroy.size();) {
    if (delayedDestroy[i].at <= time.time) {
      pendingDestroy.push_back(delayedDestroy[i].object);
      // The last entry fills the gap and i stays put, so the moved entry is examined as well.
      delayedDestroy[i] = delayedDestroy.back();
      delayedDestroy.pop_back();
    } else {
      ++i;
    }
  }
  // Destroy hooks may destroy more; loop until quiet.
  while (!pendingComponentDestroy.empty() || !pendingDestroy.empty()) {
    // The queue is moved to a local first, because hooks may queue more while it is walked; those
    // requests are served on the next turn of the outer loop.
    auto comps = std::move(pendingComponentDestroy);
    pendingComponentDestroy.clear();
    for (auto& h : comps)
      if (Component* c = h.Get()) DestroyComponentNow(c);
    auto objs = std::move(pendingDestroy);
    pendingDestroy.clear();
    for (auto& h : objs)
      if (SceneObject* o = h.Get(); o && !o->destroyed) DestroyNow(o);
  }
}

// Searches go in creation order and see only objects active in the hierarchy; the first match
// wins.
SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects)
    if (o && !o->destroyed && o->activeInHierarchy && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects)
    if (o && !o->destroyed && o->activeInHierarchy && o->tag == tag) out.push_back(o.get());
  return out;
}

SceneObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects)
    if (o && !o->destroyed && o->activeInHierarchy && o->name == name) return o.get();
  return nullptr;
}

// "Ship/Deck/Gun" looks for roots named "Ship" and asks each for the child path "Deck/Gun", going
// on to the next root of that name if it fails. Unlike Find, no active test is made here, so an
// inactive root can be returned.
SceneObject* Engine::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* r : roots) {
    if (r->destroyed || r->name != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* c = r->FindChild(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::AllObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects.size());
  for (const auto& o : objects)
    if (o && !o->destroyed) out.push_back(o.get());
  return out;
}

// ---- component scheduling ----------------------------------------------------------------

void Engine::ComponentBecameActive(Component& c) {
  if (!c.created) {
    // Marked before the call, so that OnCreate runs once even if it leads back here. It runs for a
    // disabled component too.
    c.created = true;
    c.OnCreate();
  }
  // Tested after OnCreate, which may itself have disabled or destroyed the component or hidden its
  // object.
  if (!c.enabled || c.enableCalled || c.destroyed || !c.object->activeInHierarchy) return;
  c.enableCalled = true;
  c.OnEnable();
  if (!c.enableCalled) return;  // OnEnable switched it off again
  if (!c.started) {
    // A component not yet started joins the hook lists only after OnStart, so it never gets a
    // frame hook before it.
    QueueStart(c);
  } else {
    Register(c);
  }
}

void Engine::ComponentBecameInactive(Component& c) {
  if (!c.enableCalled) return;
  // Cleared before OnDisable so that a nested call returns at once and each OnEnable is matched by
  // one OnDisable.
  c.enableCalled = false;
  Unregister(c);
  c.OnDisable();
}

void Engine::QueueStart(Component& c) {
  if (c.listIndex[kStartList] >= 0) return;
  c.listIndex[kStartList] = static_cast<int>(lists[kStartList].size());
  lists[kStartList].push_back(&c);
}

void Engine::Register(Component& c) {
  const unsigned hooks = c.Hooks();
  const unsigned bits[3] = {Component::kFrame, Component::kFixed, Component::kLate};
  for (int l = 0; l < 3; ++l) {
    // A listIndex of 0 or more means already listed, which makes repeated registration harmless.
    if (!(hooks & bits[l]) || c.listIndex[l] >= 0) continue;
    c.listIndex[l] = static_cast<int>(lists[l].size());
    lists[l].push_back(&c);
  }
}

void Engine::Unregister(Component& c) {
  for (int l = 0; l < 4; ++l) {
    if (c.listIndex[l] < 0) continue;
    // Blanked and not erased: a hook loop may be walking this list, and erasing would shift the
    // entries whose indexes other components hold.
    lists[l][static_cast<std::size_t>(c.listIndex[l])] = nullptr;
    c.listIndex[l] = -1;
    listsDirty = true;
  }
}

void Engine::RunPendingStarts() {
  auto& pending = lists[kStartList];
  // The size is read afresh each time, so components enabled by an OnStart are started in the same
  // pass.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i];
    if (!c) continue;
    pending[i] = nullptr;
    c->listIndex[kStartList] = -1;
    if (c->started || !c->enableCalled) continue;
    c->started = true;
    c->OnStart();
    // OnStart may have switched the component off. If it went off and on again it is already
    // listed, and Register then changes nothing.
    if (c->enableCalled && !c->destroyed) Register(*c);
  }
  // Every entry is null by now, so no component is left with an index into the emptied list.
  pending.clear();
}

void Engine::RunHook(int list, void (Component::*hook)()) {
  auto& l = lists[list];
  // Live size: components enabled during the loop run this frame too.
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (Component* c = l[i]) (c->*hook)();
  }
}

void Engine::RunHookWhileSuspended(int list, void (Component::*hook)()) {
  auto& l = lists[list];
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (Component* c = l[i]; c && c->RunsWhileSuspended()) (c->*hook)();
  }
}

// Must run when no hook loop is active, because it moves entries. [A, null, B] becomes [A, B],
// with B's index going from 2 to 1. The start list is left out: its waiting entries keep their
// indexes until RunPendingStarts empties it.
void Engine::Compact() {
  if (!listsDirty) return;
  listsDirty = false;
  for (int l = 0; l < 3; ++l) {
    auto& v = lists[l];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[r]->listIndex[l] = static_cast<int>(w);
      v[w++] = v[r];
    }
    v.resize(w);
  }
  std::erase_if(objects, [](const auto& o) { return !o; });
}

// ---- frame loop ----------------------------------------------------------------------------

void Engine::Frame() {
  const double now = clock->Now();
  double real = now - lastClock;
  lastClock = now;
  // A clock that steps back counts as no time passed.
  if (real < 0) real = 0;
  // After a long stall game time moves on by maximumDeltaTime at most; realtimeSinceStartup still
  // shows the full gap.
  const float capped = static_cast<float>(std::min<double>(real, time.maximumDeltaTime));
  // Decided once per frame, before anything of the frame runs, so that a frame never runs half
  // suspended: what raises or lowers the flag during a frame takes effect at the next one.
  const bool suspended = suspendRequested;

  ++time.frameCount;
  time.suspended = suspended;
  time.realtimeSinceStartup = now;
  time.unscaledDeltaTime = capped;
  time.unscaledTime += capped;
  // Scaled time is held to what the fixed steps can cover. With steps of 0.02 and at most 5 per
  // frame, a 0.016 second frame at scale 100 would be 1.6 seconds but is cut to 0.1.
  time.frameDeltaTime = suspended ? 0.0f
                                  : std::min(capped * time.timeScale,
                                             static_cast<float>(time.maximumFixedStepsPerFrame) * time.fixedDeltaTime);
  // The frame's time holds from the start of the frame (input read in BeginFrame sees it too);
  // fixed steps below switch to their own step times and back.
  const double frameStartTime = time.time;
  time.time = frameStartTime + time.frameDeltaTime;
  time.deltaTime = time.frameDeltaTime;

  for (auto& s : systems) s.system->BeginFrame();
  // Starts, fixed steps, routines and a due scene load all wait for the next frame that is not
  // suspended, while rendering and destruction go on.
  if (suspended) {
    RunHookWhileSuspended(kFrameList, &Component::OnFrame);
    RunHookWhileSuspended(kLateList, &Component::OnLateFrame);
    for (auto& s : systems) s.system->Render();
    ProcessDestroys();
    Compact();
    for (auto& s : systems) s.system->EndFrame();
    return;
  }
  RunPendingStarts();

  // Fixed steps on scaled time; none at time scale 0.
  accumulator += time.frameDeltaTime;
  // With a step of 0.02, a remainder of 0.005 plus a frame of 0.05 gives 0.055: two steps run and
  // 0.015 carries over. The tolerance of 1e-9 keeps rounding error from putting off a step that is
  // due.
  const double step = time.fixedDeltaTime;
  for (int steps = 0; accumulator >= step - 1e-9 && time.timeScale > 0; ++steps) {
    if (steps == time.maximumFixedStepsPerFrame) {
      accumulator = std::fmod(accumulator, step);  // time the frame had no room for is dropped
      break;
    }
    accumulator -= step;
    time.inFixedStep = true;
    time.fixedTime += step;
    time.time = time.fixedTime;
    time.deltaTime = time.fixedDeltaTime;
    // Components act before the systems, so what they set counts in the same step.
    RunHook(kFixedList, &Component::OnFixedStep);
    for (auto& s : systems) s.system->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
  time.time = frameStartTime + time.frameDeltaTime;
  time.deltaTime = time.frameDeltaTime;

  // Called again for components enabled during the fixed steps, so that they too are started
  // before their first OnFrame.
  RunPendingStarts();
  RunHook(kFrameList, &Component::OnFrame);
  routines.ResumeFrame(time.frameCount, time.time, time.realtimeSinceStartup);
  RunHook(kLateList, &Component::OnLateFrame);
  for (auto& s : systems) s.system->Render();
  routines.ResumeEndOfFrame(time.frameCount);

  // A negative result means no load is due. The change waits until here, when no hook loop is
  // running over the old scene. Name and index are set before the builder runs, so hooks of the
  // new objects see the new scene; their OnStart comes in a later frame.
  if (int due = scenes.TakeDueLoad(); due >= 0) {
    ProcessDestroys();
    UnloadScene();
    const auto& entry = scenes.scenes[static_cast<std::size_t>(due)];
    scenes.activeName = entry.name;
    scenes.activeIndex = entry.buildIndex;
    entry.builder(*this);
  }
  ProcessDestroys();
  Compact();
  for (auto& s : systems) s.system->EndFrame();
}

void Engine::UnloadScene() {
  // Collected first, because DestroyNow takes entries out of roots.
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots)
    if (!r->keepAcrossScenes) doomed.push_back(r);
  for (SceneObject* r : doomed) DestroyNow(r);
  for (auto& s : systems) s.system->OnSceneUnloaded();
}

// dt matters only with a driven clock; any other clock decides for itself how much time has
// passed.
void Engine::Tick(double dt) {
  if (driven) driven->Advance(dt);
  Frame();
}

void Engine::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames && !quitRequested; ++i) Tick(dt);
}

void Engine::RunSeconds(double seconds, double dt) {
  // Rounded up to whole frames: 0.25 seconds at 0.1 gives 3. Taking off 1e-9 stops a quotient that
  // lands a hair above 10 from costing an eleventh frame.
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
  RunFrames(frames, dt);
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == appPaused) return;
  appPaused = paused;
  for (auto& s : systems) s.system->OnApplicationPause(paused);
  for (const auto& o : AllObjects()) {
    if (!o->activeInHierarchy) continue;
    // Walked by index with the size read each time, since a hook may add components to the object.
    for (std::size_t i = 0; i < o->components.size(); ++i) {
      Component& c = *o->components[i];
      if (c.enableCalled) c.OnApplicationPause(paused);
    }
  }
}

// Only raises a flag: the current frame runs to its end, and RunFrames stops before the next.
void Engine::Quit() { quitRequested = true; }

void Engine::Shutdown() {
  if (shutDown) return;
  // Set before the calls, so OnQuit goes out once even if a system shuts down again from inside it
  // or the destructor follows an earlier Shutdown.
  shutDown = true;
  for (auto& s : systems) s.system->OnQuit();
}

// ---- time ----------------------------------------------------------------------------------

double Time::Now() { return gEngine->GetTime().time; }
// During a fixed step Now and Delta give the time and length of that step, otherwise those of the
// frame, so the same code works in both hooks.
float Time::Delta() { return gEngine->GetTime().deltaTime; }
float Time::UnscaledDelta() { return gEngine->GetTime().unscaledDeltaTime; }
double Time::RealTime() { return gEngine->GetTime().realtimeSinceStartup; }
float Time::FixedDelta() { return gEngine->GetTime().fixedDeltaTime; }
float Time::Scale() { return gEngine->GetTime().timeScale; }
// Infinity is replaced by the largest float because a frame of zero length times infinity would
// give not-a-number, whereas zero times a finite scale is zero.
void Time::SetScale(float scale) {
  // Not-a-number and negative scales stop the world; an infinite one runs as fast as the step cap lets it.
  gEngine->GetTime().timeScale = scale > 0 ? std::min(scale, std::numeric_limits<float>::max()) : 0;
}
long long Time::FrameCount() { return gEngine->GetTime().frameCount; }
const TimeState& Time::State() { return gEngine->GetTime(); }

}  // namespace rubble
