/*
 * Runs a ten-day reward calendar from two stored integers per day, one for unlocked and one for
 * collected. Start-up writes the missing keys, hooks the buttons and then paints the unlocked
 * days. Set_Day only stores an unlock and Unlock_Reward only paints one, while GetReward checks
 * both flags, records the collection, starts the next countdown and pays.
 */
#include "game/services/daily_reward_controller.h"

#include "game/core/manage_coins.h"
#include "game/services/time_system.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

SettingsStore& Store() { return SettingsStore::Current(); }

}  // namespace

void Daily_Reward_Controller::OnCreate() { instance = this; }

void Daily_Reward_Controller::OnStart() {
  Set_Stored_Locks();
  Set_Stored_Collected();
  Assign_To_Buttons();
  Check_Already_unlock();
}

// Days count from 1 and the list from 0. A day beyond the list gives null, so callers check the
// result.
Reward_State* Daily_Reward_Controller::Day(int day) const {
  if (day < 1 || day > static_cast<int>(RewardListButtons.size())) return nullptr;
  return RewardListButtons[static_cast<std::size_t>(day - 1)].Get();
}

// Writes only keys that are missing, so progress from an earlier run survives.
void Daily_Reward_Controller::Set_Stored_Locks() {
  for (int d = 1; d <= kDays; ++d)
    if (!Store().TryGetInt(UnlockKey(d))) Store().SetInt(UnlockKey(d), 0);
}

void Daily_Reward_Controller::Set_Stored_Collected() {
  for (int d = 1; d <= kDays; ++d)
    if (!Store().TryGetInt(CollectedKey(d))) Store().SetInt(CollectedKey(d), 0);
}

void Daily_Reward_Controller::Assign_To_Buttons() {
  // Every day's button gets its handler here, the last three days included, so that all ten
  // days can be collected.
  const Handle<Daily_Reward_Controller> self(this);
  for (int d = 1; d <= kDays; ++d) {
    Reward_State* state = Day(d);
    Button* b = state ? state->button.Get() : nullptr;
    if (!b) continue;
    b->onPress.Add([self, d] {
      if (Daily_Reward_Controller* c = self.Get()) c->GetReward(d);
    });
  }
}

void Daily_Reward_Controller::Check_Already_unlock() {
  for (int d = 1; d <= kDays; ++d) {
    if (Store().GetInt(UnlockKey(d)) != 1) continue;
    if (Reward_State* s = Day(d)) {
      if (Store().GetInt(CollectedKey(d)) != 0) s->Collected_state();
      else s->Active_state();
    }
  }
}

void Daily_Reward_Controller::Set_Day() {
  const int days = Store().GetInt("Days");
  // A "Days" value of 0 or 11 opens nothing.
  if (days >= 1 && days <= kDays) Store().SetInt(UnlockKey(days), 1);
}

void Daily_Reward_Controller::Unlock_Reward(int day) {
  if (day < 1 || day > kDays) return;
  Reward_State* s = Day(day);
  if (!s) return;
  if (Store().GetInt(UnlockKey(day)) != 0) {
    if (Store().GetInt(CollectedKey(day)) != 0) s->Collected_state();
    else s->Active_state();
  } else {
    s->InActive_state();
  }
}

void Daily_Reward_Controller::GetReward(int day) {
  if (day < 1 || day > kDays) return;
  if (Store().GetInt(UnlockKey(day)) != 1) {
    if (day == 4) Log::Info("Reward Locked ");
    return;
  }
  // Collected already: its button is disabled, but a script or a second binding may still call.
  if (Store().GetInt(CollectedKey(day)) != 0) return;
  if (day == 1) Store().SetString("Firsttime", "no");
  // Stored before the coins are added, so a second call stops at the check above and a day pays
  // once.
  Store().SetInt(CollectedKey(day), 1);
  Reward_State* s = Day(day);
  if (s) s->Collected_state();
  // Day 10 has no successor, so it starts no countdown.
  if (day < kDays)
    if (Time_System* t = Time_System::instance.Get()) t->start_timer();
  if (s)
    if (Button* b = s->button.Get()) b->SetInteractable(false);
  // Day 8 reads index 7 and pays 800. Payment does not depend on the day having a button.
  if (ManageCoins* coins = ManageCoins::instance.Get()) coins->Addcoins(kRewards[static_cast<std::size_t>(day - 1)]);
  if (day == 4) Log::Info("Reward Collected");
}

}  // namespace rubble
