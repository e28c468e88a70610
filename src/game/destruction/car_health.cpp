/*
 * Turns damage into three visible stages: intact, burning, and wrecked with a frozen body and
 * black paint. A wreck deactivates itself after a delay, and enabling the object again restores
 * the intact state.
 */
#include "game/destruction/car_health.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

// material1 is left out, so it stays null in the copy until OnStart.
CarHealth::CarHealth(const CarHealth& o)
    : ComponentOf<CarHealth>(o),
      carHealth(o.carHealth),
      fire(o.fire),
      _renderer(o._renderer),
      isDetroyed(o.isDetroyed),
      rigidBody(o.rigidBody) {}

void CarHealth::OnEnable() {
  // The null checks below let this run before OnStart has filled material1 and rigidBody.
  isDetroyed = false;
  if (material1) material1->SetColor(Color::White());
  carHealth = kFullHealth;
  if (RigidBody* rb = rigidBody.Get()) rb->SetKinematic(false);
  if (SceneObject* f = fire.Get()) f->SetActive(false);
}

void CarHealth::OnStart() {
  if (MeshRenderer* r = _renderer.Get()) {
    r->GetMaterial();  // gives the renderer its own instance, so only this car changes colour
    material1 = r->SharedMaterial();
  }
  rigidBody = Object().GetComponent<RigidBody>();
  if (SceneObject* f = fire.Get()) f->SetActive(false);
}

void CarHealth::RecieveDamage(float damage) {
  if (isDetroyed) return;
  carHealth -= damage;
  // Damage of 15 leaves 25 and only lights the fire; a second 15 leaves exactly 10, which already
  // wrecks.
  if (!(carHealth < kFullHealth)) return;
  if (SceneObject* f = fire.Get()) f->SetActive(true);
  if (carHealth <= kWreckHealth) {
    if (RigidBody* rb = rigidBody.Get()) rb->SetKinematic(true);
    // From here on further hits return early, so one wreck starts one BurnCar.
    isDetroyed = true;
    if (material1) material1->SetColor(Color::Black());
    StartRoutine(BurnCar());
  }
}

Routine CarHealth::BurnCar() {
  co_await WaitSeconds(kBurnSeconds);
  Object().SetActive(false);
}

}  // namespace rubble
