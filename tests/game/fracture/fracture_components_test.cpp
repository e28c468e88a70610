// Fragment objects and the fracture, slice and unfreeze components.
#include <string>
#include <vector>

#include "game/fracture/fracture.h"
#include "game/fracture/fracture_fixture.h"
#include "game/fracture/fragmenter.h"
#include "game/destruction/show_hide_ui.h"
#include "game/fracture/plane_slicer.h"
#include "game/fracture/prefracture.h"
#include "game/fracture/projectile.h"
#include "game/fracture/toggle_text.h"
#include "game/fracture/unique_material.h"
#include "game/fracture/register.h"
#include "game/fracture/slice.h"
#include "game/fracture/unfreeze_fragment.h"
#include "platform/core/reflection.h"
#include "platform/physics/mesh_collider.h"

namespace rubble::test {
namespace {

using FragmenterTest = FractureFixture;
using FractureTest = FractureFixture;
using SliceTest = FractureFixture;
using UnfreezeTest = FractureFixture;

// Mass 10 over 2 x 2 x 2 bounds, halved by a plane through the centre: two 1 x 2 x 2 halves of 5.
TEST_F(FragmenterTest, MassIsSharedByBoundingBoxVolume) {
  SceneObject& source = MakeBreakable("Crate", {2, 2, 2}, 10);
  SceneObject& parent = engine.CreateObject("Root");
  // The template carries the components that the pieces are expected to have. It is inactive,
  // while the pieces made from it must come out active.
  SceneObject& t = engine.CreateObject("Fragment");
  t.SetActive(false);
  t.AddComponent<MeshFilter>();
  t.AddComponent<MeshCollider>();
  t.AddComponent<RigidBody>();
  FractureOptions options;
  options.fragmentCount = 2;
  options.yAxis = options.zAxis = false;  // the cut is x = 0
  Fragmenter::Fracture(source, options, t, parent);
  ASSERT_EQ(parent.ChildCount(), 2u);
  // A version-4 unique id: 8-4-4-4-12 lower-case hex digits, version 4, variant 8..b.
  const auto isGuid = [](const std::string& s) {
    // The length is checked first because the fixed indexes 14 and 19 are read at the end.
    if (s.size() != 36) return false;
    for (std::size_t k = 0; k < s.size(); ++k) {
      const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
      // The two sides must agree, so a dash is required at these four places and refused anywhere
      // else.
      if (dash != (s[k] == '-')) return false;
      if (!dash && !((s[k] >= '0' && s[k] <= '9') || (s[k] >= 'a' && s[k] <= 'f'))) return false;
    }
    return s[14] == '4' && (s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
  };
  for (std::size_t i = 0; i < 2; ++i) {
    SceneObject& f = *parent.Child(i);
    EXPECT_EQ(f.Name(), "Fragment" + std::to_string(i));
    EXPECT_TRUE(f.ActiveSelf());
    // Each half fills 4 of the 8 units of volume, so it gets 10 * 4 / 8 = 5.
    EXPECT_NEAR(f.GetComponent<RigidBody>()->Mass(), 5.0f, 1e-4f);
    const auto& mesh = f.GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_TRUE(isGuid(mesh->Name())) << mesh->Name();
    EXPECT_EQ(mesh->SubMeshCount(), 2u);
    auto* collider = f.GetComponent<MeshCollider>();
    EXPECT_TRUE(collider->Convex());
    // This compares addresses, so an equal copy of the mesh data would fail.
    EXPECT_EQ(collider->Mesh().get(), &mesh->Data()) << "the collider shares the drawn mesh";
  }
  EXPECT_NE(parent.Child(0)->GetComponent<MeshFilter>()->SharedMesh()->Name(),
            parent.Child(1)->GetComponent<MeshFilter>()->SharedMesh()->Name());
  EXPECT_FALSE(t.ActiveSelf()) << "the template stays as it was";
}

// One row of the collision table: the contact to deliver, the trigger settings of the box and
// whether it must break. The filter flag decides whether the tag of the other collider counts at
// all.
struct CollisionCase {
  const char* name;
  float impulse;    ///< N s along x; force = impulse / 0.02 s
  float threshold;  ///< minimumCollisionForce, N
  bool filter;
  std::string tag;
  bool breaks;
};

TEST_F(FractureTest, CollisionsBreakAboveTheForceAndThroughTheTagFilter) {
  // The comparison with the threshold is strict. An impulse of 0.02 over 0.02 s is 1 N, which does
  // not exceed a threshold of 1, while 0.0201 gives 1.005 N and breaks. For the same reason a zero
  // impulse does not break a box whose threshold is 0.
  const CollisionCase cases[] = {
      {"resting contact", 0.0f, 0, false, "Untagged", false},
      {"any impulse at threshold 0", 0.001f, 0, false, "Untagged", true},
      {"force exactly at the threshold", 0.02f, 1, false, "Untagged", false},
      {"force above the threshold", 0.0201f, 1, false, "Untagged", true},
      {"listed tag", 1, 0, true, "Destroyer", true},
      {"tag differing in case", 1, 0, true, "destroyer", false},
      {"unlisted tag", 1, 0, true, "Player", false},
  };
  for (const CollisionCase& c : cases) {
    // Each row gets a box of its own name, so the path lookup below cannot find the fragments of
    // an earlier row.
    SceneObject& box = MakeBreakable(std::string("Box ") + c.name, {1, 1, 1}, 1);
    Fracture& f = box.AddComponent<Fracture>();
    f.fractureOptions.fragmentCount = 3;
    f.triggerOptions.minimumCollisionForce = c.threshold;
    f.triggerOptions.filterCollisionsByTag = c.filter;
    // The list is filled in every row, also where the filter is off. The untagged hits that break
    // there show that the list is ignored without the filter.
    f.triggerOptions.triggerAllowedTags = {"Destroyer"};
    Collider& other = Hitter(c.tag);
    f.OnContactBegin(ContactWith(other, {c.impulse, 0, 0}));
    // A broken object is deactivated, not destroyed, so it can still be asked for its state here.
    EXPECT_EQ(!box.ActiveSelf(), c.breaks) << c.name;
    SceneObject* root = engine.FindByPath(std::string("Box ") + c.name + "Fragments");
    // A contact that does not break the box must not leave an empty fragments root behind either.
    EXPECT_EQ(root != nullptr, c.breaks) << c.name;
    if (root) {
      EXPECT_EQ(root->ChildCount(), 3u) << c.name;
    }
  }
}

TEST_F(FractureTest, ContactsWithoutPointsAreIgnored) {
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  Fracture& f = box.AddComponent<Fracture>();
  // An impulse of 5 is 250 N, well above the 50 N that breaks a box with the same trigger settings
  // in the next test. The missing contact points are therefore what stops the fracture.
  Contact c = ContactWith(Hitter("Untagged"), {5, 0, 0});
  c.points.clear();
  f.OnContactBegin(c);
  EXPECT_TRUE(box.ActiveSelf());
}

// Several contacts in one step would each start a fracture: the object breaks once.
TEST_F(FractureTest, SeveralContactsInOneStepBreakOnce) {
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  Fracture& f = box.AddComponent<Fracture>();
  f.fractureOptions.fragmentCount = 4;
  int fractures = 0;
  // The event is held by a shared pointer and is created here before a handler can be added.
  f.callbackOptions.onFracture = std::make_shared<Event<Collider*, SceneObject*, Vec3>>();
  f.callbackOptions.onFracture->Add([&](Collider*, SceneObject*, Vec3) { ++fractures; });
  Collider& other = Hitter("Untagged");
  // Both contacts are delivered without a Frame() between them, as when one physics step reports
  // several. The second finds the box already broken, so the root ends with 4 pieces and not 8.
  f.OnContactBegin(ContactWith(other, {1, 0, 0}));
  f.OnContactBegin(ContactWith(other, {2, 0, 0}));
  EXPECT_EQ(fractures, 1);
  ASSERT_NE(engine.FindByPath("BoxFragments"), nullptr);
  EXPECT_EQ(engine.FindByPath("BoxFragments")->ChildCount(), 4u);
}

// One cut per frame; contacts meanwhile do not start a second fracture; the fragments and the
// completion come in the last frame.
TEST_F(FractureTest, AsynchronousFractureCutsOncePerFrameAndIgnoresContactsMeanwhile) {
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  Fracture& f = box.AddComponent<Fracture>();
  f.fractureOptions.fragmentCount = 5;
  f.fractureOptions.asynchronous = true;
  int completed = 0;
  f.callbackOptions.onCompleted = std::make_shared<Event<>>();
  f.callbackOptions.onCompleted->Add([&] { ++completed; });
  Frame();
  Collider& other = Hitter("Untagged");
  f.OnContactBegin(ContactWith(other, {1, 0, 0}));
  // The root exists as soon as the fracture starts and stays empty until the last cut is done.
  SceneObject* root = engine.FindByPath("BoxFragments");
  ASSERT_NE(root, nullptr);
  // Five pieces take four cuts, hence four frames. The checks stand before Frame(), so they see
  // the state after 0, 1, 2 and 3 cuts; the pieces appear during the fourth frame.
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(root->ChildCount(), 0u) << "frame " << frame;
    EXPECT_TRUE(box.ActiveSelf());
    // A contact arrives in every frame of the cutting. If one started another fracture, the piece
    // count or the completion count after the loop would be too high.
    f.OnContactBegin(ContactWith(other, {1, 0, 0}));
    Frame();
  }
  EXPECT_EQ(root->ChildCount(), 5u);
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_EQ(completed, 1);
}

TEST_F(FractureTest, FragmentsBreakAgainUpToTheRefractureCount) {
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  Fracture& f = box.AddComponent<Fracture>();
  f.fractureOptions.fragmentCount = 2;
  f.refractureOptions.enableRefracturing = true;
  // One further generation is allowed: the pieces of the box carry a Fracture with count 1, and
  // their own pieces carry none.
  f.refractureOptions.maxRefractureCount = 1;
  int completed = 0;
  f.callbackOptions.onCompleted = std::make_shared<Event<>>();
  f.callbackOptions.onCompleted->Add([&] { ++completed; });
  f.CauseFracture();
  SceneObject* root = engine.FindByPath("BoxFragments");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildCount(), 2u);
  Fracture* child = root->Child(0)->GetComponent<Fracture>();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->currentRefractureCount, 1);
  EXPECT_EQ(child->fragmentRoot.Get(), root) << "fragments of fragments join the same root";
  EXPECT_EQ(completed, 1);
  // At the maximum: the template gets no Fracture, and (invokeCallbacks off) no completion.
  child->CauseFracture();
  EXPECT_EQ(completed, 1);
  // The broken child stays under the root, so the two old pieces and the two new ones make 4. The
  // new ones are at indexes 2 and 3.
  EXPECT_EQ(root->ChildCount(), 4u);
  for (std::size_t i = 2; i < 4; ++i) EXPECT_EQ(root->Child(i)->GetComponent<Fracture>(), nullptr);
  // With invokeCallbacks the fragments' fractures report too.
  Fracture* sibling = root->Child(1)->GetComponent<Fracture>();
  // The flag is set on this piece alone. Its completion reaches the handler that was added to the
  // event of the box, so the count goes from 1 to 2.
  sibling->refractureOptions.invokeCallbacks = true;
  sibling->CauseFracture();
  EXPECT_EQ(completed, 2);
}

