/*
 * Describes the core gameplay components to the reflection registry, so that their state can be
 * read and their handlers run by name. Each block binds names to member pointers, to statics
 * shared by the whole type, or to small lambdas where a value has to be computed or an argument
 * supplied. No component has to exist when RegisterCoreTypes runs, since the bindings name members
 * and not objects. The name strings are independent of the C++ identifiers: renaming a member does
 * not change the name it is registered under, and changing a string breaks whoever uses the old
 * one.
 */
#include "game/core/register.h"

#include <string>

#include "game/core/attack_type.h"
#include "game/core/bgm_loop.h"
#include "game/core/coin_popups.h"
#include "game/core/demolished_buildings.h"
#include "game/core/game_play_btns.h"
#include "game/core/game_play_manager.h"
#include "game/core/game_play_references.h"
#include "game/core/lock_attacks.h"
#include "game/core/manage_coins.h"
#include "game/core/sound_controller.h"
#include "game/core/spawn_buildings.h"
#include "game/core/timer.h"
#include "platform/core/reflection.h"

namespace rubble {
namespace {

// A missing clip becomes JSON null, which keeps it distinct from a clip whose name is an empty
// string.
Json ClipName(const SoundClipRef& clip) { return clip ? Json(clip->Name()) : Json(nullptr); }

}  // namespace

void RegisterCoreTypes() {
  // BGM is a static, registered by its own address, while music is a member pointer and is
  // resolved on a particular component.
  Reflection::Register<BGMLoop>("BGMLoop")
      .Static("BGM", &BGMLoop::BGM)
      .Field("music", &BGMLoop::music)
      .Op("musicOn", &BGMLoop::musicOn)
      .Op("musicOff", &BGMLoop::musicOff);

  // The clips are exposed by name through ClipName. mainBGM and tankBGM report the clips assigned
  // to the controller, whereas playingClip reports the one its music source holds at the moment of
  // reading.
  Reflection::Register<SoundController>("SoundController")
      .Static("instance", &SoundController::instance)
      .Value("mainBGM", [](const SoundController& s) { return ClipName(s.mainBGM); })
      .Value("tankBGM", [](const SoundController& s) { return ClipName(s.tankBGM); })
      .Value("playingClip",
             [](const SoundController& s) {
               // The source handle may be empty; that case gives null, the same answer as a source
               // with no clip.
               const SoundSource* m = s.GamePlayBGM.Get();
               return m ? ClipName(m->clip) : Json(nullptr);
             })
      .Field("GamePlayBGM", &SoundController::GamePlayBGM)
      .Field("normalBtnSound", &SoundController::normalBtnSound)
      .Field("levelCompleteSound", &SoundController::levelCompleteSound)
      .Field("levelFailedSound", &SoundController::levelFailedSound)
      .Field("collectSound", &SoundController::collectSound)
      .Op("SetSettings", &SoundController::SetSettings)
      .Op("GamePlayMusicOn", &SoundController::GamePlayMusicOn)
      .Op("GamePlayMusicOff", &SoundController::GamePlayMusicOff)
      .Op("PlayNormalButtonSound", &SoundController::PlayNormalButtonSound)
      .Op("PlayCollectSound", &SoundController::PlayCollectSound)
      .Op("PlayLevelCompleteSound", &SoundController::PlayLevelCompleteSound)
      .Op("PlayLevelFailSound", &SoundController::PlayLevelFailSound)
      .Op("PlayTankBGM", &SoundController::PlayTankBGM)
      .Op("PlayMainBGM", &SoundController::PlayMainBGM);

  // showWeaponCursor belongs to GamePlayBtns but is listed here as well as in the block below.
  // Both entries point at one variable, so a change made through either name shows in both.
  Reflection::Register<GamePlayManager>("GamePlayManager")
      .Static("instance", &GamePlayManager::instance)
      .Field("currentLevel", &GamePlayManager::currentLevel, kIndexRange)
      .Field("levelCompleted", &GamePlayManager::levelCompleted)
      .Field("stars", &GamePlayManager::stars)
      .Static("showWeaponCursor", &GamePlayBtns::showWeaponCursor)
      .Op("LevelComplete", &GamePlayManager::LevelComplete)
      .Op("GiveReward", &GamePlayManager::GiveReward)
      .Op("LevelFailed", &GamePlayManager::LevelFailed);
  // The operations bind the handler methods directly, so running one by name takes the same path
  // as any other call to that method. rewardedLevel is given the same range constant as
  // currentLevel above.
  Reflection::Register<GamePlayBtns>("GamePlayBtns")
      .Static("showWeaponCursor", &GamePlayBtns::showWeaponCursor)
      .Field("rewardButton", &GamePlayBtns::rewardButton)
      .Field("ratePanel", &GamePlayBtns::ratePanel)
      .Field("rewardedLevel", &GamePlayBtns::rewardedLevel, kIndexRange)
      .Op("Pause", &GamePlayBtns::Pause)
      .Op("Resume", &GamePlayBtns::Resume)
      .Op("Menu", &GamePlayBtns::Menu)
      .Op("Restart", &GamePlayBtns::Restart)
      .Op("NextLevel", &GamePlayBtns::NextLevel)
      .Op("SkipButton", &GamePlayBtns::SkipButton)
      .Op("RateUs", &GamePlayBtns::RateUs)
      .Op("RateLater", &GamePlayBtns::RateLater)
      .Op("WatchAdConfirm", &GamePlayBtns::WatchAdConfirm)
      .Op("ShowRewardedAd", &GamePlayBtns::ShowRewardedAd)
      .Op("NoInternetOk", &GamePlayBtns::NoInternetOk)
      .Op("VideoRewardGiven", &GamePlayBtns::VideoRewardGiven)
      .Op("RewardVideoFailed", &GamePlayBtns::RewardVideoFailed)
      .Op("GiveReward", &GamePlayBtns::GiveReward);

  // Two operations differ only in the case of their first letter. BuildingDemolished calls the
  // method on the chosen component, while buildingDemolished ignores that component and goes
  // through DemolishedBuildings. The value "registered" tells whether DemolishedBuildings
  // currently points at this very component, compared by address. Keep the names case-sensitive,
  // or the two operations collide.
  Reflection::Register<SpawnBuildings>("SpawnBuildings")
      .Field("posToSpawn", &SpawnBuildings::posToSpawn)
      .Field("ObjectToSpawn", &SpawnBuildings::ObjectToSpawn)
      .Field("barToFill", &SpawnBuildings::barToFill)
      .Field("percText", &SpawnBuildings::percText)
      .Field("totallBuildings", &SpawnBuildings::totallBuildings)
      .Field("demolishedBuildings", &SpawnBuildings::demolishedBuildings)
      .Field("spawned", &SpawnBuildings::spawned)
      .Value("registered", [](const SpawnBuildings& s) { return DemolishedBuildings::spawnBuildings == &s; })
      .Op("BuildingDemolished", &SpawnBuildings::BuildingDemolished)
      .Op("buildingDemolished", [](SpawnBuildings&) { DemolishedBuildings::buildingDemolished(); });

  // timeRemaining and timerIsRunning are statics, so every Timer reports the same pair, while the
  // label, the level seconds and the switches belong to one component. "held" has no field behind
  // it; it is worked out by calling Held() at each read.
  Reflection::Register<Timer>("Timer")
      .Static("timeRemaining", &Timer::timeRemaining)
      .Static("timerIsRunning", &Timer::timerIsRunning)
      .Field("timeText", &Timer::timeText)
      .Field("levelFailed", &Timer::levelFailed)
      .Field("levelSeconds", &Timer::levelSeconds)
      .Field("startWithLevel", &Timer::startWithLevel)
      .Field("failLevelAtZero", &Timer::failLevelAtZero)
      .Field("holdWhileShown", &Timer::holdWhileShown)
      .Value("held", [](const Timer& t) { return Json(t.Held()); });

  // Only the shared Instance and its fields are bound here, with no operations: these entries
  // serve to find the panels and labels, and the actions are registered with the components that
  // carry them out.
  Reflection::Register<GamePlayReferences>("GamePlayReferences")
      .Static("Instance", &GamePlayReferences::Instance)
      .Field("miniMap", &GamePlayReferences::miniMap)
      .Field("levelComplete", &GamePlayReferences::levelComplete)
      .Field("lastLevelComplete", &GamePlayReferences::lastLevelComplete)
      .Field("levelFailed", &GamePlayReferences::levelFailed)
      .Field("pausePanel", &GamePlayReferences::pausePanel)
      .Field("watchAd", &GamePlayReferences::watchAd)
      .Field("noInternet", &GamePlayReferences::noInternet)
      .Field("menuLoadScreen", &GamePlayReferences::menuLoadScreen)
      .Field("restartLoadScreen", &GamePlayReferences::restartLoadScreen)
      .Field("NextLevelLoadScreen", &GamePlayReferences::NextLevelLoadScreen)
      .Field("totallRewardText", &GamePlayReferences::totallRewardText)
      .Field("okButton", &GamePlayReferences::okButton);

  // No operations are bound, so only the shared instance, the layer and the counter can be reached
  // by name.
  Reflection::Register<CoinPopups>("CoinPopups")
      .Static("instance", &CoinPopups::instance)
      .Field("layer", &CoinPopups::layer)
      .Field("counter", &CoinPopups::counter);

  // Addcoins and Purchase are not bound, so the balance cannot be changed through this entry. The
  // running count reads duration again on each frame, so a new value alters a count already under
  // way.
  Reflection::Register<ManageCoins>("ManageCoins")
      .Static("instance", &ManageCoins::instance)
      .Field("coinsText", &ManageCoins::coinsText)
      .Field("duration", &ManageCoins::duration)
      .Field("watchAd", &ManageCoins::watchAd)
      .Field("noInternet", &ManageCoins::noInternet)
      .Field("normalButtonSound", &ManageCoins::normalButtonSound)
      .Field("coinAnim", &ManageCoins::coinAnim);

  // The registration is kept in a variable because the loop at the end adds its numbered
  // operations to it; the same goes for lockAttacks.
  auto attackType = Reflection::Register<AttackType>("AttackType");
  attackType.Static("selectedAttackType", &AttackType::selectedAttackType, kIndexOrNoneRange)
      .Field("attackTypes", &AttackType::attackTypes)
      .Field("attackLaunchers", &AttackType::attackLaunchers)
      .Field("selectAttackSound", &AttackType::selectAttackSound);
  // AttackPurchaseClicked takes no index and buys whatever selectedAttack holds, so run one of the
  // numbered AttackSelected operations first. With selectedAttack at -1 it plays the button sound
  // and does nothing more.
  auto lockAttacks = Reflection::Register<LockAttacks>("LockAttacks");
  lockAttacks.Field("lockButtons", &LockAttacks::lockButtons)
      .Field("attackPrice", &LockAttacks::attackPrice)
      .Field("purchasePopUp", &LockAttacks::purchasePopUp)
      .Field("purchaseText", &LockAttacks::purchaseText)
      .Field("congratsPopUp", &LockAttacks::congratsPopUp)
      .Field("notEnoughCoins", &LockAttacks::notEnoughCoins)
      .Field("selectedAttack", &LockAttacks::selectedAttack, kIndexOrNoneRange)
      .Op("AttackPurchaseClicked", &LockAttacks::AttackPurchaseClicked)
      .Op("CancelPurchase", &LockAttacks::CancelPurchase)
      .Op("Ok", &LockAttacks::Ok);
  // The operations here carry no argument, so each index gets its own name: slot 2 yields
  // "SelectAttackType2" and "AttackSelected2". The number of slots is fixed at registration and
  // does not follow the lists of a scene.
  for (int i = 0; i < kBoundAttackSlots; ++i) {
    // The index is captured by value; a reference would dangle once the loop variable is gone.
    attackType.Op("SelectAttackType" + std::to_string(i), [i](AttackType& a) { a.SelectAttackType(i); });
    // A slot beyond the scene's price list can still be run: AttackSelected logs a warning and
    // opens nothing.
    lockAttacks.Op("AttackSelected" + std::to_string(i), [i](LockAttacks& l) { l.AttackSelected(i); });
  }
}

}  // namespace rubble
