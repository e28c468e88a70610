/*
 * Builds the catalogue by which front-end components are reached by name, in Register chains
 * grouped by type. A Field exposes a member, a Value computes JSON from the component, and an Op
 * names an action. Where a method needs a number or a text, a lambda or a small wrapper supplies
 * it, so one method can appear under several numbered names. The strings are a contract: the
 * service screens and the UI kit bind buttons with the same component and action names, so a
 * rename has to be made on both sides.
 */
#include "game/frontend/register.h"

#include <functional>
#include <string>

#include "game/core/manage_coins.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/machine_selection.h"
#include "game/frontend/menu_buttons.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/service_screens.h"
#include "game/frontend/tutorial.h"
#include "game/scenes/gameplay/first_shot_hints.h"
#include "platform/core/reflection.h"

namespace rubble {

// Members left out of a chain, such as ModeSelection::shineMat or ServiceScreens::adTitle, can't
// be reached through the names registered here.
void RegisterFrontendTypes() {
  Reflection::Register<ManageCoins>("ManageCoins")
      .Op("WatchAdConfirm", &ManageCoins::WatchAdConfirm)
      .Op("showRewardedAd", &ManageCoins::showRewardedAd)
      .Op("NoInternetOk", &ManageCoins::NoInternetOk)
      .Op("rewardGiven", &ManageCoins::rewardGiven)
      .Op("rewardFailed", &ManageCoins::rewardFailed);
  // loadingOperation points to a load with several values of its own, so it goes through a Value
  // lambda while the plain members are exposed as fields.
  Reflection::Register<LoadingScreen>("LoadingScreen")
      .Field("showAd", &LoadingScreen::showAd)
      .Field("timeToLoad", &LoadingScreen::timeToLoad)
      .Field("sceneToLoad", &LoadingScreen::sceneToLoad)
      .Field("loadingAd", &LoadingScreen::loadingAd)
      .Field("loading", &LoadingScreen::loading)
      .Field("barToFill", &LoadingScreen::barToFill)
      .Field("time", &LoadingScreen::time)
      .Value("loadingOperation", [](const LoadingScreen& l) {
        // No operation is reported as JSON null, which a reader can tell apart from an operation
        // at progress 0; the check also guards the dereferences below.
        if (!l.loadingOperation) return Json(nullptr);
        return Json{{"scene", l.loadingOperation->sceneName},
                    {"progress", l.loadingOperation->progress},
                    {"allowActivation", l.loadingOperation->allowActivation},
                    {"isDone", l.loadingOperation->isDone}};
      });
  Reflection::Register<LoadingScene>("LoadingScene")
      .Field("loading", &LoadingScene::loading)
      .Field("loadingAd", &LoadingScene::loadingAd);
  Reflection::Register<MenuButtons>("MenuButtons")
      .Field("PrivPolicy", &MenuButtons::PrivPolicy)
      .Field("ExitPanel", &MenuButtons::ExitPanel)
      .Field("SettingsPanel", &MenuButtons::SettingsPanel)
      .Field("loadScreen", &MenuButtons::loadScreen)
      .Field("planeLoadingScreen", &MenuButtons::planeLoadingScreen)
      .Field("soundOn", &MenuButtons::soundOn)
      .Field("soundOff", &MenuButtons::soundOff)
      .Field("musicOn", &MenuButtons::musicOn)
      .Field("musicOff", &MenuButtons::musicOff)
      .Field("vibOn", &MenuButtons::vibOn)
      .Field("vibOff", &MenuButtons::vibOff)
      .Field("NormalSounds", &MenuButtons::NormalSounds)
      .Field("playBtn", &MenuButtons::playBtn)
      .Field("sandboxButton", &MenuButtons::sandboxButton)
      .Field("sandboxLoadScreen", &MenuButtons::sandboxLoadScreen)
      .Field("privacyPolicyUrl", &MenuButtons::privacyPolicyUrl)
      .Field("policyPanel", &MenuButtons::policyPanel)
      .Op("ClosePolicy", &MenuButtons::ClosePolicy)
      .Op("Play", &MenuButtons::Play)
      .Op("showSettings", &MenuButtons::showSettings)
      .Op("closeSettings", &MenuButtons::closeSettings)
      .Op("privClicked", &MenuButtons::privClicked)
      .Op("PrivAccepted", &MenuButtons::PrivAccepted)
      .Op("PlaneSelection", &MenuButtons::PlaneSelection)
      .Op("Rate", &MenuButtons::Rate)
      .Op("VisitWeb", &MenuButtons::VisitWeb)
      .Op("ExitDialog", &MenuButtons::ExitDialog)
      .Op("dontExit", &MenuButtons::dontExit)
      .Op("Exit", &MenuButtons::Exit)
      .Op("ChangeSound", &MenuButtons::ChangeSound)
      .Op("ChangeMusic", &MenuButtons::ChangeMusic)
      .Op("ChangeVib", &MenuButtons::ChangeVib)
      .Op("SetSettings", &MenuButtons::SetSettings)
      .Op("Sandbox", &MenuButtons::Sandbox);
  // ModeSelected takes an environment number, so its three argument-free wrappers are registered
  // instead: ModeSelected2 runs ModeSelected(2). A fourth environment would need a wrapper in the
  // struct and an Op here.
  Reflection::Register<ModeSelection>("ModeSelection")
      .Field("buttons", &ModeSelection::buttons)
      .Field("envLock", &ModeSelection::envLock)
      .Field("nextButton", &ModeSelection::nextButton)
      .Field("loadingScreen", &ModeSelection::loadingScreen)
      .Field("normalButtonSound", &ModeSelection::normalButtonSound)
      .Field("selectButtonSound", &ModeSelection::selectButtonSound)
      .Op("ModeSelected1", &ModeSelection::ModeSelected1)
      .Op("ModeSelected2", &ModeSelection::ModeSelected2)
      .Op("ModeSelected3", &ModeSelection::ModeSelected3)
      .Op("NextButton", &ModeSelection::NextButton)
      .Op("BackButton", &ModeSelection::BackButton);
  auto list = Reflection::Register<LevelSelection>("LevelSelection");
  // SelectedLevel is a static, shared by the class rather than held per screen. The field named
  // "LoadingScreen" maps to the member loadingScreen, so here the registered name and the member
  // differ in their first letter.
  list.Static("SelectedLevel", &LevelSelection::SelectedLevel, kIndexRange)
      .Field("Levels", &LevelSelection::Levels)
      .Field("scrollRect", &LevelSelection::scrollRect)
      .Field("animator", &LevelSelection::animator)
      .Field("LoadingScreen", &LevelSelection::loadingScreen)
      .Field("NoInternet", &LevelSelection::NoInternet)
      .Field("WatchAd", &LevelSelection::WatchAd)
      .Field("nextButton", &LevelSelection::nextButton)
      .Field("LevelSelectSound", &LevelSelection::LevelSelectSound)
      .Field("normalButtonSound", &LevelSelection::normalButtonSound)
      .Field("OpenLevels", &LevelSelection::OpenLevels, kIndexRange)
      .Op("ShowRewardedAd", &LevelSelection::ShowRewardedAd)
      .Op("VideoRewardGiven", &LevelSelection::VideoRewardGiven)
      .Op("RewardVideoFailed", &LevelSelection::RewardVideoFailed)
      .Op("BackBtn", &LevelSelection::BackBtn)
      .Op("LockLevels", &LevelSelection::LockLevels)
      .Op("SetSettings", &LevelSelection::SetSettings)
      .Op("NextBtn", &LevelSelection::NextBtn)
      .Op("OfferVideo", &LevelSelection::OfferVideo)
      .Op("CloseOffer", &LevelSelection::CloseOffer);
  // Adds LevelSelected1 and so on up to the number kLevels, both ends included. n is captured by
  // value, so each action keeps its own number; a reference would dangle once the loop is over.
  for (int n = 1; n <= LevelSelection::kLevels; ++n)
    list.Op("LevelSelected" + std::to_string(n),
            std::function<void(LevelSelection&)>([n](LevelSelection& l) { l.LevelSelected(n); }));
  Reflection::Register<Door>("Door")
      .Field("leftDoor", &Door::leftDoor)
      .Field("rightDoor", &Door::rightDoor)
      .Op("OpenDoor", &Door::OpenDoor);
  // Machines are data; the forms that take a machine number cover a row of up to eight.
  for (int n = 1; n <= 8; ++n) {
    // One pass adds a 1-based detail action and a 0-based lock action: n = 3 gives
    // ShowHorseDetail3, which calls ShowHorseDetail(3), and manageLock2, which calls
    // manageLock(2). Register runs again under the same name on every pass and once more after the
    // loop, so this code depends on repeated calls adding to one entry instead of replacing it.
    Reflection::Register<machineSelection>("machineSelection")
        .Op("ShowHorseDetail" + std::to_string(n),
            std::function<void(machineSelection&)>([n](machineSelection& m) { m.ShowHorseDetail(n); }))
        .Op("manageLock" + std::to_string(n - 1),
            std::function<void(machineSelection&)>([n](machineSelection& m) { m.manageLock(n - 1); }));
  }
  // count is 1-based with a range of 1 to 1000, while PriceText takes a 0-based index, hence the
  // m.count - 1 in priceText: count = 1 asks for index 0. The limit of 1000 is not tied to the
  // number of machines.
  Reflection::Register<machineSelection>("machineSelection")
      .Field("machines", &machineSelection::machines)
      .Field("machinePrices", &machineSelection::machinePrices)
      .Field("infoPanel", &machineSelection::infoPanel)
      .Field("doors", &machineSelection::doors)
      .Field("horseCollider", &machineSelection::horseCollider)
      .Field("machinePrice", &machineSelection::machinePrice)
      .Field("loadScreen", &machineSelection::loadScreen)
      .Field("selectionCanvas", &machineSelection::selectionCanvas)
      .Field("controller", &machineSelection::controller)
      .Field("playBtn", &machineSelection::playBtn)
      .Field("freeImage", &machineSelection::freeImage)
      .Field("locked", &machineSelection::locked)
      .Field("buyPanel", &machineSelection::buyPanel)
      .Field("congratsPanel", &machineSelection::congratsPanel)
      .Field("notEnoughCoins", &machineSelection::notEnoughCoins)
      .Field("watchAd", &machineSelection::watchAd)
      .Field("noInternet", &machineSelection::noInternet)
      .Field("count", &machineSelection::count, FieldRange{1, 1000})
      .Field("buyQuestion", &machineSelection::buyQuestion)
      .Field("buyButton", &machineSelection::buyButton)
      .Field("priceCoin", &machineSelection::priceCoin)
      .Value("priceText", [](const machineSelection& m) { return Json(m.PriceText(m.count - 1)); })
      .Op("next", &machineSelection::next)
      .Op("prev", &machineSelection::prev)
      .Op("play", &machineSelection::play)
      .Op("backBtn", &machineSelection::backBtn)
      .Op("BuyRobot", &machineSelection::BuyRobot)
      .Op("UnlockMachine", &machineSelection::UnlockMachine)
      .Op("ShowDropDown", &machineSelection::ShowDropDown)
      .Op("showRewardedAd", &machineSelection::showRewardedAd)
      .Op("rewardGiven", &machineSelection::rewardGiven)
      .Op("rewardFailed", &machineSelection::rewardFailed)
      .Op("OpenBuyPanel", &machineSelection::OpenBuyPanel)
      .Op("ClosePanels", &machineSelection::ClosePanels);
  auto chain = Reflection::Register<TutorialManager>("TutorialManager");
  chain.Field("tutorialButtons", &TutorialManager::tutorialButtons).Field("count", &TutorialManager::count, kIndexRange);
  // Gives tutorialClicked0 to tutorialClicked7, zero-based like count, so tutorialClicked0
  // acknowledges the first hint. The names don't follow the size of tutorialButtons; a chain of
  // more than eight hints needs a larger bound here.
  for (int n = 0; n < 8; ++n)
    chain.Op("tutorialClicked" + std::to_string(n),
             std::function<void(TutorialManager&)>([n](TutorialManager& t) { t.tutorialClicked(n); }));
  Reflection::Register<ShowTutorial>("ShowTutorial")
      .Field("Tutorial", &ShowTutorial::Tutorial)
      .Field("TutorialName", &ShowTutorial::TutorialName)
      .Field("value", &ShowTutorial::value)
      .Op("TutorialClicked", &ShowTutorial::TutorialClicked);
  // Only the field is exposed, because this hint is hidden by a pointer-down event and not by a
  // named action.
  Reflection::Register<tutorial>("tutorial").Field("Tutorial", &tutorial::Tutorial);
  // ShowText takes its text as an argument, so the action passes the component's own prompt. To
  // show another text by name, set the prompt field first, then run ShowText.
  Reflection::Register<PromptTextUI>("PromptTextUI")
      .Field("promptText", &PromptTextUI::promptText)
      .Field("prompt", &PromptTextUI::prompt)
      .Op("ShowText", std::function<void(PromptTextUI&)>([](PromptTextUI& p) { p.ShowText(p.prompt); }))
      .Op("HideText", &PromptTextUI::HideText);
  Reflection::Register<TextsToUpperCase>("TextsToUpperCase")
      .Field("texts", &TextsToUpperCase::texts)
      .Op("ConvertToUpperCase", &TextsToUpperCase::ConvertToUpperCase);
  // The first-shot hint types are declared with the gameplay scene and have their own registration
  // function; calling it here makes them available together with the front end's.
  RegisterFirstShotHintTypes();
  // These action names are the strings InstallServiceScreens gives its buttons. A script that runs
  // CloseAd by name takes the same path as the X button, so an ad that can't be closed yet stays
  // up.
  Reflection::Register<ServiceScreens>("ServiceScreens")
      .Field("fullScreenAd", &ServiceScreens::fullScreenAd)
      .Field("standardBanner", &ServiceScreens::standardBanner)
      .Field("customBanner", &ServiceScreens::customBanner)
      .Field("consentForm", &ServiceScreens::consentForm)
      .Field("rateDialog", &ServiceScreens::rateDialog)
      .Field("adCloseButton", &ServiceScreens::adCloseButton)
      .Op("CloseAd", &ServiceScreens::CloseAd)
      .Op("ClickAd", &ServiceScreens::ClickAd)
      .Op("ClickBanner", &ServiceScreens::ClickBanner)
      .Op("ClickCustomBanner", &ServiceScreens::ClickCustomBanner)
      .Op("ConsentAgree", &ServiceScreens::ConsentAgree)
      .Op("ConsentDecline", &ServiceScreens::ConsentDecline)
      .Op("RateNow", &ServiceScreens::RateNow)
      .Op("RateLater", &ServiceScreens::RateLater)
      .Op("RateNever", &ServiceScreens::RateNever);
}

}  // namespace rubble
