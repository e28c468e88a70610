#include "game/services/time_system.h"

#include <cmath>
#include <cstdint>

#include "game/services/daily_reward_controller.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

SettingsStore& Store() { return SettingsStore::Current(); }

// The day to unlock is read back from the store, so a changed "Days" must be stored before this
// call. Without a controller instance nothing happens.
void SetDayAndUnlock() {
  if (Daily_Reward_Controller* d = Daily_Reward_Controller::instance.Get()) {
    d->Set_Day();
    d->Unlock_Reward(Store().GetInt("Days"));
  }
}

}  // namespace

void Time_System::OnCreate() { instance = this; }

void Time_System::SetText(const Handle<Text>& t, const std::string& s) {
  if (Text* x = t.Get()) x->text = s;
}

void Time_System::OnStart() {
  if (!Store().TryGetString("RewardGiven")) Store().SetString("RewardGiven", "no");
  if (Store().GetString("RewardGiven") == "yes") {
    if (SceneObject* e = Effect_btn.Get()) e->SetActive(true);
    SetText(text_String, Reward_unlock);
    SetText(text_Time, "Claim");
  } else if (SceneObject* e = Effect_btn.Get()) {
    e->SetActive(false);
  }
  if (!Store().TryGetString("Firsttime")) Store().SetString("Firsttime", "yes");
  // Runs after the RewardGiven block and overrides it: the effect goes off and the day returns to
  // 1.
  if (Store().GetString("Firsttime") == "yes") {
    if (SceneObject* e = Effect_btn.Get()) e->SetActive(false);
    if (SceneObject* p = popup.Get()) p->SetActive(true);
    Store().SetInt("Days", 1);
    SetDayAndUnlock();
    SetText(text_String, Reward_unlock);
    SetText(text_Time, "Claim");
  } else {
    if (SceneObject* p = popup.Get()) p->SetActive(true);
    // The pop-up was just shown, and this hides it again after 0.002 seconds.
    StartRoutine(CloseSoon());
    SetDayAndUnlock();
  }
  // The buttons capture a handle instead of a raw pointer, so each press checks that the component
  // can still be reached.
  const Handle<Time_System> self(this);
  if (Button* b = open.Get())
    b->onPress.Add([self] {
      if (Time_System* t = self.Get()) t->Open_PopUp();
    });
  if (Button* b = close.Get())
    b->onPress.Add([self] {
      if (Time_System* t = self.Get()) t->Close_PopUp();
    });
  if (!Store().TryGetInt("Inprogress")) Store().SetInt("Inprogress", 0);
  // Everything below only resumes a countdown that was stored as running.
  if (Store().GetInt("Inprogress") != 1) return;

  const std::string startText = Store().GetString("starttime"), endText = Store().GetString("endtime");
  const auto start = WallClock::Parse(startText);
  const auto end = WallClock::Parse(endText);
  if (!start || !end) {
    // A broken stored time must not hold the menu: the countdown counts as ended.
    Log::Warning("Time_System: stored countdown times \"" + startText + "\" / \"" + endText +
                 "\" cannot be read; the countdown counts as ended");
  }
  starttime = start.value_or(WallClock::Now());
  // An unreadable end becomes the current time, which timer() finds reached at its first check.
  endtime = end ? *end : WallClock::Now();
  // Must be set before When_StartTime_Start, which would otherwise show the claim texts.
  in_progresss = true;
  StartRoutine(timer());
  When_StartTime_Start();
}

Routine Time_System::CloseSoon() {
  co_await WaitSeconds(0.002);
  Close_PopUp();
}

