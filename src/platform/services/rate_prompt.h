#pragma once
// The rate-the-app prompt: counts custom events and shows an in-game rating dialog once its
// conditions hold (enough events, enough days since the first start, not answered for good).
// Its counters live in the settings store under keys of its own. The game draws the dialog when
// onShow fires and reports the button pressed through Answer.
#include <functional>

#include "platform/core/event.h"
#include "platform/services/services_config.h"

namespace rubble {

class SettingsStore;

enum class RateAnswer { Rate, Later, Never };

class RatePrompt {
 public:
  /// clock: seconds since 1970; empty reads the system clock. The store must outlive the prompt.
  RatePrompt(RatePromptConfig config, SettingsStore& store, std::function<double()> clock = {});
  ~RatePrompt();
  RatePrompt(const RatePrompt&) = delete;
  RatePrompt& operator=(const RatePrompt&) = delete;

  /// The newest live prompt, or null.
  static RatePrompt* Current();

  /// Counts one custom event toward the conditions.
  void IncrementEventCount();
  /// Shows the dialog when the conditions hold; true when it was shown.
  bool ShowIfConditionsMet();
  bool ConditionsMet() const;
  /// Shows the dialog because the player asked to rate (whatever the conditions); false when
  /// it is showing already.
  bool ShowOnRequest();
  bool IsShowing() const { return showing; }
  /// The dialog on screen was asked for by the player, not by the conditions.
  bool AskedByPlayer() const { return showing && askedByPlayer; }
  /// The dialog's buttons: Rate and Never end the prompt for good; Later waits the configured
  /// days and counts events afresh.
  void Answer(RateAnswer answer);

  int EventCount() const;
  Event<> onShow;
  Event<RateAnswer> onAnswer;

  // Store keys.
  static constexpr const char* kEventCountKey = "RatePrompt.EventCount";
  static constexpr const char* kFirstStartDayKey = "RatePrompt.FirstStartDay";
  static constexpr const char* kRemindDayKey = "RatePrompt.RemindDay";
  static constexpr const char* kDoneKey = "RatePrompt.Done";

 private:
  int Today() const;

  RatePromptConfig config;
  SettingsStore& store;
  std::function<double()> clock;
  bool showing = false;
  bool askedByPlayer = false;
};

}  // namespace rubble
