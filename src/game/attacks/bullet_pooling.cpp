/*
 * Turns a selected bullet type and calls to Fire into timed bursts from reused bullets. Selecting
 * a type fills its pool once and sets selectedAnimal, which Fire, the burst routine and the pool
 * lookup all read. A bullet becomes free again when it is deactivated, so nothing is handed back
 * explicitly.
 */
#include "game/attacks/bullet_pooling.h"

#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

void BulletPooling::OnStart() {
  // Pools filled by a selection made before the first frame are kept.
  if (bulletPool.size() < bulletPrefab.size()) bulletPool.resize(bulletPrefab.size());
}

// Counts up from 0, so the first burst also has to wait until fireRate seconds have passed.
void BulletPooling::OnFrame() { lastFireTime += Time::Delta(); }

void BulletPooling::OnDisable() {
  // Needs the old index, so selectedAnimal is reset last; -1 is ignored by the range check.
  SetHighlight(selectedAnimal, false);
  if (attackImage.Get()) ShowImage(false);
  selectedAnimal = -1;
}

void BulletPooling::SetHighlight(int type, bool on) {
  if (type < 0 || type >= static_cast<int>(attackButtons.size())) return;
  if (SceneObject* button = attackButtons[static_cast<std::size_t>(type)].Get())
    if (SceneObject* highlight = button->Child(0)) highlight->SetActive(on);
}

void BulletPooling::ShowImage(bool on) {
  if (Image* image = attackImage.Get()) image->Object().SetActive(on);
}

void BulletPooling::SelectAnimal(int no) {
  if (no < 0 || no >= static_cast<int>(bulletPrefab.size())) {
    Log::Warning("BulletPooling: no bullet type " + std::to_string(no));
    return;
  }
  // A selection may come before OnStart has sized the list; resizing keeps pools already filled.
  if (bulletPool.size() < bulletPrefab.size()) bulletPool.resize(bulletPrefab.size());
  ShowImage(true);
  if (Image* image = attackImage.Get(); image && no < static_cast<int>(attackSprites.size()))
    image->picture = attackSprites[static_cast<std::size_t>(no)];
  // With type 1 selected, choosing 2 unlights 1 and lights 2, while choosing 1 again ends in the
  // else branch with nothing selected.
  if (selectedAnimal != -1) SetHighlight(selectedAnimal, false);
  if (no != selectedAnimal) {
    selectedAnimal = no;
    // InitializePool works on selectedAnimal, so that is set first. A missing template leaves the
    // pool empty, and the next selection tries again.
    if (bulletPool[static_cast<std::size_t>(no)].empty()) InitializePool();
    if (explosionPool.empty()) IntitializeExplosion();
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetHighlight(no, true);
  } else {
    SetHighlight(no, false);
    ShowImage(false);
    selectedAnimal = -1;
  }
}

void BulletPooling::InitializePool() {
  if (selectedAnimal < 0 || selectedAnimal >= static_cast<int>(bulletPrefab.size())) return;
  if (const SceneObject* prefab = bulletPrefab[static_cast<std::size_t>(selectedAnimal)].Get())
    FillPool(bulletPool[static_cast<std::size_t>(selectedAnimal)], *prefab, poolSize);
}

void BulletPooling::IntitializeExplosion() {
  if (const SceneObject* prefab = explosionPrefab.Get()) FillPool(explosionPool, *prefab, poolSize);
}

SceneObject* BulletPooling::GetExplosionFromPool() { return FirstInactive(explosionPool); }

// Does not reserve the bullet: until the caller activates it, another call returns the same one.
SceneObject* BulletPooling::GetBulletFromPool() {
  if (selectedAnimal < 0 || selectedAnimal >= static_cast<int>(bulletPool.size())) return nullptr;
  SceneObject* bullet = FirstInactive(bulletPool[static_cast<std::size_t>(selectedAnimal)]);
  if (bullet) bullet->GetTransform().SetPosition(GetTransform().Position());
  return bullet;
}

void BulletPooling::Fire() {
  // The rate counts from burst start to burst start. With the defaults a burst fires at 0, 0.2,
  // 0.4, 0.6 and 0.8 s, so another may begin at 0.5 s and share its pool.
  if (selectedAnimal == -1 || !Object().ActiveInHierarchy() || lastFireTime < fireRate) return;
  StartRoutine(FireBulletsWithDelay());
  lastFireTime = 0;
}

Routine BulletPooling::FireBulletsWithDelay() {
  for (int i = 0; i < bulletsToFire; ++i) {
    // Checked before each bullet: deselecting ends a running burst, and switching types makes its
    // remaining bullets the new type.
    if (selectedAnimal == -1) co_return;
    // With every bullet of the type in flight this one is skipped; the burst keeps its rhythm.
    if (SceneObject* bullet = GetBulletFromPool()) {
      // Placed before activation, because a component such as Bullet reads its position when
      // enabled.
      bullet->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
      bullet->SetActive(true);
    }
    co_await WaitSeconds(timeDelayBetweenBullets);
  }
}

}  // namespace rubble
