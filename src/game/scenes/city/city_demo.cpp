/*
 * Plays a level through one coroutine, Play, started when the component starts. It takes a
 * picture, selects the attack and missile type, then taps whatever NextTarget finds until
 * GamePlayManager reports the level completed. The target is worked out anew before every tap,
 * because pieces fall and buildings are destroyed in between.
 */
#include "game/scenes/city/city_demo.h"

#include <filesystem>

#include "game/attacks/missile_launcher.h"
#include "game/core/attack_type.h"
#include "game/core/game_play_manager.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/missile_attack.h"
#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace rubble {
namespace {

// A missing manager counts as not won, so the demo keeps going.
bool LevelWon() {
  GamePlayManager* m = GamePlayManager::instance.Get();
  return m && m->levelCompleted;
}

}  // namespace

void CityDemo::OnStart() { StartRoutine(Play()); }

// Takes the first standing building that has a usable piece in front of the camera, not the
// nearest one. Although const, it moves the camera rig, and screen is written only on success.
bool CityDemo::NextTarget(Vec2& screen) const {
  Engine& engine = Engine::Current();
  Camera* camera = Camera::Main();
  if (!camera) return false;
  for (Destruction* building : engine.FindAll<Destruction>()) {
    if (building->isDestroyed) continue;
    // Aim at the standing piece nearest the middle of the building's front.
    const Vec3 base = building->GetTransform().Position();
    SceneObject* best = nullptr;
    float bestScore = 0;
    for (SceneObject* piece : building->Object().Children()) {
      if (!piece->ActiveInHierarchy() || !piece->CompareTag("Building")) continue;
      const Vec3 p = piece->GetTransform().Position();
      const float score = (p - (base + Vec3{-4, 6, 0})).SqrLength();  // the side facing the camera
      if (!best || score < bestScore) {
        best = piece;
        bestScore = score;
      }
    }
    if (!best) continue;
    // Bring the building into view: the rig follows the target.
    if (SceneObject* cam = &camera->Object(); cam->Parent()) {
      Transform& rig = cam->Parent()->GetTransform();
      // The rig keeps its height. This must come before the projection below, or the tap would use
      // the old view.
      rig.SetPosition({base.x, rig.Position().y, base.z});
    }
    const Vec3 s = camera->WorldToScreenPoint(best->GetTransform().Position());
    if (s.z <= 0) continue;
    screen = {s.x, s.y};
    return true;
  }
  return false;
}

Routine CityDemo::Play() {
  co_await WaitSeconds(startDelay);
  Screenshot(shotPrefix + "_before.png");
  if (AttackType* attacks = Engine::Current().FindFirst<AttackType>(); attacks && AttackType::selectedAttackType != kMissileAttack)
    attacks->SelectAttackType(kMissileAttack);
  co_await NextFrame();
  if (MissileLauncher* launcher = FindCityLauncher(); launcher && launcher->SelectedMissile != missileType)
    launcher->SelectMissile(missileType);

  while (!LevelWon()) {
    Vec2 screen;
    if (NextTarget(screen)) {
      Touchpad::Tap(screen);
      ++taps;
    }
    // Set even when nothing was tapped, so a failed search is retried after the same interval. A
    // tap at 10.0 with an interval of 0.6 allows the next at 10.6.
    const double next = Time::Now() + tapInterval;
    // Checked every frame: the win stops game time, so a plain game-time wait would never end.
    co_await WaitUntil([next] { return LevelWon() || Time::Now() >= next; });
  }
  // Real seconds, because game time stands still after the win.
  co_await WaitRealSeconds(1.0);
  Screenshot(shotPrefix + "_after.png");
  finished = true;
  Log::Info("CityDemo: level won after " + std::to_string(taps) + " taps");
}

void CityDemo::Screenshot(const std::string& name) const {
  if (screenshotDir.empty()) return;
  Renderer* renderer = Renderer::Current();
  if (!renderer || renderer->IsNull()) return;
  std::error_code ec;
  // The error code overload keeps a folder failure from throwing and ending the demo.
  std::filesystem::create_directories(screenshotDir, ec);
  renderer->Screenshot((std::filesystem::path(screenshotDir) / name).string());
}

}  // namespace rubble
