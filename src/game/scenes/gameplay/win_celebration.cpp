/*
 * Plays the win animation from one age counter. OnEnable rewinds it, reads the earned stars from
 * the GamePlayManager and throws the confetti from its starting points; OnFrame then derives the
 * star and reward scales from the age and moves the pieces step by step. The pieces are created
 * once and reused at later showings, switched off when their time is up and on again by OnEnable.
 */
#include "game/scenes/gameplay/win_celebration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/core/game_play_manager.h"
#include "game/frontend/game_pictures.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

constexpr Color kConfettiColors[] = {
    {1.0f, 0.84f, 0.2f, 1}, {0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.75f, 1.0f, 1}, {0.45f, 0.9f, 0.4f, 1}, {1, 1, 1, 1}, {0.8f, 0.45f, 1.0f, 1}};

// 0 before start, overshoots past 1, settles at 1 after `length` seconds.
float Punch(float t, float length) {
  if (t <= 0) return 0;
  if (t >= length) return 1;
  const float u = t / length;
  // The last term lifts the scale from 0 and reaches 0 itself at u = 0.35, so the curve has no
  // jump there. The sine part gives the overshoot: about 1.26 at u = 0.35, 1.225 at u = 0.5, and 1
  // at the end.
  return 1 + 0.45f * std::sin(3.14159265f * u) * (1 - u) + (u < 0.35f ? (u / 0.35f) - 1 : 0);
}

void Scale(SceneObject& o, float s) { o.GetTransform().SetLocalScale(Vec3{s, s, 1}); }

// Its own small generator: the confetti must not move the game's random sequence.
float Spread(std::uint32_t& state, float lo, float hi) {
  // Unsigned overflow wraps, which the generator relies on. The shift keeps the upper 24 bits,
  // which a float holds exactly, so the fraction stays below 1.
  state = state * 1664525u + 1013904223u;
  return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void WinCelebration::OnEnable() {
  age = 0;
  const GamePlayManager* manager = GamePlayManager::instance.Get();
  // Read only here, so the manager's star count has to be set before the panel is shown; without a
  // manager no star is lit.
  lit = manager ? std::clamp(manager->stars, 0, 3) : 0;
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (Image* star = stars[i].Get()) {
      game_pictures::Show(*star, game_pictures::Star(static_cast<int>(i) < lit));
      Scale(star->Object(), 0);
    }
  // Without a layer the list stays empty, and the next enabling tries again.
  if (confetti.empty()) MakeConfetti();
  // From above the middle of the panel, thrown up and out.
  Vec2 size{1920, 1080};
  // The reference size stands in when there is no UI system or layer, or its rectangle is empty.
  // With 1920 by 1080 the burst starts around x 960 and y 389.
  if (const UiSystem* ui = UiSystem::Find(); ui && confettiLayer.Get()) {
    const UiRect r = ui->ElementRect(*confettiLayer.Get());
    if (r.w > 0 && r.h > 0) size = {r.w, r.h};
  }
  // A fixed seed gives the same burst at each showing.
  std::uint32_t seed = 12345;
  for (Piece& p : confetti) {
    p.position = {0.5f * size.x + Spread(seed, -200, 200), 0.36f * size.y + Spread(seed, -40, 40)};
    p.velocity = {Spread(seed, -700, 700), Spread(seed, -1100, -400)};
    p.spin = Spread(seed, -540, 540);
    if (SceneObject* o = p.object.Get()) o->SetActive(true);
  }
}

void WinCelebration::MakeConfetti() {
  SceneObject* layer = confettiLayer.Get();
  if (!layer) return;
  for (int i = 0; i < kConfetti; ++i) {
    SceneObject& o = Engine::Current().CreateObject("Confetti" + std::to_string(i), layer);
    o.AddComponent<RectTransform>().Place({0, 0}, {i % 2 ? 18.0f : 12.0f, i % 2 ? 10.0f : 22.0f});
    Image& img = o.AddComponent<Image>();
    img.color = kConfettiColors[static_cast<std::size_t>(i) % std::size(kConfettiColors)];
    // The pieces fly over the panel's buttons and must not catch their taps.
    img.raycastTarget = false;
    Piece p;
    p.object = o;
    confetti.push_back(p);
  }
}

void WinCelebration::OnFrame() {
  const float dt = std::min(Time::UnscaledDelta(), 0.1f);
  age += dt;
  // The three stars start at 0.2, 0.5 and 0.8 s and take 0.35 s each, so one is still settling as
  // the next begins.
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (Image* star = stars[i].Get()) Scale(star->Object(), Punch(age - kFirstStar - kStarGap * static_cast<float>(i), 0.35f));
  // One more gap after the last star: 1.1 s with three stars. Until then the reward stands at its
  // normal size.
  const float rewardAt = kFirstStar + kStarGap * static_cast<float>(stars.size());
  if (SceneObject* r = reward.Get()) {
    const float t = age - rewardAt;
    Scale(*r, t <= 0 || t >= 0.3f ? 1.0f : 1 + 0.25f * std::sin(3.14159265f * t / 0.3f));
  }
  for (Piece& p : confetti) {
    SceneObject* o = p.object.Get();
    if (!o || !o->ActiveSelf()) continue;
    // Y grows downward here, so the negative starting velocity throws a piece up and this pulls it
    // back down.
    p.velocity.y += 1400.0f * dt;  // reference units per second squared
    p.velocity = p.velocity * (1 - 0.8f * dt);
    p.position = p.position + p.velocity * dt;
    if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->SetAnchoredPosition(p.position);
    // The angle comes from the age rather than a running sum, so it needs no reset between
    // showings.
    o->GetTransform().SetLocalEulerAngles(Vec3{0, 0, p.spin * age});
    // Opaque until 1.6 s, then fading to nothing at 2.2 s.
    if (Image* img = o->GetComponent<Image>()) img->color.a = std::clamp((kConfettiSeconds - age) / 0.6f, 0.0f, 1.0f);
    if (age >= kConfettiSeconds) o->SetActive(false);
  }
}

}  // namespace rubble
