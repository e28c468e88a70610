#pragma once
// The consent (user messaging) component of the ad SDK stand-in: a status, and a gather step that
// brings the consent information up to date, shows the consent form where it is required and
// reports completion with an optional error text. Like a consent library on a phone it remembers
// the user's answer across runs, in a small file of its own (KeepAnswersIn): once answered, the
// form does not come back; without a file the answer lasts for the run of the app.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/services/services_config.h"

namespace rubble {

class AdConsent {
 public:
  using Done = std::function<void(std::optional<std::string> error)>;

  static ConsentStatus Status();
  /// Obtained or not required.
  static bool CanRequestAds();
  /// done runs on the main thread; the configured outcome decides the rest.
  static void Gather(Done done);
  /// The consent form is on screen (the game draws it).
  static bool IsFormShowing();
  /// The user's answer on the form; false when no form is showing.
  static bool AnswerForm(bool agree);
  /// Reads the answer a former run kept in file (when there is one; a damaged file is ignored
  /// with a warning and rewritten at the next answer) and keeps every new answer there.
  static void KeepAnswersIn(std::filesystem::path file);
  /// Back to the configured initial status, no form, no file.
  static void Reset();
};

/// The consent component as a scene object carries it; forwards to AdConsent.
class ConsentController : public ComponentOf<ConsentController> {
 public:
  ConsentStatus Status() const { return AdConsent::Status(); }
  bool CanRequestAds() const { return AdConsent::CanRequestAds(); }
  void GatherConsent(AdConsent::Done done) { AdConsent::Gather(std::move(done)); }
};

}  // namespace rubble
