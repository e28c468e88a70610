/*
 * Decides when to show the rating dialog and remembers the answer. Progress is kept in the
 * SettingsStore, so it carries over to a new prompt on the same store, while showing and
 * askedByPlayer belong to the object. Both show methods set those flags and fire onShow; Answer
 * clears showing, stores the outcome and fires onAnswer.
 */
#include "platform/services/rate_prompt.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/store/settings_store.h"

namespace rubble {
namespace {
std::vector<RatePrompt*>& Live() {
  static std::vector<RatePrompt*> prompts;
  return prompts;
}
}  // namespace

RatePrompt::RatePrompt(RatePromptConfig c, SettingsStore& s, std::function<double()> clk)
    : config(c), store(s), clock(std::move(clk)) {
  if (!store.TryGetInt(kFirstStartDayKey)) store.SetInt(kFirstStartDayKey, Today());
  Live().push_back(this);
}

RatePrompt::~RatePrompt() {
  auto& l = Live();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

RatePrompt* RatePrompt::Current() { return Live().empty() ? nullptr : Live().back(); }

int RatePrompt::Today() const {
  const double now = clock ? clock()
                           : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Whole UTC days: 86399 seconds gives 0 and 86400 gives 1, so a first start just before midnight
  // counts as a day old minutes later.
  return static_cast<int>(std::floor(now / 86400.0));
}

int RatePrompt::EventCount() const { return store.GetInt(kEventCountKey, 0); }

void RatePrompt::IncrementEventCount() {
  const int n = EventCount();
  if (n < 1000000) store.SetInt(kEventCountKey, n + 1);
}

bool RatePrompt::ConditionsMet() const {
  if (!config.enabled || showing || store.GetInt(kDoneKey, 0) != 0) return false;
  const int today = Today();
  return EventCount() >= config.eventsBeforePrompt &&
         today - store.GetInt(kFirstStartDayKey, today) >= config.daysAfterFirstStart &&
         today >= store.GetInt(kRemindDayKey, 0);
}

bool RatePrompt::ShowIfConditionsMet() {
  if (!ConditionsMet()) return false;
  // Set before onShow fires, since Answer ignores calls while nothing is showing and a handler may
  // answer at once.
  showing = true;
  askedByPlayer = false;
  onShow.Invoke();
  return true;
}

bool RatePrompt::ShowOnRequest() {
  if (showing) return false;
  showing = true;
  askedByPlayer = true;
  onShow.Invoke();
  return true;
}

void RatePrompt::Answer(RateAnswer answer) {
  if (!showing) return;
  showing = false;
  if (answer == RateAnswer::Later) {
    // Answered on day 100 with one day of waiting, this stores 101, and ConditionsMet stays false
    // until that day.
    store.SetInt(kRemindDayKey, Today() + std::max(0, config.daysBeforeReminding));
    store.SetInt(kEventCountKey, 0);
  } else {
    store.SetInt(kDoneKey, 1);
  }
  onAnswer.Invoke(answer);
}

}  // namespace rubble
