// The machine picker: buying with too few and enough coins, doors of owned machines, the row's
// ends, an owned machine not charged again, play storing the machine, and the data file.
#include "frontend_fixture.h"


#include "game/core/player_store.h"
#include "game/frontend/machine_selection.h"
#include "game/vehicles/machine_catalog.h"
#include "game/scenes/city/city_data.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Opens the garage scene directly, with no boot scene before it, and drives the picker through its
// buttons or its own methods. Coins, mode and ownership go through the player store, which exists
// before Open, so a test can set them first.
class GarageTest : public FrontEndTest {
 protected:
  machineSelection& Open() {
    Install();
    engine.Scenes().Load("Garage");
    engine.RunFrames(2, kDt);
    return *engine.FindFirst<machineSelection>();
  }
  // Machines count from 1 here. The right wing's turn about y stands for the door: near 0 is shut,
  // near 85 is open.
  float DoorAngle(int machine) {
    return engine.FindByPath("Garage/Door" + std::to_string(machine) + "/RightWing")->GetTransform().LocalEulerAngles().y;
  }
};

TEST_F(GarageTest, BuyingNeedsTheCoinsAndOpensTheDoor) {
  PlayerStore::SetCoins(1000);
  machineSelection& m = Open();
  engine.RunSeconds(2.5, kDt);
  EXPECT_NEAR(DoorAngle(1), 85, 0.5) << "machine 1 is owned: its door stands open";
  EXPECT_NEAR(DoorAngle(2), 0, 0.5);
  Press("Canvas/Selection/NextButton");
  EXPECT_EQ(m.count, 2);
  EXPECT_FALSE(m.playBtn->Interactable());
  EXPECT_TRUE(Shown("Canvas/Selection/Locked"));
  EXPECT_FALSE(m.buyButton->Interactable()) << "1000 coins do not cover it: the buy button is unusable and looks it";
  // Sent without Press, whose Do would fail the test if the request were refused. What matters is
  // that no question opens.
  Automation::Handle({{"cmd", "call"}, {"path", "Canvas/Selection/Locked/BuyButton"}, {"component", "Button"}, {"op", "Press"}});
  EXPECT_FALSE(Shown("Canvas/BuyPanel"));

  // Enough coins when the question opens, too few when it is answered (spent meanwhile).
  PlayerStore::SetCoins(5000);
  // One frame lets the picker see the new coins and make the buy button usable again.
  Advance(kDt);
  Press("Canvas/Selection/Locked/BuyButton");
  ASSERT_TRUE(Shown("Canvas/BuyPanel"));
  // The price is checked again at the answer: it is above 1000, so charging now would push the
  // coins below zero.
  PlayerStore::SetCoins(1000);
  Press("Canvas/BuyPanel/Card/YesButton");
  EXPECT_TRUE(Shown("Canvas/NotEnoughCoins"));
  EXPECT_EQ(PlayerStore::GetCoins(), 1000);
  EXPECT_EQ(PlayerStore::GetPlayer(1), 0);
  Press("Canvas/NotEnoughCoins/Card/OkButton");

  PlayerStore::SetCoins(5000);
  Advance(kDt);
  Press("Canvas/Selection/Locked/BuyButton");
  Press("Canvas/BuyPanel/Card/YesButton");
  EXPECT_TRUE(Shown("Canvas/CongratsPanel"));
  EXPECT_EQ(PlayerStore::GetCoins(), 5000 - m.machinePrices[1]);
  // Two numberings meet here: GetPlayer(1) and machinePrices[1] count from 0 and mean machine 2,
  // while GetPlayer() without an index gives the selected machine counted from 1, hence 2.
  EXPECT_EQ(PlayerStore::GetPlayer(1), 1);
  EXPECT_EQ(PlayerStore::GetPlayer(), 2);
  EXPECT_TRUE(m.playBtn->Interactable());
  EXPECT_FALSE(Shown("Canvas/Selection/Locked"));
  EXPECT_FALSE(engine.FindByPath("Garage/Barrier2")->ActiveSelf());
  engine.RunSeconds(2.5, kDt);
  EXPECT_NEAR(DoorAngle(2), 85, 0.5);

  const int coins = PlayerStore::GetCoins();
  // Called directly because the Locked panel with its buy button is hidden after the purchase.
  m.BuyRobot();  // bought already: a script or a second binding must not charge again
  EXPECT_EQ(PlayerStore::GetCoins(), coins);
}

TEST_F(GarageTest, TheRowEndsHold) {
  machineSelection& m = Open();
  EXPECT_FALSE(Shown("Canvas/Selection/PrevButton"));
  m.prev();
  EXPECT_EQ(m.count, 1);
  // Ten steps from machine 1 reach at most machine 11, so a longer list would need more steps
  // here.
  for (int i = 0; i < 10; ++i) m.next();
  EXPECT_EQ(m.count, m.MachineCount());
  EXPECT_FALSE(Shown("Canvas/Selection/NextButton"));
  // Numbers outside the row are clamped to its ends: 99 shows the last machine and -3 the first.
  m.ShowHorseDetail(99);
  EXPECT_EQ(m.count, m.MachineCount());
  m.ShowHorseDetail(-3);
  EXPECT_EQ(m.count, 1);
  EXPECT_TRUE(Shown("Canvas/Selection/Free"));
  int shown = 0;
  for (const auto& machine : m.machines) shown += machine->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "only the machine on show is active";
}

TEST_F(GarageTest, PlayStoresTheMachineAndEntersTheStoredCity) {
  PlayerStore::SetMode(2);
  Open();
  Press("Canvas/Selection/PlayButton");
  // The choice is stored at the press, before the loading screen has run.
  EXPECT_EQ(PlayerStore::GetPlayer(), 1);
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "RobotEnv");
}

TEST_F(GarageTest, BackLeavesForTheMenu) {
  Open();
  Press("Canvas/Selection/BackButton");
  // The picker hides at once, while the menu arrives only after the loading screen.
  EXPECT_FALSE(Shown("Canvas/Selection"));
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(GarageTest, ThePickerOffersEveryMachineOfTheListAtItsPrice) {
  const MachineCatalog catalog = MachineCatalog::Load(MachineCatalog::DefaultFile());
  ASSERT_GE(catalog.machines.size(), 4u);
  machineSelection& m = Open();
  // The list is read here independently of the scene. Equal counts are asserted first because the
  // loop indexes the picker's prices by the list's positions.
  ASSERT_EQ(m.MachineCount(), static_cast<int>(catalog.machines.size()));
  for (std::size_t i = 0; i < catalog.machines.size(); ++i) {
    EXPECT_EQ(m.machinePrices[i], catalog.machines[i].price) << catalog.machines[i].name;
    EXPECT_NE(engine.FindByPath("Canvas/Selection/Info" + catalog.machines[i].name), nullptr);
  }
  EXPECT_EQ(m.machinePrices[0], 0) << "machine 1 is free";
}

}  // namespace
}  // namespace rubble
