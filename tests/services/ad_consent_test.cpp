/*
 * Puts consent gathering through its simulated outcomes and checks the resulting status, the error
 * handed back and whether a form came up. The outcome goes in through AdSdk::Configure, Gather
 * starts the work, and pumping the service queue carries it on. Resetting the services between
 * scenarios drops the status held in memory, which is how the last test tells an answer kept in a
 * file from one merely remembered.
 */
#include "platform/services/ad_consent.h"

#include <fstream>

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "services/services_fixture.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

using ConsentGathering = test::ServicesTest;

TEST_F(ConsentGathering, GatherEndsAsConfigured) {
  struct Case {
    const char* name;
    ConsentOutcome outcome;
    bool offline;
    ConsentStatus status;
    std::optional<std::string> error;
    bool formShown;
  };
  // Declining is not an error: the callback carries none, but the status stays Required and ads
  // may not be requested. The offline row is set to Obtained to show that a missing network wins
  // over the configured outcome.
  const Case cases[] = {
      {"obtained", ConsentOutcome::Obtained, false, ConsentStatus::Obtained, std::nullopt, true},
      {"declined", ConsentOutcome::Declined, false, ConsentStatus::Required, std::nullopt, true},
      {"not required", ConsentOutcome::NotRequired, false, ConsentStatus::NotRequired, std::nullopt, false},
      {"error", ConsentOutcome::Error, false, ConsentStatus::Unknown, "Consent information could not be updated.", false},
      {"offline", ConsentOutcome::Obtained, true, ConsentStatus::Unknown,
       "Consent information could not be updated: no network connection.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetServices();
    AdSdkConfig config;
    config.consent.outcome = c.outcome;
    AdSdk::Configure(config);
    Device::SetReachable(!c.offline);
    bool done = false, sawForm = false;
    std::optional<std::string> error;
    AdConsent::Gather([&](std::optional<std::string> e) {
      done = true;
      error = e;
    });
    // Pumps at most 40 * 0.05 = 2 seconds. The form is polled after each step because it is gone
    // again by the time the callback has reported.
    for (int i = 0; i < 40 && !done; ++i) {
      ServiceQueue::Main().Advance(0.05);
      sawForm = sawForm || AdConsent::IsFormShowing();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(AdConsent::Status(), c.status);
    EXPECT_EQ(sawForm, c.formShown);
    EXPECT_EQ(AdConsent::CanRequestAds(), c.status == ConsentStatus::Obtained || c.status == ConsentStatus::NotRequired);
  }
}

TEST_F(ConsentGathering, FormWaitsForTheUserAndAStatusFromBeforeStands) {
  AdSdkConfig config;
  config.consent.outcome = ConsentOutcome::Manual;
  AdSdk::Configure(config);
  bool done = false;
  // Becomes true only if the callback arrives without an error.
  AdConsent::Gather([&](std::optional<std::string> e) { done = !e; });
  Run(5);
  EXPECT_TRUE(AdConsent::IsFormShowing());
  EXPECT_FALSE(done);
  EXPECT_TRUE(AdConsent::AnswerForm(true));
  // Nothing is pumped in between, so the callback has to run inside AnswerForm itself.
  EXPECT_TRUE(done);
  EXPECT_EQ(AdConsent::Status(), ConsentStatus::Obtained);
  EXPECT_FALSE(AdConsent::AnswerForm(true));

  ResetServices();
  config.consent.initialStatus = ConsentStatus::Obtained;
  AdSdk::Configure(config);
  EXPECT_TRUE(AdConsent::CanRequestAds()) << "known at start-up, before any gathering";
}

// The kept answer: a file that cannot be read asks again (with a warning) and is written anew
// at the answer; nothing is kept without a file.
TEST_F(ConsentGathering, AKeptAnswerThatCannotBeReadAsksAgainAndIsRewritten) {
  test::TempDir dir;
  const auto file = dir.Path() / "ad_consent.json";
  AdSdkConfig config;
  config.consent.outcome = ConsentOutcome::Manual;
  // Three kinds of damage: broken syntax, an unknown status word, and valid JSON that is not an
  // object.
  for (const char* damaged : {"{not json", R"({"status": "maybe"})", R"([1, 2])"}) {
    SCOPED_TRACE(damaged);
    ResetServices();
    AdSdk::Configure(config);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // KeepAnswersIn reads it.
    std::ofstream(file, std::ios::trunc) << damaged;
    Log::Clear();
    AdConsent::KeepAnswersIn(file);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(AdConsent::Status(), ConsentStatus::Unknown);
    AdConsent::Gather(nullptr);
    Run(1);
    ASSERT_TRUE(AdConsent::IsFormShowing()) << "asked again";
    AdConsent::AnswerForm(true);
    // The reset forgets the status in memory, so Obtained below can only come from the file.
    ResetServices();
    AdSdk::Configure(config);
    AdConsent::KeepAnswersIn(file);
    EXPECT_EQ(AdConsent::Status(), ConsentStatus::Obtained) << "the new answer was kept";
  }
  ResetServices();
  AdSdk::Configure(config);
  AdConsent::Gather(nullptr);
  Run(1);
  AdConsent::AnswerForm(true);
  // The file from the loop still holds an answer, but KeepAnswersIn is not called after this
  // reset, so it is not consulted.
  ResetServices();
  EXPECT_EQ(AdConsent::Status(), ConsentStatus::Unknown) << "without a file, an answer lasts one run";
}

}  // namespace
}  // namespace rubble