TEST_F(FractureTest, MissingPartsAreLoggedAndNothingBreaks) {
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  engine.Destroy(box.GetComponent<BoxCollider>());
  // Destruction takes effect at the end of a frame, so the collider has to be gone before the
  // fracture is asked for.
  Frame();
  Fracture& f = box.AddComponent<Fracture>();
  f.CauseFracture();
  EXPECT_TRUE(box.ActiveSelf());
  EXPECT_TRUE(Logged("Fracture on \"Box\" cannot build fragments: no collider."));
  // The missing part has to be noticed before the fragments root is created, otherwise an empty
  // root would remain in the scene.
  EXPECT_EQ(engine.FindByPath("BoxFragments"), nullptr);
}

TEST_F(FractureTest, ParentScaleThatIsNotUniformIsWarnedAbout) {
  const std::string warning =
      "Warning: Parent transform of fractured object must be uniformly scaled in all axes or fragments will not render "
      "correctly.";
  for (const auto& [scale, warns] : {std::pair{Vec3(2, 2, 2), false}, std::pair{Vec3(1, 2, 1), true}}) {
    // The log is emptied in each round so that a warning from another round cannot be mistaken for
    // this one's.
    Log::Clear();
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetLocalScale(scale);
    SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1, &parent);
    // The warning is expected as soon as the component is added: no frame runs and no fracture
    // starts before the check.
    box.AddComponent<Fracture>();
    EXPECT_EQ(Logged(warning), warns);
  }
}

