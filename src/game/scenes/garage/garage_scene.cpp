/*
 * Builds the garage in code: a row of bays, one for each machine in the catalogue, and the screen
 * for browsing, buying and starting with them. BuildGarage lays out the world and then the
 * interface, collecting handles on the way, and finally gives them to one machineSelection on the
 * "Picker" object. The buttons call that component by name, and GarageCamera follows its count
 * along the row. The lists handed over run in catalogue order, so one index means the same machine
 * in all of them.
 */
#include "game/scenes/garage/garage_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/toon_assets.h"
#include "content/vehicle_meshes.h"
#include "game/vehicles/machine_catalog.h"
#include "game/core/game_text.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/machine_selection.h"
#include "game/frontend/game_pictures.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/city/city_data.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;
// Buttons are bound by this component name and an operation name, both strings, so the compiler
// does not notice when one of them no longer matches the picker.
constexpr const char* kPicker = "machineSelection";
// Machines, pillars, doors, barriers and the camera's target are all placed by this one distance,
// which keeps the bays lined up and the camera centred on them.
constexpr float kBaySpacing = 14.0f;

// Eases the camera to the bay of the machine on show.
struct GarageCamera : ComponentOf<GarageCamera> {
  // Set by BuildGarage once the picker exists; the camera stays where it is while this is empty.
  Handle<machineSelection> picker;
  float followRate = 4.0f;  ///< per second
  void OnFrame() override {
    const machineSelection* p = picker.Get();
    if (!p) return;
    Vec3 pos = GetTransform().Position();
    // The picker counts from 1 and the bays from x = 0: count 1 looks at x 0, count 3 at x 28.
    const float target = static_cast<float>(p->count - 1) * kBaySpacing;
    // Covers a share of the remaining distance each frame, about 7% at 60 frames a second, so the
    // move slows as it arrives. The cap at 1 keeps a frame longer than 0.25 s from overshooting
    // the bay.
    pos.x += (target - pos.x) * std::min(1.0f, followRate * Time::UnscaledDelta());
    GetTransform().SetPosition(pos);
  }
};

// Position is the box's centre and scale its full size, both relative to the parent, so a box that
// rests on the ground needs half its height as y.
SceneObject& Box(SceneObject& parent, const char* name, Vec3 position, Vec3 scale, const std::shared_ptr<Material>& m) {
  SceneObject& o = CreatePrimitiveObject(PrimitiveType::Cube, &parent);
  o.SetName(name);
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  o.GetComponent<MeshRenderer>()->SetSharedMaterials({m});
  return o;
}

// One wing of a bay's door, hinged at its outer edge (side +1 for a wing opening from the
// left, -1 from the right): a frame round a wide window, so a machine not yet bought is seen
// through the closed door.
void DoorWing(SceneObject& wing, float side, const std::shared_ptr<Material>& m) {
  constexpr float kWidth = 6.2f, kHeight = 7.0f, kDepth = 0.3f;
  constexpr float kSill = 1.0f, kLintel = 5.6f, kStile = 0.5f;
  // The wing's own origin is the hinge and all its parts lie to one side of it, so turning the
  // wing object swings the door about its outer edge.
  const float middle = side * kWidth * 0.5f;
  Box(wing, "Bottom", {middle, kSill * 0.5f, 0}, {kWidth, kSill, kDepth}, m);
  // Fills the height from the lintel to the top: 5.6 to 7, so 1.4 high around 6.3.
  Box(wing, "Top", {middle, (kLintel + kHeight) * 0.5f, 0}, {kWidth, kHeight - kLintel, kDepth}, m);
  const float windowHeight = kLintel - kSill, windowMiddle = (kSill + kLintel) * 0.5f;
  // The stiles span only the window, 4.6 high around 3.3, so they meet the bottom and top boxes
  // without overlapping them.
  Box(wing, "HingeStile", {side * kStile * 0.5f, windowMiddle, 0}, {kStile, windowHeight, kDepth}, m);
  Box(wing, "MeetingStile", {side * (kWidth - kStile * 0.5f), windowMiddle, 0}, {kStile, windowHeight, kDepth}, m);
  Box(wing, "Bar", {middle, windowMiddle, 0}, {kWidth, 0.15f, 0.15f}, m);
}

