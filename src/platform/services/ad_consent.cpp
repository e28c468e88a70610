/*
 * Runs the consent flow for ads over one process-wide state and keeps its result in a small JSON
 * file. Gather stores the caller's callback and posts a delayed step that either finishes at once
 * or opens the form; AnswerForm then records the choice. Both ways end in Finish, which releases
 * the callback. KeepAnswersIn has to run before Gather if an earlier answer is to count.
 */
#include "platform/services/ad_consent.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct ConsentState {
  bool statusSet = false;  // false: the configured initial status applies
  ConsentStatus status = ConsentStatus::Unknown;
  bool answered = false;   // the user answered the form (in this run or a kept one)
  bool formShowing = false;
  AdConsent::Done pending;  // completion waiting for the form's answer
  std::filesystem::path file;  // where answers are kept; empty: not kept
};

ConsentState& S() {
  static ConsentState s;
  return s;
}

const char* StatusText(ConsentStatus st) {
  switch (st) {
    case ConsentStatus::NotRequired: return "not_required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
    // Unknown is written as a word that KeepAnswersIn does not accept as a status when it reads
    // the file.
    default: return "unknown";
  }
}

void Keep() {
  const ConsentState& s = S();
  if (s.file.empty()) return;
  // Written beside and renamed over, so a crash leaves the old answer or the new one.
  const nlohmann::json doc = {{"status", StatusText(s.status)}, {"answered", s.answered}};
  std::filesystem::path temp = s.file;
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump() << "\n";
    // Pushes buffered data out before the check, so a full disk shows up here and not after the
    // rename.
    out.flush();
    if (!out) {
      Log::Warning(s.file.string() + ": the consent answer could not be kept");
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, s.file, ec);
  if (ec) {
    Log::Warning(s.file.string() + ": the consent answer could not be kept (" + ec.message() + ")");
    std::filesystem::remove(temp, ec);
  }
}

void SetStatus(ConsentStatus st) {
  // From now on the configured initial status is ignored, until Reset.
  S().statusSet = true;
  S().status = st;
  Keep();
}

void Finish(std::optional<std::string> error) {
  // The callback is moved out and the state cleared before it runs, so it can call Gather again
  // and start a new round.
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
    // Wraps both callbacks in one, earlier caller first; a third caller wraps that pair again.
    S().pending = [first = std::move(first), done = std::move(done)](std::optional<std::string> e) {
      if (first) first(e);
      if (done) done(e);
    };
    return;
  }
  S().pending = std::move(done);
  const ConsentBehaviour b = AdSdk::Config().consent;
  // The behaviour is captured by value, so the outcome, text and delay are those in force when
  // Gather was called.
  ServiceQueue::Main().PostAfter(b.latency, [b] {
    // Tested before the status, so even consent already obtained reports an error while offline.
    if (!Device::IsReachable()) return Finish("Consent information could not be updated: no network connection.");
    if (b.outcome == ConsentOutcome::Error) return Finish(b.errorText);
    if (Status() == ConsentStatus::Obtained) return Finish(std::nullopt);
    // An answer the user gave already (here or in a former run) is not asked again.
    if (S().answered && Status() != ConsentStatus::Unknown) return Finish(std::nullopt);
    if (b.outcome == ConsentOutcome::NotRequired) {
      SetStatus(ConsentStatus::NotRequired);
      return Finish(std::nullopt);
    }
    // Saved before the form is answered, with answered still false unless it was set earlier; a
    // run that ends here asks again next time.
    SetStatus(ConsentStatus::Required);
    S().formShowing = true;
    // The form stays open and the callback stays pending until AnswerForm is called.
    if (b.outcome == ConsentOutcome::Manual) return;
    const bool agree = b.outcome == ConsentOutcome::Obtained;
    ServiceQueue::Main().PostAfter(b.latency, [agree] { AnswerForm(agree); });
  });
}

bool AdConsent::AnswerForm(bool agree) {
  // Only the first answer to a form counts; a timed answer arriving after another changes nothing.
  if (!S().formShowing) return false;
  // Set before SetStatus, which writes both values to the file.
  S().answered = true;
  // A refusal stays Required but answered, so CanRequestAds is false and later gatherings do not
  // show the form again.
  SetStatus(agree ? ConsentStatus::Obtained : ConsentStatus::Required);
  Finish(std::nullopt);
  return true;
}

void AdConsent::KeepAnswersIn(std::filesystem::path file) {
  ConsentState& s = S();
  // Remembered even when reading fails below, so the next status change writes a fresh file there.
  s.file = std::move(file);
  std::error_code ec;
  if (!std::filesystem::exists(s.file, ec)) return;
  nlohmann::json doc;
  std::string problem;
  if (!ReadDataObject(s.file, doc, problem)) {
    Log::Warning(s.file.string() + ": " + problem + "; the consent form will ask again");
    return;
  }
  const auto status = doc.find("status");
  const auto answered = doc.find("answered");
  const ConsentStatus known[] = {ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained};
  for (ConsentStatus st : known)
    if (status != doc.end() && status->is_string() && *status == StatusText(st)) {
      s.statusSet = true;
      s.status = st;
      // A missing or non-boolean flag counts as not answered, while the status is still taken.
      s.answered = answered != doc.end() && answered->is_boolean() && answered->get<bool>();
      return;
    }
  Log::Warning(s.file.string() + ": no consent status in it; the consent form will ask again");
}

// Drops a waiting callback without calling it and forgets the file path; the file itself stays on
// disk.
void AdConsent::Reset() { S() = ConsentState{}; }

}  // namespace rubble
