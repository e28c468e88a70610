#pragma once
// Relays its object's life and the player's coming and going through its trigger volume to
// scene-bound reactions. (onEnable is kept for the scenes that set it; it is never raised.)
#include "game/world/scene_reactions.h"
#include "platform/core/component.h"

namespace rubble {

struct EventSender : ComponentOf<EventSender> {
  SceneReactions onAwake, onStart, onEnable, onTriggerEnter, onTriggerExit, onDisable;

  void OnCreate() override { Raise(onAwake, "EventSender.onAwake"); }
  void OnStart() override { Raise(onStart, "EventSender.onStart"); }
  void OnDisable() override { Raise(onDisable, "EventSender.onDisable"); }
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

/// Keeps a reference to a sender for the scene's use; no behaviour.
struct EventListener : ComponentOf<EventListener> {
  Handle<EventSender> customEvent;
};

}  // namespace rubble
