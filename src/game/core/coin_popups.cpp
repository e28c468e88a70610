/*
 * Turns an earned amount into a "+N" label and coins, then animates them until they switch off.
 * Show converts a world point to layer units and passes it to ShowAt, which takes objects from the
 * two pools through Pooled and sets their start points. OnFrame then moves each active entry by
 * its own age and deactivates it at the end, which is what makes it available to Pooled again.
 * Both pools keep the entry taken last at the back, and ShowAt relies on that.
 */
#include "game/core/coin_popups.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

constexpr Color kGold{1.0f, 0.84f, 0.2f, 1};
constexpr float kPopSeconds = 0.25f;

// Fast at first, slow at the end: half the time (0.5) already gives 0.75 of the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

// Pixels per reference unit of the layer, 1 before the first layout.
float LayerScale(const SceneObject& layer) {
  const UiSystem* ui = UiSystem::Find();
  const float s = ui ? ui->PixelScale(layer) : 0.0f;
  return s > 0 ? s : 1.0f;
}

void Place(SceneObject& o, Vec2 p) {
  if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->SetAnchoredPosition(p);
}

}  // namespace

void CoinPopups::OnCreate() { instance = this; }

void CoinPopups::Show(Vec3 worldPoint, int amount) {
  SceneObject* l = layer.Get();
  if (!l) return;
  const UiSystem* ui = UiSystem::Find();
  const float scale = LayerScale(*l);
  Vec2 screen = ui ? ui->ScreenSize() * 0.5f : Vec2{640, 360};
  if (const Camera* cam = Camera::Main()) {
    const Vec3 p = cam->WorldToScreenPoint(worldPoint);
    // A point behind the camera (z not above 0) or a non-finite projection keeps the screen's
    // middle chosen above.
    if (p.z > 0 && std::isfinite(p.x) && std::isfinite(p.y)) screen = {p.x, p.y};
  }
  // The layer's top-left is the screen's (it fills the canvas).
  const UiRect r = ui ? ui->ScreenRect(*l) : UiRect{};
  // Screen pixels become layer units: with scale 2 and the layer at 0,0, pixel 640,360 becomes
  // 320,180.
  ShowAt(Vec2{(screen.x - r.x) / scale, (screen.y - r.y) / scale}, amount);
}

void CoinPopups::ShowAt(Vec2 point, int amount) {
  if (!layer.Get() || amount <= 0) return;
  SceneObject& label = Pooled(labels, kMaxLabels, true);
  label.GetComponent<Text>()->text = "+" + std::to_string(amount);
  // Pooled has just put this label's entry at the back, so back() is the right one to fill.
  labels.back().from = point;
  Place(label, point);
  // More coins for bigger rewards, a few at most.
  const int count = amount >= 1000 ? 6 : amount >= 100 ? 4 : 2;
  const Vec2 to = CounterPoint();
  for (int i = 0; i < count; ++i) {
    SceneObject& coin = Pooled(coins, kMaxCoins, false);
    Flying& f = coins.back();
    // With count 4 the offsets are -80, -40, 0 and 40; the outer start points also lie lower, by
    // half their distance.
    const float spread = 40.0f * static_cast<float>(i - count / 2);
    f.from = point + Vec2{spread, 0.5f * std::fabs(spread)};
    f.to = to;
    f.delay = 0.06f * static_cast<float>(i);
    Place(coin, f.from);
    coin.SetActive(false);  // until its delay is over
  }
}

