#pragma once
// The daily rewards' countdown: opens the reward pop-up on the first start, counts a fixed
// duration after each collected day on the wall clock, opens the next day when it ends (also
// when it ended while the game was closed) and shows the time left on the pop-up.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace rubble {

struct Time_System : ComponentOf<Time_System> {
  static inline Handle<Time_System> instance;

  std::int64_t starttime = 0;  ///< wall-clock seconds since 1970
  std::int64_t endtime = 0;
  bool in_progresss = false;
  Handle<Text> text_Time;
  Handle<Text> text_String;
  int hours = 0, minutes = 0, seconds = 0;  ///< countdown duration
  Handle<SceneObject> popup;
  Handle<Button> open;
  Handle<Button> close;
  std::string Reward_lock;
  std::string Reward_unlock;
  int Total_No_Of_Reward = 10;
  Handle<SceneObject> Effect_btn;

  void OnCreate() override;
  void OnStart() override;

  void start_timer();
  void Open_PopUp();
  void Close_PopUp();
  void When_StartTime_Start();

  /// The countdown's text for total seconds left: "H:M:S" without leading zeros (1:5:7), or
  /// "Dd Hh " from a whole day on.
  static std::string DisplayText(double total);

 private:
  Routine timer();
  Routine Displaytime();
  Routine CloseSoon();
  void SetText(const Handle<Text>& t, const std::string& s);
};

}  // namespace rubble