// The machine's own procedural model (the one the tank mode drives), turret on its hull.
SceneObject& BuildMachine(Engine& engine, const MachineSpec& d, int index, SceneObject& parent) {
  // Names count from 1 and positions from 0: index 0 is "Machine1" at x 0.
  SceneObject& root = engine.CreateObject("Machine" + std::to_string(index + 1), &parent);
  root.GetTransform().SetLocalPosition({static_cast<float>(index) * kBaySpacing, 0, 0});
  root.GetTransform().SetLocalEulerAngles({0, 200, 0});  // nose toward the camera, a little turned
  const content::MachineModel model = ModelOf(d.model);
  // Hull and turret share this list, so the order of paint, metal and accent has to suit both
  // meshes.
  const std::vector<std::shared_ptr<Material>> paint = {
      content::MakeLit("Garage_" + d.name + "_paint", content::MachinePaint(model)),
      content::MakeLit("Garage_" + d.name + "_metal", {0.16f, 0.17f, 0.19f, 1}),
      content::MakeGlow("Garage_" + d.name + "_accent", content::MachineAccent(model), 0.4f)};
  SceneObject& hull = engine.CreateObject("Hull", &root);
  hull.AddComponent<MeshFilter>(Mesh::Create(content::MachineHullMesh(model)));
  hull.AddComponent<MeshRenderer>().SetSharedMaterials(paint);
  SceneObject& turret = engine.CreateObject("Turret", &root);
  // The turret hangs on the root beside the hull, not under it, and its origin is the model's
  // pivot, so it can turn without the hull.
  turret.GetTransform().SetLocalPosition(content::MachineFrameOf(model).turretPivot);
  turret.AddComponent<MeshFilter>(Mesh::Create(content::MachineTurretMesh(model)));
  turret.AddComponent<MeshRenderer>().SetSharedMaterials(paint);
  return root;
}

}  // namespace

