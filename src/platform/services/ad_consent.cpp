/*
 * Runs the consent flow on one process-wide state. Gather stores the caller's callback and, after
 * the configured latency, either finishes at once or marks the form as showing; AnswerForm then
 * records the answer, and Finish delivers the outcome.
 */
#include "platform/services/ad_consent.h"

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct ConsentState {
  bool statusSet = false;  // false: the configured initial status applies
  ConsentStatus status = ConsentStatus::Unknown;
  bool formShowing = false;
  AdConsent::Done pending;  // completion waiting for the form's answer
};

ConsentState& S() {
  static ConsentState s;
  return s;
}

void SetStatus(ConsentStatus st) {
  S().statusSet = true;
  S().status = st;
}

// The callback is moved out and the state cleared before it runs, so it may call Gather again
// without its new request being wiped.
void Finish(std::optional<std::string> error) {
  AdConsent::Done done = std::move(S().pending);
  S().pending = nullptr;
  S().formShowing = false;
  if (done) done(std::move(error));
}

}  // namespace

ConsentStatus AdConsent::Status() { return S().statusSet ? S().status : AdSdk::Config().consent.initialStatus; }

bool AdConsent::CanRequestAds() {
  const ConsentStatus st = Status();
  return st == ConsentStatus::Obtained || st == ConsentStatus::NotRequired;
}

bool AdConsent::IsFormShowing() { return S().formShowing; }

void AdConsent::Gather(Done done) {
  if (S().pending) {
    // One gathering at a time: the later caller hears the same outcome.
    auto first = std::move(S().pending);
    // Wraps the earlier callback, so several waiting callers are told in the order they asked.
    S().pending = [first = std::move(first), done = std::move(done)](std::optional<std::string> e) {
      if (first) first(e);
      if (done) done(e);
    };
    return;
  }
  S().pending = std::move(done);
  const ConsentBehaviour b = AdSdk::Config().consent;
  // The settings are captured by value, so a Configure during the wait does not alter this
  // gathering's outcome.
  ServiceQueue::Main().PostAfter(b.latency, [b] {
    if (!Device::IsReachable()) return Finish("Consent information could not be updated: no network connection.");
    if (b.outcome == ConsentOutcome::Error) return Finish(b.errorText);
    if (Status() == ConsentStatus::Obtained) return Finish(std::nullopt);
    if (b.outcome == ConsentOutcome::NotRequired) {
      SetStatus(ConsentStatus::NotRequired);
      return Finish(std::nullopt);
    }
    SetStatus(ConsentStatus::Required);
    S().formShowing = true;
    // The callback stays pending until AnswerForm is called from outside.
    if (b.outcome == ConsentOutcome::Manual) return;
    const bool agree = b.outcome == ConsentOutcome::Obtained;
    ServiceQueue::Main().PostAfter(b.latency, [agree] { AnswerForm(agree); });
  });
}

bool AdConsent::AnswerForm(bool agree) {
  if (!S().formShowing) return false;
  // A refusal leaves the status at Required, so CanRequestAds stays false although the gathering
  // ends without an error.
  if (agree) SetStatus(ConsentStatus::Obtained);
  Finish(std::nullopt);
  return true;
}

void AdConsent::Reset() { S() = ConsentState{}; }

}  // namespace rubble