TEST_F(FractureTest, TriggerVolumesAndKeysStartItToo) {
  SceneObject& a = MakeBreakable("ByTrigger", {1, 1, 1}, 1);
  Fracture& fa = a.AddComponent<Fracture>();
  fa.triggerOptions.triggerType = TriggerType::Trigger;
  // The contact would be strong enough for a collision fracture, so the trigger type alone makes
  // the box ignore it.
  fa.OnContactBegin(ContactWith(Hitter("Untagged"), {5, 0, 0}));
  EXPECT_TRUE(a.ActiveSelf()) << "collisions do not count for a trigger fracture";
  // Entering a trigger volume passes just the other collider. There is no contact, hence no force
  // to compare with a threshold.
  fa.OnTriggerEnter(Hitter("Untagged"));
  EXPECT_FALSE(a.ActiveSelf());

  SceneObject& b = MakeBreakable("ByKey", {1, 1, 1}, 1);
  Fracture& fb = b.AddComponent<Fracture>();
  fb.triggerOptions.triggerType = TriggerType::Keyboard;
  fb.triggerOptions.triggerKey = Key::F;
  // A frame without the key comes first, to show that the box does not break by itself. The key
  // event pushed afterwards is taken up by the next Frame().
  Frame();
  EXPECT_TRUE(b.ActiveSelf());
  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::F));
  Frame();
  EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(SliceTest, SlicesIntoTwoUnderTheSlicesRoot) {
  SceneObject& box = MakeBreakable("Loaf", {2, 1, 1}, 4);
  box.GetTransform().SetPosition({10, 0, 0});
  Slice& s = box.AddComponent<Slice>();
  int completed = 0;
  s.callbackOptions.onCompleted = std::make_shared<Event<>>();
  s.callbackOptions.onCompleted->Add([&] { ++completed; });
  // The normal and the point are in world space. The box spans x = 9 to 11, so the cut lies at x =
  // 0.5 in its own space; a point taken as local would miss the box altogether.
  s.ComputeSlice({1, 0, 0}, {10.5f, 0, 0});  // world plane x = 10.5: 1.5 and 0.5 wide halves
  SceneObject* root = engine.FindByPath("LoafSlices");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildCount(), 2u);
  // The piece on the side the normal points to comes first. It has 0.5 of the 2 units of width, so
  // 4 * 0.5 / 2 = 1, and the other piece gets the remaining 3.
  EXPECT_NEAR(root->Child(0)->GetComponent<RigidBody>()->Mass(), 1.0f, 1e-4f);  // top: x > 10.5
  EXPECT_NEAR(root->Child(1)->GetComponent<RigidBody>()->Mass(), 3.0f, 1e-4f);
  EXPECT_EQ(root->Child(0)->Name(), "Fragment0");
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_EQ(completed, 1);
}

