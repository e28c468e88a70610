/*
 * Raises the enter and exit reactions only for colliders tagged "Player", passing the event's name
 * for use in Raise's warnings.
 */
#include "game/world/event_sender.h"

#include "platform/physics/collider.h"

namespace rubble {

void EventSender::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) Raise(onTriggerEnter, "EventSender.onTriggerEnter");
}

void EventSender::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) Raise(onTriggerExit, "EventSender.onTriggerExit");
}

}  // namespace rubble
