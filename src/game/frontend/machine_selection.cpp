/*
 * Drives the machine picker from one shown position, count, which is 1-based while the lists and
 * the ownership flags are 0-based. ShowHorseDetail moves that position and redraws everything that
 * depends on it; the arrows, start-up and the buy steps work on the same count. Ownership is read
 * from PlayerStore at each use, so a purchase has to store its flag before the lock and price are
 * drawn again. Playing stores the selection and then activates the loading screen with the city of
 * the stored mode.
 */
#include "game/frontend/machine_selection.h"

#include <algorithm>
#include <string>

#include "game/core/game_text.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/mode_selection.h"
#include "game/services/mob_ads_network.h"
#include "platform/input/device.h"
#include "platform/ui/tween.h"

namespace rubble {
namespace {

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

// Looks up a 0-based entry and returns null outside the list, so the per-machine lists may be
// shorter than the row of machines. The pointer goes into the vector and holds only until that
// vector changes.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The wings turn in opposite directions about the y axis, 85 degrees each, in their local space; a
// door with one wing missing still opens the other.
void Door::OpenDoor() {
  if (SceneObject* l = leftDoor.Get()) Tweens::RotateLocalTo(*l, {0, -85, 0}, kOpenSeconds);
  if (SceneObject* r = rightDoor.Get()) Tweens::RotateLocalTo(*r, {0, 85, 0}, kOpenSeconds);
}

// Index 0 counts as owned without a stored flag. GetPlayer with an index reads that machine's
// flag, whereas GetPlayer without one gives the selected machine, 1-based.
bool machineSelection::Owned(int c0) const { return c0 == 0 || PlayerStore::GetPlayer(c0) == 1; }

void machineSelection::Play(const Handle<SoundSource>& s) {
  if (SoundSource* src = s.Get()) src->Play();
}

void machineSelection::OnStart() {
  for (int n = 0; n < static_cast<int>(doors.size()); ++n) {
    if (!Owned(n)) continue;
    if (Door* d = doors[static_cast<std::size_t>(n)].Get()) d->OpenDoor();
    if (const auto* h = At(horseCollider, n)) SetShown(*h, false);
  }
  // The stored sound value sits one above the volume: 2 gives 1.0, 1 gives 0.
  const float volume = PlayerStore::GetSound() - 1.0f;
  if (SoundSource* s = playBtnSound.Get()) s->volume = volume;
  if (SoundSource* s = arrowButton.Get()) s->volume = volume;
  ShowHorseDetail(count);
}

// Takes a 1-based number and stores the clamped result in count: with five machines, 9 shows the
// fifth and 0 the first. An empty row leaves early because clamp needs an upper bound of at least
// 1.
void machineSelection::ShowHorseDetail(int c) {
  // The row's ends hold: arrows, scripts and stored values never show a machine past them.
  if (machines.empty()) return;
  c = std::clamp(c, 1, MachineCount());
  count = c;
  // Everything is hidden first, since a call may jump from any machine to any other and the scene
  // may start with several active.
  for (const auto& m : machines) SetShown(m, false);
  for (const auto& p : infoPanel) SetShown(p, false);
  if (const auto* p = At(infoPanel, c - 1)) SetShown(*p, true);
  if (const auto* m = At(machines, c - 1)) SetShown(*m, true);
  manageLock(c - 1);
  if (Text* t = machinePrice.Get()) t->text = PriceText(c - 1);
  SetShown(priceCoin, !Owned(c - 1));
  RefreshBuyButton();
  SetShown(freeImage, c == 1);
  SetShown(prevArrow, c > 1);
  SetShown(nextArrow, c < MachineCount());
}

// The index is 0-based but the stored selection is 1-based, so index 2 reads "selected" when the
// store holds 3. A machine without a listed price gets an empty text.
std::string machineSelection::PriceText(int c0) const {
  if (Owned(c0)) return GameText::Get(PlayerStore::GetPlayer() == c0 + 1 ? "garage.selected" : "garage.owned");
  const int* price = At(machinePrices, c0);
  return price ? std::to_string(*price) : std::string();
}

// A machine without a price counts as not affordable, which keeps its buy button unusable.
bool machineSelection::Affordable(int c0) const {
  const int* price = At(machinePrices, c0);
  return price && PlayerStore::GetCoins() >= *price;
}

// The balance changes under the picker (a purchase, a video's coins): the button follows it.
void machineSelection::OnFrame() { RefreshBuyButton(); }

// Runs each frame, so the button is touched only when its state really changes.
void machineSelection::RefreshBuyButton() {
  if (Button* b = buyButton.Get()) {
    const bool usable = !Owned(count - 1) && Affordable(count - 1);
    if (b->Interactable() != usable) b->SetInteractable(usable);
  }
}

void machineSelection::next() {
  Play(clickSound);
  if (count >= MachineCount()) return;
  if (const auto* p = At(infoPanel, count - 1)) SetShown(*p, false);
  ShowHorseDetail(count + 1);
}

void machineSelection::prev() {
  Play(arrowButton);
  if (count <= 1) return;
  if (const auto* p = At(infoPanel, count - 1)) SetShown(*p, false);
  ShowHorseDetail(count - 1);
}

// Expects the 0-based index, unlike ShowHorseDetail.
void machineSelection::manageLock(int c) {
  const bool owned = Owned(c);
  if (Button* b = playBtn.Get()) b->SetInteractable(owned);
  SetShown(locked, !owned);
}

void machineSelection::play() {
  if (!Owned(count - 1)) return;
  PlayerStore::SetPlayer(count);
  if (Text* t = machinePrice.Get()) t->text = PriceText(count - 1);
  Play(playBtnSound);
  if (SceneObject* s = loadScreen.Get()) {
    // The target scene must be set before the object is activated, because LoadingScreen reads it
    // when it starts. If the stored mode has no scene name, the screen keeps the target it already
    // had.
    if (LoadingScreen* l = s->GetComponent<LoadingScreen>())
      if (const char* city = ModeSelection::SceneOf(PlayerStore::GetMode())) l->sceneToLoad = city;
    s->SetActive(true);
  }
}

void machineSelection::backBtn() {
  Play(clickSound);
  if (const auto* m = At(machines, count - 1)) SetShown(*m, false);
  SetShown(selectionCanvas, false);
  SetShown(controller, true);
}

// An owned machine gets the click but no question. A missing name is filled in as empty text and a
// missing price as 0.
void machineSelection::OpenBuyPanel() {
  Play(clickSound);
  if (Owned(count - 1)) return;
  if (Text* q = buyQuestion.Get()) {
    const std::string* name = At(machineNames, count - 1);
    const int* price = At(machinePrices, count - 1);
    q->text = GameText::Format("garage.buyQuestion",
                               {{"machine", name ? *name : std::string()}, {"price", price ? std::to_string(*price) : "0"}});
  }
  SetShown(buyPanel, true);
}

void machineSelection::ClosePanels() {
  Play(clickSound);
  for (const auto* p : {&buyPanel, &congratsPanel, &notEnoughCoins, &watchAd, &noInternet}) SetShown(*p, false);
}

void machineSelection::BuyRobot() {
  Play(clickSound);
  // An owned machine is never charged again.
  if (Owned(count - 1)) {
    SetShown(buyPanel, false);
    return;
  }
  const int* price = At(machinePrices, count - 1);
  ManageCoins* coins = ManageCoins::instance.Get();
  // The checks run left to right, so Purchase is reached only with a known price and a coin
  // manager. Any failure ends in the same panel, unlocks nothing and leaves the buy question open.
  if (!price || !coins || !coins->Purchase(*price)) {
    SetShown(notEnoughCoins, true);
    return;
  }
  UnlockMachine();
  SetShown(buyPanel, false);
  SetShown(congratsPanel, true);
  // The door and its collider change only when the list holds more than one door.
  if (doors.size() > 1) {
    if (const auto* d = At(doors, count - 1))
      if (Door* door = d->Get()) door->OpenDoor();
    if (const auto* h = At(horseCollider, count - 1)) SetShown(*h, false);
  }
}

// Buying also selects: with count 3, the selection becomes 3 and the flag at index 2 becomes 1.
// The flag comes before manageLock and PriceText, which both read it; the buy button follows at
// the next OnFrame.
void machineSelection::UnlockMachine() {
  PlayerStore::SetPlayer(count);
  PlayerStore::SetPlayer(count - 1, 1);
  manageLock(count - 1);
  if (Text* t = machinePrice.Get()) t->text = PriceText(count - 1);
  SetShown(priceCoin, false);
}

void machineSelection::ShowDropDown(SceneObject* o) {
  if (o) o->SetActive(!o->ActiveSelf());
}

// Without an ad network the failure path is called directly, so the player gets an answer either
// way.
void machineSelection::showRewardedAd() {
  Play(clickSound);
  if (!Device::IsReachable()) {
    SetShown(noInternet, true);
    return;
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowRewardedAd(MobAdsNetwork::Callback(*this, &machineSelection::rewardGiven),
                        MobAdsNetwork::Callback(*this, &machineSelection::rewardFailed));
  } else {
    rewardFailed();
  }
}

void machineSelection::rewardGiven() {}

// The no-internet panel also stands for a video that failed while online.
void machineSelection::rewardFailed() { SetShown(noInternet, true); }

}  // namespace rubble
