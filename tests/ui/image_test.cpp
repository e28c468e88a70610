/*
 * Checks the geometry of filled images and the bookkeeping of UI textures. The fill tests build a
 * draw list and measure its triangles, so they hold for whatever way the shape is cut up. The
 * texture tests run UiTextureStore against a sink that only counts calls, because changes made in
 * the store reach the sink when Sync is called.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/texture_store.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

using test::UiFixture;
using ImageFill = UiFixture;

TEST(ImageFillAmount, StaysWithinZeroAndOne) {
  struct Case {
    float set, reads;
  };
  // NaN needs its own row since every comparison with it is false, so a clamp made of plain
  // comparisons can let it through. It must read as 0, and infinity as 1.
  const Case cases[] = {{0.375f, 0.375f}, {-0.5f, 0}, {1.5f, 1}, {0, 0}, {1, 1}, {NAN, 0}, {INFINITY, 1}};
  Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.reads) << c.set;
  }
}

// Sums half the cross product of each triangle's edges. The absolute value makes the winding
// irrelevant, and overlapping triangles count twice, so double drawing shows as too much area. A
// triangle (0,0), (150,0), (0,40) adds 3000.
float CoveredArea(const UiDrawList& list) {
  float area = 0;
  for (std::size_t b = 0; b < list.count; ++b) {
    const auto& v = list.batches[b].vertices;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const Vec2 a = v[i].position, p = v[i + 1].position, q = v[i + 2].position;
      area += std::fabs((p.x - a.x) * (q.y - a.y) - (q.x - a.x) * (p.y - a.y)) * 0.5f;
    }
  }
  return area;
}

TEST_F(ImageFill, HorizontalVerticalAndRadialCoverTheFraction) {
  Image& bar = Box(*canvas, "Bar", {0, 0}, {400, 40}, {100, 100});
  bar.type = ImageType::Filled;
  // Three eighths of 400 is 150, so the filled part runs from x = 100 to 250.
  bar.SetFillAmount(3.0f / 8.0f);
  const UiDrawList& h = ui.BuildDrawList();
  ASSERT_EQ(h.count, 1u);
  float maxX = 0;
  for (const UiVertex& v : h.batches[0].vertices) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 100 + 150) << "fills from the left";
  EXPECT_NEAR(CoveredArea(ui.BuildDrawList()), 150 * 40, 0.5f);

  bar.fillMethod = FillMethod::Vertical;
  // Y grows downwards and the bar ends at 140. A vertical fill of 3/8 is 15 high, so its top edge
  // lies at 125.
  float minY = 1e9f;
  for (const UiVertex& v : ui.BuildDrawList().batches[0].vertices) minY = std::min(minY, v.position.y);
  EXPECT_FLOAT_EQ(minY, 140 - 15) << "fills from the bottom";

  bar.fillMethod = FillMethod::Radial360;
  for (float f : {0.1f, 0.25f, 0.37f, 0.5f, 0.8f, 0.99f}) {
    bar.SetFillAmount(f);
    // The swept area of a rectangle is not linear in the angle, but a square's quarter turns are.
    if (f == 0.25f || f == 0.5f) {
      EXPECT_NEAR(CoveredArea(ui.BuildDrawList()), 400 * 40 * f, 1.0f) << f;
    }
    // Holds for every fraction: the fan may neither spill over the bar nor overlap itself, which
    // would push the sum above 16000.
    EXPECT_LE(CoveredArea(ui.BuildDrawList()), 400 * 40 + 0.5f);
  }
  bar.Object().GetComponent<RectTransform>()->sizeDelta = {100, 100};
  for (float f : {0.125f, 0.3f, 0.37f, 0.75f}) {
    bar.SetFillAmount(f);
    const float expected = [&] {  // exact area of a square swept clockwise from the top
      float area = 0, left = f * 360;
      // Each octant of the square covers 1250. Even ones start at the middle of a side and grow
      // with tan(a); odd ones start at a corner, so the part not yet swept is subtracted. For 0.3
      // the sweep is 108 degrees: two full octants and 18 degrees, 2500 + 1250 * tan(18°), about
      // 2906.
      for (int octant = 0; octant < 8 && left > 0; ++octant) {
        const float a = std::min(45.0f, left);
        area += octant % 2 == 0 ? 0.5f * 50 * 50 * std::tan(a * kDegToRad)
                                : 1250 - 0.5f * 50 * 50 * std::tan((45 - a) * kDegToRad);
        left -= a;
      }
      return area;
    }();
    EXPECT_NEAR(CoveredArea(ui.BuildDrawList()), expected, 1.0f) << f;
  }
  bar.SetFillAmount(0);
  // An empty fill must produce no batch at all, not one with flat triangles.
  EXPECT_EQ(ui.BuildDrawList().count, 0u);
}

}  // namespace
}  // namespace rubble

namespace rubble {
namespace {

// Records what reaches the draw sink.
struct CountingSink : UiDrawSink {
  int created = 0, updated = 0;
  std::vector<UiTextureId> destroyed;
  // Starting at 100 keeps the ids handed out here apart from 0 and from the external id 42 used
  // below.
  UiTextureId next = 100;
  UiTextureId CreateTexture(int, int, const std::uint8_t*) override {
    ++created;
    return next++;
  }
  void UpdateTexture(UiTextureId, int, int, int, int, const std::uint8_t*) override { ++updated; }
  void DestroyTexture(UiTextureId id) override { destroyed.push_back(id); }
  void Submit(const UiDrawList&) override {}
};

TEST(UiTextureStoreExternal, ATextureThatLivesInTheSinkIsNeverUploadedAndKeepsItsId) {
  UiTextureStore store;
  const UiTextureId own = store.Create(4, 4, nullptr);
  const UiTextureId camera = store.AddExternal(42, 256, 256);
  EXPECT_TRUE(store.IsExternal(camera));
  EXPECT_FALSE(store.IsExternal(own));
  EXPECT_EQ(store.SinkId(camera), 42u);
  EXPECT_EQ(store.Width(camera), 256);

  CountingSink sink;
  // Marking an external texture dirty has no effect on the sink: its pixels are not the store's to
  // upload.
  store.MarkDirty(camera, 0, 0, 10, 10);
  store.Sync(sink);
  EXPECT_EQ(sink.created, 1) << "only the store's own texture is created";
  EXPECT_EQ(sink.updated, 0);
  // Resetting forgets the sink ids of the store's own textures, so the next Sync creates them
  // again and the total goes from 1 to 2.
  store.ResetSink();
  EXPECT_EQ(store.SinkId(camera), 42u) << "the owner of the sink texture keeps it";
  store.Sync(sink);
  EXPECT_EQ(sink.created, 2);
  EXPECT_EQ(store.SinkId(camera), 42u);
}

TEST(UiTextureStoreSweep, PicturesNoImageShowsAreFreedHereAndInTheSinkAndPagesStay) {
  UiTextureStore store;
  const UiTextureId page = store.Create(8, 8, nullptr);  // a glyph page: kept for good
  const UiTextureId shown = store.Create(4, 4, nullptr, UiTextureUse::Picture);
  const UiTextureId unused = store.Create(4, 4, nullptr, UiTextureUse::Picture);
  const UiTextureId camera = store.AddExternal(42, 16, 16);
  CountingSink sink;
  store.Sync(sink);
  // Read before the sweep, because the store no longer knows this id once the picture is released.
  const UiTextureId unusedInSink = store.SinkId(unused);
  // 64 + 16 + 16 pixels at 4 bytes make 384. The external texture's 256 pixels are not counted.
  EXPECT_EQ(store.Bytes(), (8u * 8 + 4 * 4 * 2) * 4);

  EXPECT_EQ(store.ReleasePicturesExcept({shown, page}), 2u) << "the unused picture and the camera's entry";
  EXPECT_TRUE(store.Valid(page));
  EXPECT_TRUE(store.Valid(shown));
  EXPECT_FALSE(store.Valid(unused));
  EXPECT_FALSE(store.Valid(camera));
  EXPECT_EQ(store.Count(), 2u);
  EXPECT_EQ(store.Bytes(), (8u * 8 + 4 * 4) * 4);
  // The sweep has no sink at hand, so the sink's copy is destroyed only by this Sync.
  store.Sync(sink);
  EXPECT_EQ(sink.destroyed, std::vector<UiTextureId>{unusedInSink}) << "the camera's texture is its owner's";

  // A freed id serves the next texture, which reaches the sink afresh.
  const UiTextureId next = store.Create(2, 2, nullptr, UiTextureUse::Picture);
  EXPECT_TRUE(next == unused || next == camera);
  EXPECT_EQ(store.Width(next), 2);
  const int created = sink.created;
  store.Sync(sink);
  // A reused id must not inherit the sink texture of its former owner, or the new picture would
  // never be created there.
  EXPECT_EQ(sink.created, created + 1);
  EXPECT_NE(store.SinkId(next), 0u);
  // Nothing is listed as in use, so both remaining pictures, shown and next, go. The page survives
  // by its kind and not by being listed.
  EXPECT_EQ(store.ReleasePicturesExcept({}), 2u) << "glyph pages are never swept";
  EXPECT_TRUE(store.Valid(page));
}

}  // namespace
}  // namespace rubble
