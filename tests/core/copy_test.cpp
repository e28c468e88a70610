/*
 * Builds small object trees in an engine, copies them with Engine::Copy and checks what the copy
 * holds. A handle to something inside the copied tree must point at its counterpart in the copy,
 * while a handle to something outside stays as it was. The static counter in Linker shows when
 * create hooks run: at activation for a copy of an inactive template, at once for a copy of an
 * active source.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace rubble {
namespace {

struct Linker : ComponentOf<Linker> {
  Handle<SceneObject> inner;       // points into the template tree
  Handle<SceneObject> outer;       // points outside it
  Handle<Linker> sibling;          // another component inside the tree
  std::vector<Handle<SceneObject>> list;
  float speed = 1;
  static inline int creates = 0;  // counted class-wide: instance fields are copied as they are
  void OnCreate() override { ++creates; }
};

TEST(TemplateCopy, RemapsInnerReferencesAndKeepsOuterOnes) {
  Engine engine;
  SceneObject& world = engine.CreateObject("world");
  SceneObject& tmpl = engine.CreateObject("Plane");
  SceneObject& muzzle = engine.CreateObject("Muzzle", &tmpl);
  muzzle.GetTransform().SetLocalPosition({0, 0, 2});
  Linker& a = tmpl.AddComponent<Linker>();
  Linker& b = muzzle.AddComponent<Linker>();
  a.inner = &muzzle;
  a.outer = &world;
  a.sibling = &b;
  a.list = {&muzzle, &world};
  a.speed = 7;
  tmpl.SetActive(false);  // templates are kept inactive

  // The template was active while its components were added, so their own create hooks must be
  // cleared from the count before the copy is made.
  Linker::creates = 0;
  SceneObject& copy = engine.Copy(tmpl, {10, 0, 0}, Quat::Identity());
  EXPECT_FALSE(copy.ActiveSelf()) << "the copy keeps the template's own flag";
  Linker* ca = copy.GetComponent<Linker>();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(Linker::creates, 0) << "no hooks on an inactive copy";
  SceneObject* cm = copy.FindChild("Muzzle");
  ASSERT_NE(cm, nullptr);
  EXPECT_EQ(ca->inner.Get(), cm);
  EXPECT_EQ(ca->outer.Get(), &world);
  EXPECT_EQ(ca->sibling.Get(), cm->GetComponent<Linker>());
  EXPECT_EQ(ca->list[0].Get(), cm);
  EXPECT_EQ(ca->list[1].Get(), &world);
  EXPECT_FLOAT_EQ(ca->speed, 7);
  // The copied root sits at (10, 0, 0) unrotated and the child keeps its local (0, 0, 2), which
  // gives (10, 0, 2).
  EXPECT_EQ(cm->GetTransform().Position(), Vec3(10, 0, 2));
  // The template is untouched.
  EXPECT_EQ(a.inner.Get(), &muzzle);
  copy.SetActive(true);
  EXPECT_EQ(Linker::creates, 2) << "both components of the copy";
  // Copying an active source runs the hooks at once.
  SceneObject& active = engine.CreateObject("live");
  active.AddComponent<Linker>();
  Linker::creates = 0;
  engine.Copy(active);
  EXPECT_EQ(Linker::creates, 1);
}

TEST(TemplateCopy, HandleToDestroyedCopyReadsEmpty) {
  Engine engine;
  SceneObject& tmpl = engine.CreateObject("T");
  tmpl.AddComponent<Linker>();
  SceneObject& copy = engine.Copy(tmpl);
  Handle<Linker> h(copy.GetComponent<Linker>());
  engine.Destroy(&copy);
  // Destroy only marks the copy; the tick carries it out, after which the handle reads empty.
  engine.Tick();
  EXPECT_FALSE(h);
  EXPECT_TRUE(tmpl.GetComponent<Linker>());
}

}  // namespace
}  // namespace rubble
