#pragma once
// The ten-day reward calendar: each day's state lives in the store ("DayN_unlock",
// "DayN_collected"); day N + 1 opens when the countdown started by collecting day N ends.
#include <array>
#include <string>
#include <vector>

#include "game/services/reward_state.h"
#include "platform/core/component.h"

namespace rubble {

struct Daily_Reward_Controller : ComponentOf<Daily_Reward_Controller> {
  static inline Handle<Daily_Reward_Controller> instance;
  static constexpr int kDays = 10;
  /// Coins per day (days 8 and 9 pay 800 and 900).
  static constexpr std::array<int, kDays> kRewards{1000, 2000, 3000, 4000, 5000, 6000, 7000, 800, 900, 1000};

  /// One button per day, day order.
  std::vector<Handle<Reward_State>> RewardListButtons;

  static std::string UnlockKey(int day) { return "Day" + std::to_string(day) + "_unlock"; }
  static std::string CollectedKey(int day) { return "Day" + std::to_string(day) + "_collected"; }

  void OnCreate() override;
  void OnStart() override;

  void Set_Stored_Locks();
  void Set_Stored_Collected();
  void Assign_To_Buttons();
  void Check_Already_unlock();
  /// Opens the day named by "Days".
  void Set_Day();
  /// Shows one day's look from the store.
  void Unlock_Reward(int day);
  /// Collects day (1..10) when it is open.
  void GetReward(int day);

  void Get_Reward_1() { GetReward(1); }
  void Get_Reward_2() { GetReward(2); }
  void Get_Reward_3() { GetReward(3); }
  void Get_Reward_4() { GetReward(4); }
  void Get_Reward_5() { GetReward(5); }
  void Get_Reward_6() { GetReward(6); }
  void Get_Reward_7() { GetReward(7); }
  void Get_Reward_8() { GetReward(8); }
  void Get_Reward_9() { GetReward(9); }
  void Get_Reward_10() { GetReward(10); }

 private:
  Reward_State* Day(int day) const;
};

}  // namespace rubble
