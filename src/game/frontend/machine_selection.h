#pragma once
// The machine picker: a row of machines behind doors, the shown one with its information panel
// and price; owned machines (their doors open) can be played, the others bought with coins.
// An owned machine shows "owned" (or "selected", the one last played) where a price would be;
// the buy button of a machine the coins do not cover is unusable. Door swings its two wings
// open.
#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace rubble {

struct Door : ComponentOf<Door> {
  Handle<SceneObject> leftDoor;
  Handle<SceneObject> rightDoor;
  /// Seconds the wings take to open.
  static constexpr float kOpenSeconds = 2.0f;
  void OpenDoor();
};

struct machineSelection : ComponentOf<machineSelection> {
  std::vector<Handle<SceneObject>> machines;
  std::vector<int> machinePrices;
  std::vector<Handle<SceneObject>> infoPanel;
  std::vector<Handle<Door>> doors;
  std::vector<Handle<SceneObject>> horseCollider;
  Handle<Text> machinePrice;
  Handle<SceneObject> loadScreen;
  Handle<SceneObject> selectionCanvas;
  Handle<SceneObject> controller;
  Handle<Button> playBtn;
  Handle<SceneObject> freeImage;
  Handle<SceneObject> locked;
  Handle<SceneObject> buyPanel, congratsPanel, notEnoughCoins, watchAd, noInternet;
  Handle<SoundSource> clickSound, playBtnSound, arrowButton;
  /// The arrows; each is hidden at its end of the row.
  Handle<SceneObject> nextArrow, prevArrow;
  int count = 1;  ///< shown machine, 1-based
  /// Per machine, its name (for the buy question); optional.
  std::vector<std::string> machineNames;
  /// The buy panel's question, filled with the shown machine's name and price when it opens.
  Handle<Text> buyQuestion;
  /// The coin beside the price, hidden while the price box says "owned".
  Handle<SceneObject> priceCoin;
  /// Opens the buy panel; usable only while the coins cover the shown machine's price.
  Handle<Button> buyButton;

  void OnStart() override;
  void OnFrame() override;

  void ShowHorseDetail(int c);
  void next();
  void prev();
  void play();
  void backBtn();
  void BuyRobot();
  void UnlockMachine();
  void manageLock(int c);
  void ShowDropDown(SceneObject* o);
  void showRewardedAd();
  void rewardGiven();
  void rewardFailed();
  /// Opens the purchase question for the shown machine (nothing for an owned one).
  void OpenBuyPanel();
  void ClosePanels();

  int MachineCount() const { return static_cast<int>(machines.size()); }
  bool Owned(int c0) const;
  /// What stands where the shown machine's price would: its price, or "owned"/"selected".
  std::string PriceText(int c0) const;
  /// Whether the coins cover machine c0's price.
  bool Affordable(int c0) const;

 private:
  void Play(const Handle<SoundSource>& s);
  void RefreshBuyButton();
};

}  // namespace rubble