// Returns the scene object, whose entry is now at the back. A reference to a pool entry holds only
// until the next call, because entries are erased and pushed here.
SceneObject& CoinPopups::Pooled(std::vector<Flying>& pool, std::size_t max, bool label) {
  // A finished one (inactive, no delay left) first; else the oldest once the pool is full.
  for (std::size_t i = 0; i < pool.size(); ++i) {
    SceneObject* o = pool[i].object.Get();
    // Being inactive is not enough: a coin still waiting out its delay is inactive too and must
    // not be taken.
    if (o && !o->ActiveSelf() && pool[i].delay <= 0) {
      Flying f = pool[i];
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      f.age = 0;
      pool.push_back(f);
      o->SetActive(true);
      return *o;
    }
  }
  // The front entry was taken longest ago, so its animation is cut short and starts over.
  if (pool.size() >= max && pool.front().object.Get()) {
    Flying f = pool.front();
    pool.erase(pool.begin());
    f.age = 0;
    f.delay = 0;
    pool.push_back(f);
    f.object->SetActive(true);
    return *f.object.Get();
  }
  Engine& engine = Engine::Current();
  const std::string name = std::string(label ? "Plus" : "Coin") + std::to_string(pool.size());
  SceneObject& o = engine.CreateObject(name, layer.Get());
  RectTransform& rt = o.AddComponent<RectTransform>();
  if (label) {
    rt.Place({0, 0}, {360, 90});
    rt.pivot = {0.5f, 0.5f};
    Text& t = o.AddComponent<Text>();
    t.fontSize = 64;
    t.alignment = TextAlign::MiddleCenter;
    t.color = kGold;
  } else {
    rt.Place({0, 0}, {48, 48});
    rt.pivot = {0.5f, 0.5f};
    Image& img = o.AddComponent<Image>();
    // The look is taken from the counter only on creation; pooled coins keep it if the counter is
    // given another picture later.
    if (const SceneObject* c = counter.Get())
      if (const Image* shown = c->GetComponent<Image>()) {
        img.picture = shown->picture;
        img.color = shown->color;
      }
    img.raycastTarget = false;
  }
  Flying f;
  f.object = o;
  pool.push_back(f);
  return o;
}

Vec2 CoinPopups::CounterPoint() const {
  const UiSystem* ui = UiSystem::Find();
  const SceneObject* l = layer.Get();
  const SceneObject* c = counter.Get();
  if (!ui || !l || !c) return {0, 0};
  const UiRect lr = ui->ScreenRect(*l), cr = ui->ScreenRect(*c);
  const float scale = LayerScale(*l);
  return {(cr.x + 0.5f * cr.w - lr.x) / scale, (cr.y + 0.5f * cr.h - lr.y) / scale};
}

// Restarts the punch even when one is running; the huge initial popAge means that none plays
// before the first landing.
void CoinPopups::Pop() { popAge = 0; }

int CoinPopups::ShownLabels() const {
  int n = 0;
  for (const Flying& f : labels)
    if (const SceneObject* o = f.object.Get(); o && o->ActiveSelf()) ++n;
  return n;
}

void CoinPopups::OnFrame() {
  // Real time: the world may be stopped (a won level) while rewards still fly.
  const float dt = Time::UnscaledDelta();
  for (Flying& f : labels) {
    SceneObject* o = f.object.Get();
    if (!o || !o->ActiveSelf()) continue;
    f.age += dt;
    const float t = std::min(1.0f, f.age / kLabelSeconds);
    Place(*o, f.from - Vec2{0, kLabelRise * EaseOut(t)});
    // Grows in quickly, then fades over its last part.
    const float grow = std::min(1.0f, f.age / 0.12f);
    o->GetTransform().SetLocalScale(Vec3{0.6f + 0.4f * grow, 0.6f + 0.4f * grow, 1});
    // Opaque up to t 0.6 (0.66 s), then fading evenly: at t 0.8 alpha is 0.5.
    if (Text* text = o->GetComponent<Text>()) text->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    if (t >= 1) o->SetActive(false);
  }
  for (Flying& f : coins) {
    SceneObject* o = f.object.Get();
    if (!o) continue;
    if (f.delay > 0) {
      f.delay -= dt;
      if (f.delay <= 0) o->SetActive(true);
      continue;
    }
    if (!o->ActiveSelf()) continue;
    f.age += dt;
    const float t = std::min(1.0f, f.age / kFlightSeconds);
    // A lift off the hit first, then straight in: an arc towards the counter.
    const float e = t * t;
    // Halfway through the flight only a quarter of the distance is covered while the lift is at
    // its 80-unit peak. Subtracting moves up, since y grows downwards.
    const Vec2 p = f.from + (f.to - f.from) * e - Vec2{0, 80.0f * std::sin(3.14159265f * t)};
    Place(*o, p);
    if (t >= 1) {
      o->SetActive(false);
      Pop();
    }
  }
  // The counter's coin punches up and settles.
  if (SceneObject* c = counter.Get()) {
    popAge += dt;
    const float t = std::min(1.0f, popAge / kPopSeconds);
    const float s = 1 + 0.35f * std::sin(3.14159265f * t) * (1 - t * 0.5f);
    // This writes the counter's scale every frame, so a scale set elsewhere does not last. After
    // the punch it is exactly 1.
    c->GetTransform().SetLocalScale(Vec3{t >= 1 ? 1 : s, t >= 1 ? 1 : s, 1});
  }
}

}  // namespace rubble
