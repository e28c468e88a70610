/*
 * Checks scalar, quaternion, matrix, bounds and mesh helpers against values that can be worked out
 * by hand. Together the tests fix the conventions: left-handed axes with y up and z forward,
 * angles in degrees, products whose rightmost factor acts first, clip depth from -1 to 1, and
 * clockwise front faces. They share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"

namespace rubble {
namespace {

TEST(Scalar, LerpAndInverseLerpClamp) {
  struct Case { float a, b, t, lerp, inv; };
  // The third number is used twice, as the fraction for Lerp and as the value for InverseLerp.
  // With 2, Lerp clamps to 1 and gives 10, while InverseLerp gives 2 / 10 = 0.2.
  const Case cases[] = {
      {0, 10, 0.5f, 5, 0.05f}, {0, 10, -1, 0, 0}, {0, 10, 2, 10, 0.2f}, {3, 3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.lerp);
    EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.t), c.inv) << c.a << " " << c.b << " " << c.t;
  }
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 7), 0.0f);  // equal ends read 0
}

TEST(Quat, LeftHandedRotations) {
  // +90 about y turns forward into right; +90 about x turns forward into down.
  EXPECT_EQ(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
  EXPECT_EQ(Quat::AngleAxis(90, Vec3::Right()) * Vec3::Forward(), Vec3::Down());
  EXPECT_EQ(Quat::AngleAxis(90, Vec3::Forward()) * Vec3::Right(), Vec3::Up());
}

TEST(Quat, EulerAppliesZThenXThenY) {
  const Quat q = Quat::Euler(30, 40, 50);
  // The rightmost factor reaches a vector first, so the z turn is written last. Reordering the
  // factors would give a different rotation.
  const Quat manual = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                      Quat::AngleAxis(50, Vec3::Forward());
  EXPECT_EQ(q, manual);
  const Vec3 e = q.EulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 40, 1e-3);
  EXPECT_NEAR(e.z, 50, 1e-3);
  EXPECT_NEAR(Quat::Euler(-10, 0, 0).EulerAngles().x, 350, 1e-3);  // angles wrap into [0, 360)
}

TEST(Quat, LookRotation) {
  const Quat q = Quat::LookRotation(Vec3(1, 0, 0), Vec3::Up());
  EXPECT_EQ(q * Vec3::Forward(), Vec3::Right());
  EXPECT_EQ(q * Vec3::Up(), Vec3::Up());
  // Forward along up still yields a rotation that looks along forward.
  EXPECT_EQ(Quat::LookRotation(Vec3::Up(), Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  // A zero vector has no direction to look along, so the result is the identity.
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Quat, SlerpAndRotateTowards) {
  const Quat a = Quat::Identity(), b = Quat::AngleAxis(90, Vec3::Up());
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 45, 1e-3);
  EXPECT_NEAR(Quat::Angle(a, Quat::RotateTowards(a, b, 10)), 10, 1e-3);
  // The step of 120 degrees is larger than the 90 between the two, so the turn stops at b and does
  // not overshoot.
  EXPECT_EQ(Quat::RotateTowards(a, b, 120), b);
  EXPECT_EQ(Quat::Slerp(a, b, 3.0f), b);  // t is clamped
}

TEST(Mat4, TrsInverseRoundTrip) {
  const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  const Vec3 p{0.5f, -1, 2};
  EXPECT_EQ(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  EXPECT_EQ(Mat4::TRS({1, 2, 3}, Quat::Identity(), Vec3::One()).MultiplyPoint3x4({0, 0, 0}), Vec3(1, 2, 3));
}

TEST(Mat4, PerspectiveMapsNearAndFar) {
  const Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // These depths appear only after the division by w, so MultiplyPoint has to perform it.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1, 1e-4);
}

TEST(Bounds, EncapsulateRayAndTransform) {
  // The arguments are the centre and the full size, so this box spans -1 to 1 on each axis.
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vec3(3, 0, 0));
  EXPECT_EQ(b.Min(), Vec3(-1, -1, -1));
  EXPECT_EQ(b.Max(), Vec3(3, 1, 1));
  float d = 0;
  ASSERT_TRUE(b.IntersectRay({-5, 0, 0}, {1, 0, 0}, &d));
  // The ray starts at x = -5 and meets the face at x = -1.
  EXPECT_FLOAT_EQ(d, 4);
  EXPECT_FALSE(b.IntersectRay({-5, 5, 0}, {1, 0, 0}));
  const Bounds r = Bounds({0, 0, 0}, {2, 2, 2}).Transformed(Mat4::Rotate(Quat::AngleAxis(45, Vec3::Up())));
  // The result is an axis-aligned box around the turned one, with half width cos 45 + sin 45 =
  // 1.414.
  EXPECT_NEAR(r.extents.x, std::sqrt(2.0f), 1e-5);
}

TEST(MeshData, CubeFaceNormalsBoundsAndValidation) {
  // A single quad facing -z (towards a camera at z < 0), wound clockwise seen from the front.
  MeshData m;
  // For the first triangle the edges (0, 1, 0) and (1, 1, 0) have the cross product (0, 0, -1).
  m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  m.submeshes = {{0, 1, 2, 0, 2, 3}};
  m.RecalculateNormals();
  for (const Vec3& n : m.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds.center, Vec3(0.5f, 0.5f, 0));
  EXPECT_TRUE(m.Validate().empty());
  m.submeshes[0].push_back(9);
  EXPECT_NE(m.Validate().find("not a multiple of 3"), std::string::npos);
  // Three indices pass the count check, so index 7 is caught by the range check against four
  // vertices.
  m.submeshes[0] = {0, 1, 7};
  EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
}

}  // namespace
}  // namespace rubble
