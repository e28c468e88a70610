/*
 * Fills the reflection registry with the world components, giving each type the name under which
 * it is found and listing the fields and operations that can be reached by string. Automation's
 * get, set, fields and call commands work through these entries, so a member that is not listed
 * here stays out of their reach. The strings are the interface: scripts use them literally, so
 * renaming a C++ member is harmless while changing its string is not.
 */
#include "game/world/register.h"

#include "game/world/change_sky_box.h"
#include "game/world/check_points.h"
#include "game/world/de_activate.h"
#include "game/world/disable_cut_scene.h"
#include "game/world/event_sender.h"
#include "game/world/player_health.h"
#include "game/world/skybox_control.h"
#include "game/world/slow_motion.h"
#include "game/world/state_script.h"
#include "game/world/trigger_reactions.h"
#include "game/world/waypoint.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/ui/animator.h"

namespace rubble {

void RegisterWorldTypes() {
  // The Value entries take only a getter, so they are worked out at each read from the material or
  // light in use. Without that material or light they answer JSON null instead of dereferencing
  // it.
  Reflection::Register<ChangeSkyBox>("ChangeSkyBox")
      .Value("skyBox", [](const ChangeSkyBox& c) { return c.skyBox ? Json(c.skyBox->Name()) : Json(nullptr); })
      .Value("skyValue", [](const ChangeSkyBox& c) { return c.skyBox ? Json(c.skyBox->GetFloat("_CubemapTransition", 0.0f)) : Json(nullptr); })
      .Value("lightIntensity", [](const ChangeSkyBox& c) { return c.dirLight ? Json(c.dirLight->intensity) : Json(nullptr); })
      .Field("timeDelay", &ChangeSkyBox::timeDelay)
      .Field("isIncreasing", &ChangeSkyBox::isIncreasing);
  Reflection::Register<SkyboxControl>("SkyboxControl")
      .Op("ChangeSkyBoxToDay", &SkyboxControl::ChangeSkyBoxToDay)
      .Op("ChangeSkyboxToNight", &SkyboxControl::ChangeSkyboxToNight);
  Reflection::Register<DisableCutScene>("DisableCutScene")
      .Field("cutScene", &DisableCutScene::cutScene)
      .Field("joystick", &DisableCutScene::joystick)
      .Field("fadeImage", &DisableCutScene::fadeImage);
  Reflection::Register<StateScript>("StateScript")
      .Field("delaySound", &StateScript::delaySound)
      .Field("canBePlayed", &StateScript::canBePlayed)
      .Op("OnStateEnter", &StateScript::OnStateEnter);
  Reflection::Register<deActivate>("deActivate").Field("timeToDisable", &deActivate::timeToDisable);
  // No reaction list is exposed. Registering the bare name still lets a request find the component
  // and read its "enabled" state.
  Reflection::Register<EventSender>("EventSender");
  Reflection::Register<EventListener>("EventListener").Field("customEvent", &EventListener::customEvent);
  Reflection::Register<Hide>("Hide");
  Reflection::Register<ShowInfo>("ShowInfo").Field("infoToShow", &ShowInfo::infoToShow);
  Reflection::Register<waterEffect>("waterEffect").Field("waterSplash", &waterEffect::waterSplash);
  Reflection::Register<PlayFootSound>("PlayFootSound").Field("footStep", &PlayFootSound::footStep);
  Reflection::Register<PlayStepInWaterSound>("PlayStepInWaterSound")
      .Field("stepInWater", &PlayStepInWaterSound::stepInWater)
      .Field("isPlayedOnce", &PlayStepInWaterSound::isPlayedOnce);
  // Lookup goes by the string, so a request must say "Animator" although the member is spelled
  // animator.
  Reflection::Register<PlayerHealth>("PlayerHealth")
      .Field("Health", &PlayerHealth::Health)
      .Field("Damage", &PlayerHealth::Damage)
      .Field("Animator", &PlayerHealth::animator)
      .Field("isDead", &PlayerHealth::isDead);
  Reflection::Register<SlowMotion>("SlowMotion").Field("slowTime", &SlowMotion::slowTime);
  Reflection::Register<Waypoint>("Waypoint");
  // count carries kIndexRange, and a refused set reports those bounds to the client.
  Reflection::Register<CheckPointsManager>("CheckPointsManager")
      .Field("checkPoints", &CheckPointsManager::checkPoints)
      .Field("Target", &CheckPointsManager::Target)
      .Field("count", &CheckPointsManager::count, kIndexRange)
      .Op("CheckpointCollected", &CheckPointsManager::CheckpointCollected);
  Reflection::Register<CheckPoint>("CheckPoint").Op("Collect", &CheckPoint::Collect);
}

}  // namespace rubble