// A sweep that meets one object through two of its colliders cuts it once.
TEST_F(SliceTest, APlaneMeetingOneObjectThroughSeveralCollidersSlicesItOnce) {
  SceneObject& box = MakeBreakable("Twin", {2, 1, 1}, 2);
  SceneObject& second = engine.CreateObject("Second collider", &box);
  // The second collider sits on a child at the same place, so the sweep meets the same breakable
  // object twice.
  second.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  box.AddComponent<Slice>();
  SceneObject& plane = engine.CreateObject("Cutter");
  // The box reaches from z = -0.5 to 0.5, so the cutter starts outside it.
  plane.GetTransform().SetPosition({0, 0, -1.2f});
  PlaneSlicer& slicer = plane.AddComponent<PlaneSlicer>();
  Frame();
  slicer.SliceNow();
  SceneObject* root = engine.FindByPath("TwinSlices");
  ASSERT_NE(root, nullptr);
  // A second cut of the same object would add more pieces under this root.
  EXPECT_EQ(root->ChildCount(), 2u);
}

TEST_F(SliceTest, PlaneSlicerTurnsOneStepPerFrameWhileQIsHeld) {
  SceneObject& plane = engine.CreateObject("Cutter");
  plane.AddComponent<PlaneSlicer>();
  Frame();
  // One key-down event is enough: the key counts as held in the following frames until its key-up
  // is pushed.
  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::Q));
  for (int i = 0; i < 90; ++i) Frame();
  InputSystem::Ensure().Push(InputEvent::KeyUp(Key::Q));
  Frame();
  // Ninety frames for 90 degrees make one degree per frame. A quarter turn about the forward axis
  // brings the right vector to straight up, so its y is sin 90° = 1.
  const Vec3 right = plane.GetTransform().Rotation() * Vec3::Right();
  EXPECT_NEAR(right.y, 1.0f, 1e-3f) << "90 degrees about the forward axis";
}

