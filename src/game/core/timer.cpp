/*
 * Runs a countdown held in class-wide state: OnStart may load it, and OnFrame shows it, lowers it
 * and ends it once.
 */
#include "game/core/timer.h"

#include <cmath>
#include <cstdio>

#include "game/core/game_play_manager.h"
#include "platform/core/time.h"

namespace rubble {

void Timer::OnStart() {
  if (startWithLevel && levelSeconds > 0) {
    timeRemaining = levelSeconds;
    timerIsRunning = true;
  }
  DisplayTime(timeRemaining);
}

void Timer::OnFrame() {
  if (!timerIsRunning) return;
  // The time is shown before it is lowered, so zero is handled one frame after it is reached.
  if (timeRemaining > 0) {
    DisplayTime(timeRemaining);
    if (!Held()) timeRemaining -= Time::Delta();
    return;
  }
  if (SceneObject* o = levelFailed.Get()) o->SetActive(true);
  timeRemaining = 0;
  // Cleared before LevelFailed is called, so the ending runs once.
  timerIsRunning = false;
  if (failLevelAtZero)
    if (GamePlayManager* m = GamePlayManager::instance.Get()) m->LevelFailed();
}

bool Timer::Held() const {
  for (const Handle<SceneObject>& h : holdWhileShown)
    if (const SceneObject* o = h.Get(); o && o->ActiveInHierarchy()) return true;
  return false;
}

std::string Timer::Format(float timeToDisplay) {
  // Both parts are floored because "%.0f" rounds: 119.7 gives "01:59", where unfloored values
  // would print "02:60".
  const float minutes = std::floor(timeToDisplay / 60.0f);
  const float seconds = std::floor(std::fmod(timeToDisplay, 60.0f));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, seconds);
  return buffer;
}

void Timer::DisplayTime(float timeToDisplay) {
  if (Text* t = timeText.Get()) t->text = Format(timeToDisplay);
}

}  // namespace rubble
