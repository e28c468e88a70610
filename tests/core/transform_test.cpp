/*
 * Checks transform arithmetic through a parent, on reparenting and for the rotation calls. The
 * expected values rest on y being up, z forward and x right, with a positive turn about up taking
 * forward to right.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace rubble {
namespace {

TEST(TransformTree, WorldPlacementThroughParents) {
  Engine engine;
  SceneObject& p = engine.CreateObject("p");
  SceneObject& c = engine.CreateObject("c", &p);
  p.GetTransform().SetPosition({10, 0, 0});
  p.GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  p.GetTransform().SetLocalScale({2, 2, 2});
  c.GetTransform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by (10, 0, 0).
  EXPECT_EQ(c.GetTransform().Position(), Vec3(12, 0, 0));
  EXPECT_EQ(c.GetTransform().Forward(), Vec3::Right());
  EXPECT_EQ(p.GetTransform().InverseTransformPoint({12, 0, 0}), Vec3(0, 0, 1));
  // Directions are rotated but not scaled, so the result keeps length 1 under a scale of 2.
  EXPECT_EQ(p.GetTransform().TransformDirection(Vec3::Forward()), Vec3::Right());
}

TEST(TransformTree, SetParentKeepingOrNotKeepingWorldPlacement) {
  Engine engine;
  SceneObject& p = engine.CreateObject("p");
  p.GetTransform().SetPosition({5, 0, 0});
  SceneObject& a = engine.CreateObject("a");
  a.GetTransform().SetPosition({1, 1, 1});
  a.SetParent(&p, SceneObject::Keep::World);
  EXPECT_EQ(a.GetTransform().Position(), Vec3(1, 1, 1));
  // World 1 minus the parent's 5 gives local x = -4.
  EXPECT_EQ(a.GetTransform().LocalPosition(), Vec3(-4, 1, 1));
  SceneObject& b = engine.CreateObject("b");
  b.GetTransform().SetPosition({1, 1, 1});
  b.SetParent(&p, SceneObject::Keep::Local);
  // Here the local (1, 1, 1) is kept, so world x becomes 5 + 1 = 6.
  EXPECT_EQ(b.GetTransform().Position(), Vec3(6, 1, 1));
  EXPECT_EQ(p.Child(0), &a);
  EXPECT_EQ(p.Child(1), &b);
  EXPECT_EQ(b.SiblingIndex(), 1);
}

TEST(TransformTree, RotateAroundLookAtAndRotate) {
  Engine engine;
  Transform& t = engine.CreateObject("t").GetTransform();
  t.SetPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, Vec3::Up(), 90);
  // The quarter turn that takes forward to right takes right to backward, hence z = -1.
  EXPECT_EQ(t.Position(), Vec3(0, 0, -1));
  t.LookAt({0, 0, 5});
  EXPECT_EQ(t.Forward(), Vec3::Forward());
  t.SetRotation(Quat::Identity());
  t.Rotate({0, 90, 0});
  EXPECT_EQ(t.Forward(), Vec3::Right());
  t.Rotate(Vec3::Right(), 90, Space::Self);  // pitch about its own (turned) x axis
  EXPECT_EQ(t.Forward(), Vec3::Down());
}

}  // namespace
}  // namespace rubble
