// The machines file: what a good file gives, what a bad file or entry falls back to, and that
// the tank the city builds is the machine the player chose, with its speed, fire rate and look.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/vehicle_meshes.h"
#include "game/core/player_store.h"
#include "game/vehicles/machine_catalog.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "vehicle_fixture.h"

namespace rubble::test {
namespace {

// Looks for a recorded line of exactly this level whose text contains part, so a test can name
// just the faulty field or value. Lines stay in the log between calls: a test has to clear it
// first, or an older message could satisfy the check.
bool Logged(LogLevel level, const std::string& part) {
  for (const LogLine& l : Log::Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

// The bad-input tests log errors on purpose, so echoing to the console is off while a test runs
// and back on afterwards. Recording goes on, which is what Logged reads.
class MachineCatalogTest : public ::testing::Test {
 protected:
  MachineCatalogTest() { Log::SetConsoleEcho(false); }
  ~MachineCatalogTest() override { Log::SetConsoleEcho(true); }
};

TEST_F(MachineCatalogTest, ShippedFileHasFourDifferentMachinesAndTheFirstIsFree) {
  // Without this, lines left by an earlier test would fail the empty-log check at the end.
  Log::Clear();
  const MachineCatalog c = MachineCatalog::Load(MachineCatalog::DefaultFile());
  ASSERT_GE(c.machines.size(), 4u);
  EXPECT_EQ(c.machines[0].price, 0);
  // A set drops duplicates, so its size counts distinct looks; further machines may share a look
  // without failing the test.
  std::set<std::string> looks;
  for (const MachineSpec& m : c.machines) looks.insert(m.look);
  EXPECT_GE(looks.size(), 4u);
  EXPECT_TRUE(Log::Lines().empty()) << "a clean file logs nothing";
}

TEST_F(MachineCatalogTest, GoodEntryIsReadWhole) {
  const MachineCatalog c = MachineCatalog::Parse(
      R"({"machines":[{"name":"Mole","price":0,"look":"armoured_car","speed":9.5,"fireRate":0.25}]})", "test");
  ASSERT_EQ(c.machines.size(), 1u);
  EXPECT_EQ(c.machines[0].name, "Mole");
  EXPECT_EQ(c.machines[0].model, MachineLook::ArmouredCar);
  EXPECT_FLOAT_EQ(c.machines[0].speed, 9.5f);
  EXPECT_FLOAT_EQ(c.machines[0].fireRate, 0.25f);
}

TEST_F(MachineCatalogTest, BadFilesGiveOneDefaultMachineAndAnError) {
  // Each text fails at a different depth: no JSON, a root that is not an object, a wrong key, a
  // list of the wrong type, an empty list, and a list whose one entry is incomplete. The last
  // shows that a list emptied by rejected entries falls back just as an empty one does.
  const char* files[] = {"", "not json", "[]", R"({"machine":[]})", R"({"machines":{}})", R"({"machines":[]})",
                         R"({"machines":[{"name":"x"}]})"};
  for (const char* text : files) {
    Log::Clear();
    const MachineCatalog c = MachineCatalog::Parse(text, "bad.json");
    ASSERT_EQ(c.machines.size(), 1u) << text;
    EXPECT_GT(c.machines[0].speed, 0) << text;
    EXPECT_TRUE(Logged(LogLevel::Error, "bad.json")) << text;
  }
  // The paths assume a Unix-like system. /dev/null can be opened and reads as empty, so the
  // expected message shows it is refused for its file type and not for its content.
  for (const auto& [file, what] : {std::pair{"/no/such/machines.json", "/no/such/machines.json: does not exist"},
                                   std::pair{"/tmp", "/tmp: is a directory, not a file"},
                                   std::pair{"/dev/null", "/dev/null: is not a regular file"}}) {
    Log::Clear();
    EXPECT_EQ(MachineCatalog::Load(file).machines.size(), 1u) << file;
    EXPECT_TRUE(Logged(LogLevel::Error, what)) << file;
  }
}

TEST_F(MachineCatalogTest, BadEntriesAreLeftOutWithAWarning) {
  // Each entry has one fault and is otherwise valid, so the warning has to come from that fault.
  // The price 4294967296 is 2^32, which would turn into a valid 0 if it were cut to 32 bits.
  const struct {
    const char* entry;
    const char* fault;
  } cases[] = {
      {R"({"price":0,"look":"light_tank","speed":1,"fireRate":1})", "name"},
      {R"({"name":"a","price":-5,"look":"light_tank","speed":1,"fireRate":1})", "price"},
      {R"({"name":"a","price":1.5,"look":"light_tank","speed":1,"fireRate":1})", "price"},
      {R"({"name":"a","price":0,"look":"hovercraft","speed":1,"fireRate":1})", "hovercraft"},
      {R"({"name":"a","price":0,"look":"light_tank","speed":0,"fireRate":1})", "speed"},
      {R"({"name":"a","price":0,"look":"light_tank","speed":1,"fireRate":-1})", "fireRate"},
      {R"({"name":"a","price":0,"look":"light_tank","speed":"fast","fireRate":1})", "speed"},
      // Speed and fire rate had no upper bound.
      {R"({"name":"a","price":0,"look":"light_tank","speed":1e30,"fireRate":1})",
       "machine 2: \"speed\" must be a number from 0.1 to 200, not 1e+30"},
      {R"({"name":"a","price":0,"look":"light_tank","speed":1,"fireRate":3600})",
       "machine 2: \"fireRate\" must be a number from 0.05 to 60, not 3600"},
      {R"({"name":"a","price":4294967296,"look":"light_tank","speed":1,"fireRate":1})", "\"price\" must be a whole number"},
      {R"(7)", "machine 2 must be an object, not number"},
  };
  for (const auto& c : cases) {
    Log::Clear();
    // A good machine goes first for two reasons: the faulty one becomes number 2, as messages
    // count from one, and the list is not left empty, which would bring in the default machine.
    const std::string text = std::string(R"({"machines":[{"name":"Good","price":0,"look":"heavy_tank","speed":5,"fireRate":1},)") +
                             c.entry + "]}";
    const MachineCatalog catalog = MachineCatalog::Parse(text, "m.json");
    ASSERT_EQ(catalog.machines.size(), 1u) << c.entry;
    // The name proves that the good entry survived; a default machine would also give a count of
    // one.
    EXPECT_EQ(catalog.machines[0].name, "Good");
    EXPECT_TRUE(Logged(LogLevel::Warning, "machine 2")) << c.entry;
    EXPECT_TRUE(Logged(LogLevel::Warning, c.fault)) << c.entry;
  }
}

TEST_F(MachineCatalogTest, ChoiceOutsideTheListDrivesMachineOne) {
  const MachineCatalog c = MachineCatalog::Load(MachineCatalog::DefaultFile());
  // Player numbers start at one, so 0 and -3 lie below the list and 99 above it. Comparing
  // addresses shows that ForPlayer returns a reference into the catalogue, which therefore has to
  // outlive the result.
  for (int player : {0, -3, 99}) {
    Log::Clear();
    EXPECT_EQ(&c.ForPlayer(player), &c.machines[0]) << player;
    EXPECT_TRUE(Logged(LogLevel::Warning, "no machine")) << player;
  }
  EXPECT_EQ(&c.ForPlayer(2), &c.machines[1]);
}

TEST(MachineModelsTest, FourMachinesLookDifferent) {
  std::set<std::pair<int, int>> shapes;  // vertex count and rounded hull length
  for (auto model : {content::MachineModel::LightTank, content::MachineModel::HeavyTank, content::MachineModel::RocketTruck,
                     content::MachineModel::ArmouredCar}) {
    const MeshData hull = content::MachineHullMesh(model);
    const MeshData turret = content::MachineTurretMesh(model);
    ASSERT_FALSE(hull.positions.empty());
    ASSERT_FALSE(turret.positions.empty());
    EXPECT_EQ(hull.submeshes.size(), 3u);
    // Two machines count as alike only when both numbers match. The cast drops the fraction, so a
    // hull 4.27 long gives 42, and lengths that differ by less than a tenth may fall together.
    shapes.insert({static_cast<int>(hull.positions.size() + turret.positions.size()),
                   static_cast<int>(content::MachineFrameOf(model).hullSize.z * 10)});
  }
  EXPECT_EQ(shapes.size(), 4u);
  EXPECT_FALSE(content::SoldierBodyMesh().positions.empty());
}

class ChosenMachine : public VehicleTest {};

TEST_F(ChosenMachine, TankIsTheMachineThePlayerChose) {
  const MachineCatalog catalog = MachineCatalog::Load(MachineCatalog::DefaultFile());
  // Has to come before Build, since the tank is made for the stored player. Player 3 is index 2 in
  // the catalogue.
  PlayerStore::SetPlayer(3);
  Build();
  Choose(TankandRPG::kTank);
  const MachineSpec& m = catalog.machines[2];
  EXPECT_FLOAT_EQ(Body(TankandRPG::kTank).GetComponent<VehicleDrive>()->maxSpeed, m.speed);
  EXPECT_FLOAT_EQ(Copy(TankandRPG::kTank)->GetComponentInChildren<ShellLauncher>()->fireRate, m.fireRate);
  const auto hull = Body(TankandRPG::kTank).FindChild("Hull")->GetComponent<MeshFilter>()->SharedMesh();
  ASSERT_NE(hull, nullptr);
  // Holds no value until MachineLookFromName fills it, so the ASSERT must end the test on an
  // unknown name before look is used as an index.
  MachineLook look;
  ASSERT_TRUE(MachineLookFromName(m.look, look));
  // Indexed by the integer value of MachineLook, so the order here must follow that enum. A new
  // look needs an entry too, or the lookup runs past the end.
  const content::MachineModel models[] = {content::MachineModel::LightTank, content::MachineModel::HeavyTank,
                                          content::MachineModel::RocketTruck, content::MachineModel::ArmouredCar};
  EXPECT_EQ(hull->VertexCount(), content::MachineHullMesh(models[static_cast<int>(look)]).positions.size()) << m.look;
}

}  // namespace
}  // namespace rubble::test