TEST_F(UnfreezeTest, OneHitReleasesTheWholeSetOnce) {
  SceneObject& wall = MakeBreakable("Wall", {4, 2, 0.5f}, 8);
  Prefracture& p = wall.AddComponent<Prefracture>();
  p.fractureOptions.fragmentCount = 6;
  int completed = 0;
  // The event is created before the wall is prefractured, but its handler is added after. The
  // count therefore covers the release of the pieces and nothing raised while they are built.
  p.callbackOptions.onCompleted = std::make_shared<Event<>>();
  SceneObject* root = PrefractureAhead(wall);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "WallFragments");
  EXPECT_FALSE(wall.ActiveSelf());
  p.callbackOptions.onCompleted->Add([&] { ++completed; });
  ASSERT_EQ(root->ChildCount(), 6u);
  std::vector<UnfreezeFragment*> set;
  for (SceneObject* f : root->Children()) {
    set.push_back(f->GetComponent<UnfreezeFragment>());
    ASSERT_NE(set.back(), nullptr);
    EXPECT_TRUE(set.back()->isFrozen);
    // Until the hit, the pieces are held in place by constraints on their bodies, and the flag and
    // the constraints have to change together.
    EXPECT_EQ(f->GetComponent<RigidBody>()->Constraints(), Freeze::All);
  }
  Collider& other = Hitter("Untagged");
  // One piece is hit, and the loop below expects all six to be free, through both the flag and the
  // body.
  set[2]->OnContactBegin(ContactWith(other, {1, 0, 0}));
  EXPECT_EQ(completed, 1);
  for (UnfreezeFragment* u : set) {
    EXPECT_FALSE(u->isFrozen);
    EXPECT_EQ(u->Object().GetComponent<RigidBody>()->Constraints(), Freeze::None);
  }
  // This hits a different piece from the first one, so the completion has to be counted for the
  // set as a whole and not per piece.
  set[4]->OnContactBegin(ContactWith(other, {1, 0, 0}));
  EXPECT_EQ(completed, 1) << "later hits on the set do nothing";
}

TEST_F(UnfreezeTest, WithoutUnfreezeAllOnlyTheHitFragmentGoes) {
  SceneObject& wall = MakeBreakable("Wall", {4, 2, 0.5f}, 8);
  Prefracture& p = wall.AddComponent<Prefracture>();
  p.fractureOptions.fragmentCount = 3;
  p.prefractureOptions.unfreezeAll = false;
  // The threshold is set on the wall before the pieces are built, and the pieces then apply it to
  // their own contacts.
  p.triggerOptions.minimumCollisionForce = 100;
  SceneObject* root = PrefractureAhead(wall);
  ASSERT_NE(root, nullptr);
  auto* a = root->Child(0)->GetComponent<UnfreezeFragment>();
  auto* b = root->Child(1)->GetComponent<UnfreezeFragment>();
  Collider& other = Hitter("Untagged");
  a->OnContactBegin(ContactWith(other, {1, 0, 0}));  // 50 N: too soft
  EXPECT_TRUE(a->isFrozen);
  a->OnContactBegin(ContactWith(other, {3, 0, 0}));  // 150 N
  EXPECT_FALSE(a->isFrozen);
  // The neighbour stays frozen although it belongs to the same wall, which is the difference from
  // the test above.
  EXPECT_TRUE(b->isFrozen);
}