void Time_System::start_timer() {
  if (SceneObject* e = Effect_btn.Get()) e->SetActive(false);
  Store().SetString("RewardGiven", "no");
  Store().SetInt("Inprogress", 1);
  starttime = WallClock::Now();
  // Each part is at most 2^31 h, so the duration fits 64 bits; the end is held to the clock's
  // range, which its text form can name.
  const std::int64_t duration =
      static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
  endtime = WallClock::Moved(starttime, duration);
  in_progresss = true;
  Store().SetString("starttime", WallClock::Format(starttime));
  Store().SetString("endtime", WallClock::Format(endtime));
  Log::Info("prefabst1=" + Store().GetString("starttime"));
  Log::Info("prefabst2=" + Store().GetString("endtime"));
  StartRoutine(timer());
  When_StartTime_Start();
  SetText(text_String, Reward_lock);
}

Routine Time_System::timer() {
  // Ends when the wall clock reaches the end (checked every frame), so a clock that is set or
  // moved forward, or an end that passed while the game was closed, opens the day at once.
  const std::int64_t end = endtime;
  // Even an end that has already passed is handled a frame later, after the method that started
  // the routine has set its own texts.
  co_await NextFrame();
  co_await WaitUntil([end] { return WallClock::Now() >= end; });
  in_progresss = false;
  Log::Info("finised= ");
  Store().SetInt("Inprogress", 0);
  SetText(text_String, Reward_unlock);
  SetText(text_Time, "Claim");
  // With a total of 10, day 9 becomes 10 and the reward is marked as given; at day 10 neither key
  // is written.
  if (Store().GetInt("Days") < Total_No_Of_Reward) {
    Store().SetInt("Days", Store().GetInt("Days") + 1);
    Store().SetString("RewardGiven", "yes");
  }
  if (SceneObject* e = Effect_btn.Get()) e->SetActive(true);
  SetDayAndUnlock();
}

void Time_System::When_StartTime_Start() {
  if (in_progresss) {
    Log::Info("starttime= " + WallClock::Format(starttime));
    Log::Info("endtime= " + WallClock::Format(endtime));
    StartRoutine(Displaytime());
  } else {
    SetText(text_String, Reward_unlock);
    SetText(text_Time, "Claim");
    Log::Info("starttime");
    Log::Info("endtime");
  }
}

void Time_System::Open_PopUp() {
  if (SceneObject* p = popup.Get()) p->SetActive(true);
  // Displaytime() stops once the pop-up is hidden, so opening has to start it again. The pop-up
  // must already be active here, or the routine would return at once.
  When_StartTime_Start();
}

void Time_System::Close_PopUp() {
  if (SceneObject* p = popup.Get()) p->SetActive(false);
}

// Fractions are rounded down. 3907 seconds give "1:5:7"; 90000 give "1d 1h ", with the trailing
// space.
std::string Time_System::DisplayText(double total) {
  const long long whole = static_cast<long long>(std::floor(total));
  if (whole >= 86400) return std::to_string(whole / 86400) + "d " + std::to_string((whole % 86400) / 3600) + "h ";
  return std::to_string(whole / 3600) + ":" + std::to_string((whole % 3600) / 60) + ":" + std::to_string(whole % 60);
}

Routine Time_System::Displaytime() {
  // The debug lines follow the remaining time seen when the display opened: a countdown of a
  // day or more logs nothing, a shorter one says on every pass whether it was down to minutes
  // or to seconds.
  const std::int64_t first = endtime - WallClock::Now();
  const char* scale = nullptr;
  if (first < 3600) scale = first < 60 ? "in seconds" : "in minutes";
  // Runs on the wall clock, so the text follows a clock that is set or moved.
  for (;;) {
    const SceneObject* p = popup.Get();
    if (!p || !p->ActiveInHierarchy()) co_return;
    const double total = static_cast<double>(endtime - WallClock::Now());
    if (total <= 0) {
      Log::Info("ends");
      SetText(text_Time, "ClAIM");
      in_progresss = false;
      co_return;
    }
    SetText(text_Time, DisplayText(total));
    if (first < 86400) {
      if (scale) Log::Info(scale);
      Log::Info("inupd");
    }
    co_await NextFrame();
  }
}

}  // namespace rubble
