/*
 * Changes the stored coin balance and animates the label toward it. Addcoins and Purchase start a
 * count and write the new balance without waiting for it, so the store is right while the label
 * still moves.
 */
#include "game/core/manage_coins.h"

#include <algorithm>
#include <exception>
#include <string>

#include "game/core/player_store.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rubble {

void ManageCoins::OnCreate() { instance = this; }

void ManageCoins::OnStart() { Show(PlayerStore::GetCoins()); }

void ManageCoins::Show(int value) {
  if (Text* t = coinsText.Get()) t->text = std::to_string(value);
}

void ManageCoins::Addcoins(int amount) {
  try {
    const int old = PlayerStore::GetCoins();
    StartRoutine(SmoothChangeValue(old, old + amount));
    PlayerStore::SetCoins(PlayerStore::GetCoins() + amount);
  } catch (const std::exception& e) {
    Log::Error(std::string("ManageCoins.Addcoins: ") + e.what());
  }
}

bool ManageCoins::Purchase(int amount) {
  const int balance = PlayerStore::GetCoins();
  if (balance < amount) return false;
  StartRoutine(SmoothChangeValue(balance, balance - amount));
  PlayerStore::SetCoins(balance - amount);
  return true;
}

Routine ManageCoins::SmoothChangeValue(int startValue, int endValue) {
  float elapsed = 0;
  const int generation = countGeneration;
  if (Animator* a = coinAnim.Get()) a->SetEnabled(true);
  while (elapsed < 1.0f) {
    // Only ShowStoredBalance raises the generation, and it has already set the label and stopped
    // the animator, so an ended count leaves both alone.
    if (generation != countGeneration) co_return;
    // A zero duration jumps straight to the end value instead of dividing by zero. From 100 to 600
    // with duration 1, the label reads 225 at 0.25 s.
    const float t = std::clamp(duration != 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
    const double shown = startValue + (static_cast<double>(endValue) - startValue) * t;
    Show(static_cast<int>(shown));
    elapsed += Time::Delta();
    co_await NextFrame();
  }
  // The store is read again because the balance may have changed since this count began.
  Show(PlayerStore::GetCoins());
  if (Animator* a = coinAnim.Get()) a->SetEnabled(false);
}

void ManageCoins::ShowStoredBalance() {
  ++countGeneration;
  Show(PlayerStore::GetCoins());
  if (Animator* a = coinAnim.Get()) a->SetEnabled(false);
}

}  // namespace rubble