void BuildGarage(Engine& engine) {
  Kit kit(engine);
  // The order of this list is the order of the bays and of the lists given to the picker.
  const std::vector<MachineSpec> data = MachineCatalog::Load(MachineCatalog::DefaultFile()).machines;
  const ProceduralSounds& clips = ProceduralSounds::Shared();

  RenderSettings& rs = RenderSettings::Current();
  rs.ambientLight = {0.5f, 0.5f, 0.55f, 1};
  SceneObject& sunObject = engine.CreateObject("Sun");
  sunObject.GetTransform().SetEulerAngles({50, 150, 0});
  Light& sun = sunObject.AddComponent<Light>();
  sun.intensity = 0.9f;
  rs.sun = sun;

  SceneObject& world = engine.CreateObject("Garage");
  const auto floor = content::MakeLit("GarageFloor", Color{0.32f, 0.33f, 0.36f, 1});
  const auto wall = content::MakeLit("GarageWall", Color{0.55f, 0.52f, 0.48f, 1});
  const auto doorColor = content::MakeLit("GarageDoor", Color{0.7f, 0.45f, 0.15f, 1});
  const auto barrier = content::MakeLit("GarageBarrier", Color{0.85f, 0.15f, 0.12f, 1});
  const float rowLength = static_cast<float>(data.size()) * kBaySpacing;
  // Bay centres begin at x 0, so the middle of the row is half a bay short of half its length.
  // With three machines the row is 42 long, the floor is centred at 14 and reaches from -17 to 45.
  // Its top lies at y 0, where the machines stand.
  Box(world, "Floor", {rowLength * 0.5f - kBaySpacing * 0.5f, -0.05f, 0}, {rowLength + 20, 0.1f, 30}, floor);
  Box(world, "BackWall", {rowLength * 0.5f - kBaySpacing * 0.5f, 5, 7}, {rowLength + 20, 10, 0.5f}, wall);

  // Parallel lists: each pass of the loop adds one entry to every one of them, and skipping a
  // machine in just one would shift prices, doors or barriers onto the wrong bay.
  std::vector<Handle<SceneObject>> machines, barriers;
  std::vector<Handle<Door>> doors;
  std::vector<int> prices;
  for (int i = 0; i < static_cast<int>(data.size()); ++i) {
    const MachineSpec& d = data[static_cast<std::size_t>(i)];
    SceneObject& m = BuildMachine(engine, d, i, world);
    machines.emplace_back(m);
    prices.push_back(d.price);
    const float x = static_cast<float>(i) * kBaySpacing;
    // The pillar stands on the border with the bay before, at x 7 for the second machine.
    Box(world, ("Pillar" + std::to_string(i + 1)).c_str(), {x - kBaySpacing * 0.5f, 4, -4.5f}, {0.8f, 8, 0.8f}, wall);
    // Two wings hinged at the bay's sides, closed across its front.
    SceneObject& door = engine.CreateObject("Door" + std::to_string(i + 1), &world);
    // The door object sits at the middle of the bay's front, so the wings below are placed from
    // the bay's centre.
    door.GetTransform().SetLocalPosition({x, 0, -4.5f});
    SceneObject& left = engine.CreateObject("LeftWing", &door);
    // The 0.4 is half the pillar's width, which puts the hinge at the pillar's face. From -6.6 a
    // wing 6.2 wide ends 0.4 short of the middle, and the right wing mirrors it.
    left.GetTransform().SetLocalPosition({-kBaySpacing * 0.5f + 0.4f, 0, 0});
    DoorWing(left, 1, doorColor);
    SceneObject& right = engine.CreateObject("RightWing", &door);
    right.GetTransform().SetLocalPosition({kBaySpacing * 0.5f - 0.4f, 0, 0});
    DoorWing(right, -1, doorColor);
    doors.emplace_back(door.AddConfigured<Door>([&](Door& dr) {
      dr.leftDoor = left;
      dr.rightDoor = right;
    }));
    // The barrier lies in front of the closed door, on the camera's side, and leaves 1 unit free
    // at each end of the bay.
    SceneObject& bar = Box(world, ("Barrier" + std::to_string(i + 1)).c_str(), {x, 1.2f, -6}, {kBaySpacing - 2, 0.4f, 0.4f}, barrier);
    barriers.emplace_back(bar);
  }

  SceneObject& rig = engine.CreateObject("CameraRig");
  // The camera keeps its height, distance and tilt as a local offset, while GarageCamera on the
  // rig slides the parent along x.
  SceneObject& cameraObject = engine.CreateObject("MainCamera", &rig);
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalPosition({0, 9, -32});
  cameraObject.GetTransform().SetLocalEulerAngles({12, 0, 0});
  cameraObject.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = 50;
    c.backgroundColor = {0.16f, 0.17f, 0.2f, 1};
  });

  // ---- screen ----
  SceneObject& session = engine.CreateObject("Picker");
  SceneObject& sounds = engine.CreateObject("Sounds", &session);
  // Gives each sound an object and a source of its own, so click and arrow stay separate sources
  // although they use the same clip.
  auto source = [&](const char* name, const SoundClipRef& clip) -> SoundSource& {
    SceneObject& o = engine.CreateObject(name, &sounds);
    SoundSource& s = o.AddComponent<SoundSource>();
    s.clip = clip;
    return s;
  };
  SoundSource& click = source("Click", clips.click);
  SoundSource& playSound = source("Play", clips.collect);
  SoundSource& arrow = source("Arrow", clips.click);

  SceneObject& canvas = kit.Canvas("Canvas", 0);
  SceneObject& selection = kit.Stretched("Selection", canvas);
  kit.Heading(kit.Element("Title", selection, {0.5f, 0}, {1200, 100}, {0, 110}), GameText::Get("garage.title"), 80);

  SceneObject& coinBox = kit.Element("Coins", canvas, {1, 0}, {380, 90}, {-40, 30});
  // Plain decoration, here and in the boxes below, gives up its taps so that it cannot block a
  // button.
  kit.Fill(coinBox, Color{0, 0, 0, 0.45f}).raycastTarget = false;
  Image& coinIcon = kit.Fill(kit.Element("CoinIcon", coinBox, {0, 0.5f}, {64, 64}, {14, 0}), ui_kit::kGold);
  game_pictures::Show(coinIcon, game_pictures::Coin());
  coinIcon.raycastTarget = false;
  // Shows the stored coins from the first frame; the same text is handed to ManageCoins further
  // down.
  Text& coinsText = kit.Label(kit.Element("CoinsText", coinBox, {1, 0.5f}, {280, 80}, {-16, 0}),
                              std::to_string(PlayerStore::GetCoins()), 52, TextAlign::MiddleRight);

  std::vector<Handle<SceneObject>> panels;
  // One card for each machine, in catalogue order, because the picker receives them as a list
  // beside the machines.
  for (const MachineSpec& d : data) {
    SceneObject& p = kit.Element("Info" + d.name, selection, {0, 0}, {520, 300}, {40, 150});
    kit.Fill(p, Color{0, 0, 0, 0.5f}).raycastTarget = false;
    kit.Label(kit.Element("Name", p, {0.5f, 0}, {480, 90}, {0, 20}), d.name, 64).color = ui_kit::kGold;
    char speed[64], rate[64];
    // One decimal is shown, so 7.46 reads "7.5"; snprintf cuts a longer result to the buffer
    // instead of writing past it.
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(d.speed));
    std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(d.fireRate));
    kit.Label(kit.Element("Speed", p, {0, 0}, {460, 60}, {30, 130}), GameText::Format("garage.speed", {{"value", speed}}), 40,
              TextAlign::MiddleLeft);
    kit.Label(kit.Element("FireRate", p, {0, 0}, {460, 60}, {30, 200}), GameText::Format("garage.reload", {{"value", rate}}),
              40, TextAlign::MiddleLeft);
    // The card's machine in its paint, beside its figures (the model order is the look order).
    Image& portrait = kit.Fill(kit.Element("Picture", p, {1, 1}, {170, 170}, {-6, -6}), Color::White());
    game_pictures::Show(portrait, game_pictures::Machine(static_cast<int>(d.model)));
    portrait.raycastTarget = false;
    // The cards all lie on the same spot, so they start hidden and showing one is left to the
    // picker.
    p.SetActive(false);
    panels.emplace_back(p);
  }

  SceneObject& priceBox = kit.Element("PriceBox", selection, {0.5f, 1}, {420, 90}, {0, -190});
  kit.Fill(priceBox, Color{0, 0, 0, 0.5f}).raycastTarget = false;
  SceneObject& priceCoin = kit.Element("CoinIcon", priceBox, {0, 0.5f}, {56, 56}, {20, 0});
  Image& priceCoinImage = kit.Fill(priceCoin, ui_kit::kGold);
  game_pictures::Show(priceCoinImage, game_pictures::Coin());
  priceCoinImage.raycastTarget = false;
  // The "0" is only a starting text; the picker gets this label as machinePrice.
  Text& price = kit.Label(kit.Element("Price", priceBox, {1, 0.5f}, {300, 80}, {-20, 0}), "0", 52, TextAlign::MiddleRight);
  SceneObject& free = kit.Element("Free", selection, {0.5f, 1}, {240, 80}, {0, -290});
  kit.Fill(free, ui_kit::kAccept).raycastTarget = false;
  kit.Label(kit.Stretched("Label", free), GameText::Get("garage.free"), 48);
  // Shares its place with the free badge above, so only one of the two should be visible at a
  // time. The buy and video buttons are its children and are placed from its edges, one at the
  // left and one at the right.
  SceneObject& locked = kit.Element("Locked", selection, {0.5f, 1}, {520, 110}, {0, -290});
  kit.Fill(locked, Color{0, 0, 0, 0.001f}).raycastTarget = false;
  SceneObject& buyButton = kit.ButtonAt("BuyButton", locked, {0, 0.5f}, {250, 110}, {}, GameText::Get("garage.buy"), session,
                                        kPicker, "OpenBuyPanel", ui_kit::kGold);
  kit.ButtonAt("VideoButton", locked, {1, 0.5f}, {250, 110}, {}, GameText::Get("garage.video"), session, kPicker,
               "showRewardedAd");

  SceneObject& prevArrow = kit.ButtonAt("PrevButton", selection, {0, 0.5f}, {130, 160}, {40, 0}, "<", session, kPicker, "prev");
  SceneObject& nextArrow = kit.ButtonAt("NextButton", selection, {1, 0.5f}, {130, 160}, {-40, 0}, ">", session, kPicker, "next");
  SceneObject& play = kit.ButtonAt("PlayButton", selection, {1, 1}, {340, 120}, {-60, -60}, GameText::Get("garage.play"), session, kPicker, "play",
                                   ui_kit::kAccept);
  kit.ButtonAt("BackButton", selection, {0, 1}, {300, 110}, {480, -60}, GameText::Get("garage.back"), session, kPicker, "backBtn");

  // Builds a pop-up with either a yes and a no button or a single OK. The yesOp is used only with
  // yesNo, which is why the OK dialogs pass an empty one. The no and OK buttons all run
  // ClosePanels and are the ones registered with ClosesWith.
  auto dialog = [&](const char* name, const std::string& title, bool yesNo, const char* yesOp) -> SceneObject& {
    SceneObject& d = kit.Dialog(name, canvas, title, {1100, 460});
    // Dereferenced unchecked, so Kit::Dialog has to supply a child named "Card".
    SceneObject& card = *d.FindChild("Card");
    if (yesNo) {
      kit.ButtonAt("YesButton", card, {0.5f, 0.75f}, {320, 110}, {-200, 0}, GameText::Get("garage.yes"), session, kPicker, yesOp,
                   ui_kit::kAccept);
      Kit::ClosesWith(d, kit.ButtonAt("NoButton", card, {0.5f, 0.75f}, {320, 110}, {200, 0}, GameText::Get("garage.no"), session,
                                      kPicker, "ClosePanels"));
    } else {
      Kit::ClosesWith(d, kit.ButtonAt("OkButton", card, {0.5f, 0.75f}, {300, 110}, {}, GameText::Get("ok"), session, kPicker,
                                      "ClosePanels", ui_kit::kAccept));
    }
    return d;
  };
  // The title is left empty because its text goes to the picker as buyQuestion.
  SceneObject& buy = dialog("BuyPanel", "", true, "BuyRobot");
  SceneObject& congrats = dialog("CongratsPanel", GameText::Get("garage.congrats"), false, "");
  SceneObject& notEnough = dialog("NotEnoughCoins", GameText::Get("garage.notEnoughCoins"), false, "");
  // The yes button runs the same operation as the video button under the locked machine.
  SceneObject& watch = dialog("WatchAd", GameText::Get("garage.watchVideo"), true, "showRewardedAd");
  SceneObject& noInternet = dialog("NoInternet", GameText::Get("garage.noInternet"), false, "");

  // Both loading screens are made after the dialogs, and the picker gets their objects rather than
  // the LoadingScreen components.
  LoadingScreen& load = kit.Loading("LoadScreen", canvas, "ToonEnv", true);
  // Leaving the picker goes back to the menu through a loading screen of its own.
  LoadingScreen& leave = kit.Loading("Controller", canvas, "MainMenu", false);

  // Lives on the same object as the picker and takes over the coin label and click sound made
  // above.
  session.AddConfigured<ManageCoins>([&](ManageCoins& m) {
    m.coinsText = coinsText;
    m.normalButtonSound = click;
  });
  // The picker is filled in only now because it refers to nearly everything built before. A new
  // button, panel or per-machine list has to be created above and assigned here.
  machineSelection& picker = session.AddConfigured<machineSelection>([&](machineSelection& p) {
    p.machines = machines;
    p.machinePrices = prices;
    p.infoPanel = panels;
    p.doors = doors;
    p.horseCollider = barriers;
    p.machinePrice = price;
    p.loadScreen = load.Object();
    p.selectionCanvas = selection;
    p.controller = leave.Object();
    p.playBtn = play.GetComponent<Button>();
    p.freeImage = free;
    p.locked = locked;
    p.buyPanel = buy;
    p.congratsPanel = congrats;
    p.notEnoughCoins = notEnough;
    p.watchAd = watch;
    p.noInternet = noInternet;
    p.clickSound = click;
    p.playBtnSound = playSound;
    p.arrowButton = arrow;
    p.nextArrow = nextArrow;
    p.prevArrow = prevArrow;
    // Names are added in catalogue order too, so they match the machines and prices by index.
    for (const MachineSpec& d : data) p.machineNames.push_back(d.name);
    // Finds the empty title inside the buy dialog; each step is dereferenced unchecked, so
    // renaming "Card" or "Title" in the kit breaks this line.
    p.buyQuestion = buy.FindChild("Card")->FindChild("Title")->GetComponent<Text>();
    p.buyButton = buyButton.GetComponent<Button>();
    p.priceCoin = priceCoin;
  });
  // Comes last because the camera needs the finished picker to follow.
  rig.AddConfigured<GarageCamera>([&](GarageCamera& c) { c.picker = picker; });
}

void RegisterGarageScene(SceneManager& scenes) { scenes.Register(kGarageScene, BuildGarage); }

// Exposes only the follow rate by name; the camera's picker handle is set in code by BuildGarage.
void RegisterGarageTypes() {
  Reflection::Register<GarageCamera>("GarageCamera").Field("followRate", &GarageCamera::followRate);
}

}  // namespace rubble
