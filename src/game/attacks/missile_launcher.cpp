/*
 * Turns a selected type and a tap into one launched missile. SelectMissile sets the type and fills
 * its pool; Fire, subscribed only while the launcher is enabled, casts the tap's ray and passes
 * the hit point to FireBullet, which takes an inactive copy, aims it, activates it and sets its
 * speed. Two shared values gate Fire: SelectedMissile, cleared on disable, and canFire, closed by
 * each launch until delayFire opens it again.
 */
#include "game/attacks/missile_launcher.h"

#include <string>

#include "game/attacks/destroyer.h"
#include "game/camera/camera_effect.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace rubble {

void MissileLauncher::OnStart() {
  // Start comes one frame after the first enable. A type chosen in between keeps its selection
  // and its filled pool (dropping them would lose the copies and leave the button lit).
  if (!startSelected) SelectedMissile = -1;
  EnsurePools();
}

void MissileLauncher::OnEnable() {
  Touchpad::fire.Add(this, &MissileLauncher::Fire);
  // A launcher that is enabled again may fire at once, whatever was left of the cooldown when it
  // was disabled.
  canFire = true;
}

void MissileLauncher::OnDisable() {
  // The highlight goes first, because the selection still tells which button is lit.
  SetHighlight(SelectedMissile, false);
  SelectedMissile = -1;
  Touchpad::fire.Remove(this, &MissileLauncher::Fire);
}

// Only ever grows the list, so pools already filled keep their copies and their index.
void MissileLauncher::EnsurePools() {
  // A button may be pressed before the first frame of the launcher; give it its lists then.
  if (missiles.size() < missilePrefabs.size()) missiles.resize(missilePrefabs.size());
}

void MissileLauncher::SetHighlight(int type, bool on) {
  if (type < 0 || type >= static_cast<int>(attackButtons.size())) return;
  if (SceneObject* button = attackButtons[static_cast<std::size_t>(type)].Get())
    if (auto* image = button->GetComponent<Image>()) image->material = on ? shineMat : nullptr;
}

// With type 2 selected, pressing 4 unlights button 2, fills pool 4 if it is empty and lights
// button 4; pressing 4 again leaves nothing selected.
void MissileLauncher::SelectMissile(int no) {
  if (no < 0 || no >= static_cast<int>(missilePrefabs.size())) {
    Log::Warning("MissileLauncher: no missile type " + std::to_string(no));
    return;
  }
  EnsurePools();
  startSelected = true;
  if (SelectedMissile != -1) SetHighlight(SelectedMissile, false);
  if (no != SelectedMissile) {
    SelectedMissile = no;
    // A pool that stayed empty because its template was missing is tried again at the next
    // selection.
    if (missiles[static_cast<std::size_t>(no)].empty()) InitializeMissilePool(no);
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetHighlight(no, true);
  } else {
    SetHighlight(no, false);
    SelectedMissile = -1;
  }
}

void MissileLauncher::InitializeMissilePool(int no) {
  EnsurePools();
  if (no < 0 || no >= static_cast<int>(missilePrefabs.size())) return;
  const SceneObject* prefab = missilePrefabs[static_cast<std::size_t>(no)].Get();
  if (!prefab) {
    Log::Warning("MissileLauncher: the template of missile type " + std::to_string(no) + " is missing");
    return;
  }
  FillPool(missiles[static_cast<std::size_t>(no)], *prefab, poolSize, PoolNaming::AppendIndex);
}

void MissileLauncher::Fire(Vec2 mousePosition) {
  if (!canFire || SelectedMissile == -1) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(mousePosition));
  // A tap that misses or lands on an object tagged "Destroyer" returns before the cooldown starts,
  // so the next tap still counts.
  if (!hit || !hit->collider || hit->collider->CompareTag("Destroyer")) return;
  FireBullet(hit->point);
}

void MissileLauncher::FireBullet(Vec3 hitpoint) {
  // Taken before anything else: without a free copy there is no shake and no cooldown.
  SceneObject* missile = GetMissile();
  if (!missile) return;

  // The launcher's own position serves as the start when there are no pads or the chosen one is
  // gone.
  Vec3 padPosition = GetTransform().Position();
  if (!launchPads.empty()) {
    const int i = Random::Range(0, static_cast<int>(launchPads.size()));
    if (SceneObject* pad = launchPads[static_cast<std::size_t>(i)].Get()) padPosition = pad->GetTransform().Position();
  }
  const Vec3 direction = (hitpoint - padPosition).Normalized();

  // Pose and hitPoint are written while the copy is still inactive, so code that runs on
  // activation sees this launch and not the copy's previous flight.
  missile->GetTransform().SetPositionAndRotation(padPosition, Quat::LookRotation(direction, Vec3::Up()));
  auto* destroyer = missile->GetComponent<Destroyer>();
  if (destroyer) destroyer->attackInfo.hitPoint = hitpoint;
  missile->SetActive(true);
  if (destroyer)
    if (RigidBody* body = destroyer->rigBody.Get()) body->SetVelocity(direction * velocity);

  CameraEffect::Shake(shakeForce, GetTransform().Position());
  canFire = false;
  StartRoutine(delayFire());
}

// Logs as it hands the missile out, so call it only when a launch follows.
SceneObject* MissileLauncher::GetMissile() {
  if (SelectedMissile < 0 || SelectedMissile >= static_cast<int>(missiles.size())) return nullptr;
  SceneObject* missile = FirstInactive(missiles[static_cast<std::size_t>(SelectedMissile)]);
  if (!missile) return nullptr;
  if (SelectedMissile < kFirstMeteor) {
    Analytics::LogEvent("GamePlay", "Missile_Attack", static_cast<float>(SelectedMissile));
  } else {
    // Meteors are logged counting from 1: type 6 gives 1 and type 7 gives 2, while missiles keep
    // their zero-based type.
    Analytics::LogEvent("GamePlay", "Meteoroids_Attack", static_cast<float>(SelectedMissile - 5));
  }
  return missile;
}

Routine MissileLauncher::delayFire() {
  co_await WaitSeconds(fireRate);
  canFire = true;
}

}  // namespace rubble