TEST_F(FractureTest, ComponentsAreReachableByAutomation) {
  RegisterFractureTypes();
  SceneObject& box = MakeBreakable("Box", {1, 1, 1}, 1);
  Fracture& f = box.AddComponent<Fracture>();
  const TypeInfo* info = Reflection::Of(f);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "Fracture");
  const FieldInfo* options = info->FindField("fractureOptions");
  ASSERT_NE(options, nullptr);
  // The options are set from a JSON object that names a single one of them.
  EXPECT_TRUE(options->set(f, Json{{"fragmentCount", 3}}));
  EXPECT_EQ(f.fractureOptions.fragmentCount, 3);
  // A value of the wrong type is refused by returning false, and the 3 set before must survive the
  // failed attempt.
  EXPECT_FALSE(options->set(f, Json{{"fragmentCount", "many"}}));
  EXPECT_EQ(f.fractureOptions.fragmentCount, 3);
  info->FindOperation("CauseFracture")->call(f);
  // Three pieces show that the value written through reflection is the one the fracture uses.
  EXPECT_EQ(engine.FindByPath("BoxFragments")->ChildCount(), 3u);
  // For the remaining types the test asks just whether they can be found by name.
  for (const char* name : {"Slice", "Prefracture", "UnfreezeFragment", "PlaneSlicer", "Projectile", "UniqueMaterial",
                           "ToggleText", "ShowHideUi"}) {
    EXPECT_NE(Reflection::Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace rubble::test

namespace rubble::test {
namespace {

using CompanionTest = FractureFixture;

// The key-driven companions: each acts on the frame its key goes down, and only then.
TEST_F(CompanionTest, KeysToggleTextsAndContainersAndFireProjectiles) {
  SceneObject& text = engine.CreateObject("Help");
  SceneObject& panel = engine.CreateObject("Panel");
  // The key handlers sit on a third object, so hiding the text or the panel does not deactivate
  // the handlers themselves.
  SceneObject& holder = engine.CreateObject("Keys");
  ToggleText& t = holder.AddComponent<ToggleText>();
  t.toggleKey = Key::H;
  t.textObject = text;
  ShowHideUi& u = holder.AddComponent<ShowHideUi>();
  u.keyCode = Key::U;
  u.container = panel;
  SceneObject& shotTemplate = engine.CreateObject("Shot");
  shotTemplate.SetTag("Projectile");
  shotTemplate.AddComponent<BoxCollider>();
  shotTemplate.AddComponent<RigidBody>().SetUseGravity(false);
  // The template has the same tag as its shots but is inactive. The searches by tag below expect a
  // count of 1, so they must not include it.
  shotTemplate.SetActive(false);
  SceneObject& gun = engine.CreateObject("Gun");
  gun.GetTransform().SetPosition({0, 100, 0});
  Projectile& p = gun.AddComponent<Projectile>();
  p.projectile = shotTemplate;
  p.initialVelocity = 12;
  p.FireKey = Key::Space;
  Frame();

  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::H));
  Frame();
  EXPECT_FALSE(text.ActiveSelf());
  // The two handlers share an object but listen to different keys, so H must leave the panel
  // alone.
  EXPECT_TRUE(panel.ActiveSelf());
  Frame();
  EXPECT_FALSE(text.ActiveSelf()) << "holding the key does not toggle again";
  InputSystem::Ensure().Push(InputEvent::KeyUp(Key::H));
  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::U));
  Frame();
  EXPECT_FALSE(panel.ActiveSelf());

  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::Space));
  Frame();
  std::vector<SceneObject*> shots = engine.FindAllWithTag("Projectile");
  ASSERT_EQ(shots.size(), 1u);
  // The shot leaves along the gun's forward axis, here +z. With gravity off and nothing set up
  // near the gun, the speed is still the initial 12 after the frame.
  EXPECT_NEAR(shots[0]->GetComponent<RigidBody>()->Velocity().z, 12.0f, 1e-3f);
  // The key is released for a frame so that the next key-down is a new press; firing happens on
  // the press, not while the key is held.
  InputSystem::Ensure().Push(InputEvent::KeyUp(Key::Space));
  Frame();
  InputSystem::Ensure().Push(InputEvent::KeyDown(Key::Space));
  Frame();
  Frame();  // the earlier shot is destroyed at the end of the frame it is replaced in
  EXPECT_EQ(engine.FindAllWithTag("Projectile").size(), 1u) << "a new shot replaces the old one";
}

TEST_F(CompanionTest, UniqueMaterialGivesTheObjectItsOwnCopy) {
  SceneObject& a = MakeBreakable("A", {1, 1, 1}, 1);
  SceneObject& b = MakeBreakable("B", {1, 1, 1}, 1);
  a.AddComponent<UniqueMaterial>();
  Frame();
  // Both boxes start with the shared default material. Only A gets the component, so its material
  // must become a separate one while B keeps the default.
  EXPECT_NE(a.GetComponent<MeshRenderer>()->SharedMaterial(), b.GetComponent<MeshRenderer>()->SharedMaterial());
  EXPECT_EQ(b.GetComponent<MeshRenderer>()->SharedMaterial(), DefaultMaterial());
}

}  // namespace
}  // namespace rubble::test
