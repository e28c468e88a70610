/*
 * Turns a level plan and a style's kit into scene objects. BuildingCells decides which cells of a
 * building get a piece and in what order. BuildBuilding creates the pieces in that order, while
 * BuildingSupportNodes runs the same function again to number them, so the support graph and the
 * list of bodies match only as long as both follow that one list. Trees and traffic draw their
 * layout from small local generators, which makes the order of draws part of the layout: one extra
 * draw shifts whatever comes after it.
 */
#include "game/scenes/city/city_pieces.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <set>
#include <string>

#include "content/city_meshes.h"
#include "content/effects.h"
#include "content/city_kit.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "game/destruction/building_supports.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "game/fracture/debris_chunks.h"
#include "game/scenes/city/city_behaviours.h"
#include "game/scenes/city/shell_faces.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace rubble {

using content::PieceShape;
using content::CityKit;

namespace {

// A tiny deterministic generator for layout choices (the shared one stays free for gameplay).
struct Dice {
  // Must not be zero: the shifts and xors below would then return zero for ever. The tree seed is
  // a nonzero constant and BuildTraffic sets the lowest bit of its seed.
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Both ends can come up: the remainder runs from 0 to 9999, so the fraction runs from 0 to 1 in
  // 10000 steps.
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10000u) / 9999.0f; }
  // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, so the sequence does not
  // advance.
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }
};

// Gives the object a mesh and its materials, one per submesh in order. The renderer is returned so
// that callers can switch off shadows or keep hold of it.
MeshRenderer& Draw(SceneObject& o, const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> materials) {
  o.AddComponent<MeshFilter>(mesh);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetSharedMaterials(std::move(materials));
  return r;
}

// Cells of each floor before the shell is cut out.
bool InFootprint(const BuildingPlan& b, int x, int y, int z) {
  const int w = b.width, d = b.depth;
  switch (b.shape) {
    case BuildingShape::Tower:
    case BuildingShape::Spire:
      return true;
    case BuildingShape::LShape:
      // The ground floor is a full rectangle; above it the quarter at high x and high z is
      // missing. On a 4 by 4 plan that is x and z both 2 or 3.
      return !(x >= (w + 1) / 2 && z >= (d + 1) / 2) || y == 0;
    case BuildingShape::Stepped: {
      // Floors per step, at least two. With 9 floors it is 3, so floors 0 to 2 have inset 0,
      // floors 3 to 5 inset 1 and floors 6 to 8 inset 2.
      const int every = std::max(2, b.floors / 3);
      int inset = y / every;
      // Without this cap a tall, narrow building would step in to nothing. A shorter side of 5
      // allows an inset of 2 and keeps one cell; a side of 4 allows 1 and keeps two.
      inset = std::min(inset, (std::min(w, d) - 1) / 2);
      return x >= inset && x < w - inset && z >= inset && z < d - inset;
    }
    case BuildingShape::Twin: {
      if (y < 2) return true;  // podium
      // A width of 6 gives towers of 2 columns with a gap of 2 between them. The tower at high x
      // ends one floor below the other.
      const int tower = std::max(1, w / 2 - 1);
      if (x < tower) return true;
      return x >= w - tower && y < b.floors - 1;
    }
  }
  return true;
}

// Accepts any coordinates, including -1 or one past the end, which count as open air. That lets
// callers ask about neighbours without checking bounds first.
bool InBuilding(const BuildingPlan& b, int x, int y, int z) {
  return x >= 0 && z >= 0 && x < b.width && z < b.depth && y >= 0 && y < b.floors && InFootprint(b, x, y, z);
}

// The sides of a piece that nobody sees while the building stands: those against a neighbour
// whose face covers them, those toward the hollow inside, and the underside on the ground.
// built: for each piece's cell, the sides its mesh covers.
std::uint8_t HiddenSides(const BuildingPlan& plan, const std::map<std::array<int, 3>, std::uint8_t>& built,
                         const PieceCell& c) {
  // One bit per side, numbered as in CellSideDirection, the same layout as the covers masks in
  // BuildBuilding.
  std::uint8_t hidden = 0;
  for (int side = 0; side < kCellSideCount; ++side) {
    const Vec3 d = CellSideDirection(side);
    const int x = c.x + static_cast<int>(d.x), y = c.y + static_cast<int>(d.y), z = c.z + static_cast<int>(d.z);
    bool covered = false;
    if (y < 0) {
      covered = true;  // the ground
    } else if (InBuilding(plan, x, y, z)) {
      // A cell of the solid with no entry is one that BuildingCells left out, so nobody can look
      // in from there. A neighbour that has a piece hides this side only if its mesh fills the
      // side facing back.
      const auto it = built.find({x, y, z});
      covered = it == built.end() || (it->second & (1u << OppositeCellSide(side))) != 0;
    }
    if (covered) hidden |= static_cast<std::uint8_t>(1u << side);
  }
  return hidden;
}

}  // namespace

// Walks floor by floor, then by row, then by column. The position in the result serves as the
// piece index elsewhere, so changing the loop order or the skip rule renumbers the pieces.
std::vector<PieceCell> BuildingCells(const BuildingPlan& b) {
  std::vector<PieceCell> cells;
  auto in = [&](int x, int y, int z) { return InBuilding(b, x, y, z); };
  for (int y = 0; y < b.floors; ++y) {
    for (int z = 0; z < b.depth; ++z) {
      for (int x = 0; x < b.width; ++x) {
        if (!in(x, y, z)) continue;
        // Top means nothing directly above, not just the last floor: the ledges of a stepped
        // building and the podium between twin towers count too and get roofs.
        const bool top = !in(x, y + 1, z);
        const bool edge = !in(x - 1, y, z) || !in(x + 1, y, z) || !in(x, y, z - 1) || !in(x, y, z + 1);
        if (!top && !edge) continue;  // hidden inside the shell
        PieceShape shape = PieceShape::Window;
        // The roof test comes first, so a column one floor high gets a roof piece even where the
        // door would go.
        if (top) {
          shape = b.shape == BuildingShape::Spire && y == b.floors - 1 ? PieceShape::Spire : PieceShape::Roof;
        } else if (y == 0 && z == 0 && x == b.width / 2) {
          // The door is on the z = 0 side in the middle column: column 2 for a width of 4 or of 5.
          shape = PieceShape::Door;
        } else if (b.color % 2 == 0 && y % 3 == 2) {
          // Buildings with an even colour number get a band of plain blocks on floors 2, 5, 8 and
          // so on.
          shape = PieceShape::Block;
        }
        cells.push_back({x, y, z, static_cast<int>(shape)});
      }
    }
  }
  return cells;
}

// Visits the whole solid, not only the shell, so that load can pass through the hollow cells as
// well.
std::vector<SupportNode> BuildingSupportNodes(const BuildingPlan& plan, float pieceSize, float floorHeight) {
  std::map<std::array<int, 3>, int> pieceAt;
  int n = 0;
  // Counts in the order in which BuildBuilding fills supports.pieces, so a node's number finds the
  // right body.
  for (const PieceCell& c : BuildingCells(plan)) pieceAt[{c.x, c.y, c.z}] = n++;
  std::vector<SupportNode> nodes;
  for (int y = 0; y < plan.floors; ++y)
    for (int z = 0; z < plan.depth; ++z)
      for (int x = 0; x < plan.width; ++x) {
        if (!InBuilding(plan, x, y, z)) continue;
        const auto it = pieceAt.find({x, y, z});
        // Must stay the same formula as the piece positions in BuildBuilding. Columns are centred
        // on the root: with a width of 4 they sit at -1.5, -0.5, 0.5 and 1.5 piece sizes.
        const Vec3 centre{(static_cast<float>(x) - static_cast<float>(plan.width - 1) * 0.5f) * pieceSize,
                          (static_cast<float>(y) + 0.5f) * floorHeight,
                          (static_cast<float>(z) - static_cast<float>(plan.depth - 1) * 0.5f) * pieceSize};
        nodes.push_back({Bounds(centre, {pieceSize, floorHeight, pieceSize}), it == pieceAt.end() ? -1 : it->second});
      }
  return nodes;
}

// Works in two passes: first it records what each cell's mesh covers, then it creates the pieces
// and trims the sides that their neighbours hide.
SceneObject& BuildBuilding(Engine& engine, const CityLayout& city, const BuildingPlan& plan, int index,
                           SceneObject* parent, const CityStyle& style) {
  const CityKit& kit = style.kit();
  SceneObject& root = engine.CreateObject("Building" + std::to_string(index), parent);
  root.GetTransform().SetLocalPosition(city.LotCenter(plan.blockX, plan.blockZ, plan.slot));

  const float ps = city.pieceSize, fh = city.floorHeight;
  const auto& wall = kit.Wall(plan.color);
  const std::vector<PieceCell> cells = BuildingCells(plan);
  // Worked out once per shape, since pieces of the same shape share a mesh. The kit needs a mesh
  // for every shape, in the order of PieceShape.
  std::array<std::uint8_t, content::kPieceShapeCount> covers{};
  for (std::size_t shape = 0; shape < covers.size(); ++shape)
    for (int side = 0; side < kCellSideCount; ++side)
      if (CoversCellSide(kit.pieces[shape]->Data(), side)) covers[shape] |= static_cast<std::uint8_t>(1u << side);
  // Has to be complete before the first piece is made: HiddenSides also looks at neighbours that
  // come later in the list, and would take a missing one for hollow space.
  std::map<std::array<int, 3>, std::uint8_t> built;
  for (const PieceCell& c : cells) built[{c.x, c.y, c.z}] = covers[static_cast<std::size_t>(c.shape)];
  ShellFaces& shell = root.AddComponent<ShellFaces>();
  BuildingSupports& supports = root.AddComponent<BuildingSupports>();
  int n = 0;
  for (const PieceCell& c : cells) {
    SceneObject& piece = engine.CreateObject("Piece" + std::to_string(n++), &root);
    piece.SetTag("Building");
    piece.SetLayer(kBuildingLayer);
    Transform& t = piece.GetTransform();
    t.SetLocalPosition({(static_cast<float>(c.x) - static_cast<float>(plan.width - 1) * 0.5f) * ps,
                        (static_cast<float>(c.y) + 0.5f) * fh,
                        (static_cast<float>(c.z) - static_cast<float>(plan.depth - 1) * 0.5f) * ps});
    // The kit's meshes are stretched to the cell by scale alone, so one mesh serves any piece size
    // and floor height.
    t.SetLocalScale({ps, fh, ps});
    const auto shape = static_cast<PieceShape>(c.shape);
    Draw(piece, kit.pieces[static_cast<std::size_t>(c.shape)], {wall, kit.Accent(shape)});
    RigidBody& body = piece.AddComponent<RigidBody>();
    // Added for every cell in list order, with no gaps; the graph built below refers to bodies by
    // this position.
    supports.pieces.emplace_back(&body);
    // Held in place while the building stands, so gravity and neighbours do not push the pieces
    // about.
    body.SetKinematic(true);
    body.SetMass(2);
    body.SetDrag(0.1f);
    piece.AddComponent<BoxCollider>();
    const auto& whole = kit.pieces[static_cast<std::size_t>(c.shape)];
    // Getting the same pointer back means there was nothing to trim, and the piece then keeps the
    // shared mesh and needs no entry in the shell.
    if (auto drawn = ShellMesh(whole, HiddenSides(plan, built, c)); drawn != whole) {
      DebrisChunks::Alias(drawn, whole);  // a piece showing its shell still breaks like itself
      piece.GetComponent<MeshFilter>()->SetSharedMesh(std::move(drawn));
      shell.Add(piece, whole);
    }
  }

  supports.graph = SupportGraph(BuildingSupportNodes(plan, city.pieceSize, city.floorHeight), 0.0f);

  // Effects: the break dust is the building's own particle system (played by every break);
  // a fire burst goes off when a hit finishes the building.
  root.AddConfigured<ParticleSystem>([](ParticleSystem& dust) {
    content::ConfigureBreakDust(dust);
    dust.playOnAwake = false;
  });
  // Placed at half the building's height: 10 floors of 4 units put it at 20.
  SceneObject& flash = engine.CreateObject("BreakFlash", &root);
  flash.GetTransform().SetLocalPosition({0, fh * static_cast<float>(plan.floors) * 0.5f, 0});
  flash.AddConfigured<ParticleSystem>([](ParticleSystem& fire) {
    content::ConfigureExplosion(fire);
    fire.startSize = {4.0f, 9.0f};
    fire.shapeRadius = 5.0f;
  });
  // Switched off so that the burst does not play when the level starts; Destruction gets the
  // object below.
  flash.SetActive(false);

  root.AddConfigured<Destruction>([&](Destruction& d) {
    d.Health = plan.health;
    d.soundOnBreak = true;
    d.clips = {content::BreakClip(0), content::BreakClip(1), content::BreakClip(2)};
    d.particlesOnBreak = true;
    d.destParticles = flash;
  });
  root.AddComponent<BuildingCollapse>();
  return root;
}

SceneObject& BuildBuildingSet(Engine& engine, const LevelSet& set, const LevelPlan& level, const CityStyle& style) {
  SceneObject& root = engine.CreateObject("Buildings_Level" + std::to_string(level.level));
  // Inactive before its children exist, so that nothing of the template registers anywhere.
  root.SetActive(false);
  int i = 0;
  // The index only makes the names distinct: Building0, Building1 and so on, in the order of the
  // level's list.
  for (const BuildingPlan& b : level.buildings) BuildBuilding(engine, set.city, b, i++, &root, style);
  return root;
}

void BuildCityFloor(Engine& engine, const CityLayout& city, const LevelPlan& level, SceneObject& parent,
                    const CityStyle& style) {
  const CityKit& kit = style.kit();
  const float ex = city.ExtentX() * 0.5f, ez = city.ExtentZ() * 0.5f;
  const float margin = 220;

  // The box is 1 thick and centred at -0.5, so its top lies exactly at y = 0, where the grass is
  // drawn. It reaches 220 units past the city, far less than the drawn grass.
  SceneObject& ground = engine.CreateObject("Ground", &parent);
  ground.GetTransform().SetLocalPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({2 * (ex + margin), 1, 2 * (ez + margin)});

  // These are submesh numbers: kit.floor must list its materials in this order, and the count
  // passed to CityFloorMesh must grow with the list.
  enum Sub { kGrass, kRoad, kWalk, kLine, kPlaza };
  std::vector<content::FloorRect> rects;
  std::vector<Vec3> lawns;  // centres of lots without a building
  // The grass runs on far past the farthest camera's reach (the dragon's view from its pads
  // looks across the whole city), so no view ever finds the floor's edge: fog swallows it.
  const float horizon = 3000;
  // Surfaces are stacked by height, each a little above what it covers: grass 0, road 0.02, lane
  // marks 0.04, pavement 0.25, lots 0.27, park lawn 0.3, park paths 0.32. Equal heights would
  // flicker where different surfaces overlap.
  rects.push_back({-ex - horizon, -ez - horizon, ex + horizon, ez + horizon, 0.0f, kGrass});
  rects.push_back({-ex, -ez, ex, ez, 0.02f, kRoad});
  for (int bz = 0; bz < city.blocksZ; ++bz) {
    for (int bx = 0; bx < city.blocksX; ++bx) {
      const Vec3 c = city.BlockCenter(bx, bz);
      const float h = city.blockSize * 0.5f;
      rects.push_back({c.x - h, c.z - h, c.x + h, c.z + h, 0.25f, kWalk});
      if (city.IsPark(bx, bz)) {
        rects.push_back({c.x - h + 2.5f, c.z - h + 2.5f, c.x + h - 2.5f, c.z + h - 2.5f, 0.3f, kGrass});
        rects.push_back({c.x - 1.5f, c.z - h + 2.5f, c.x + 1.5f, c.z + h - 2.5f, 0.32f, kPlaza});
        rects.push_back({c.x - h + 2.5f, c.z - 1.5f, c.x + h - 2.5f, c.z + 1.5f, 0.32f, kPlaza});
      } else {
        const float q = city.blockSize * 0.25f;
        for (int s = 0; s < 4; ++s) {
          // The slot's low bit picks the side in x and the next bit the side in z, so slot 2 is at
          // low x and high z.
          const float lx = c.x + ((s % 2 == 0) ? -q : q), lz = c.z + ((s / 2 == 0) ? -q : q);
          // Leaves 1.8 units of pavement around each lot. A block of 40 gives q = 10 and r = 8.2,
          // so lots are 16.4 wide with 3.6 between them.
          const float r = q - 1.8f;
          const bool built = std::any_of(level.buildings.begin(), level.buildings.end(), [&](const BuildingPlan& b) {
            return b.blockX == bx && b.blockZ == bz && b.slot == s;
          });
          rects.push_back({lx - r, lz - r, lx + r, lz + r, 0.27f, built ? kPlaza : kGrass});
          if (!built) lawns.push_back({lx, 0.27f, lz});
        }
      }
    }
  }
  // Dashed centre lines, skipping the crossings.
  const float step = city.blockSize + city.roadWidth;
  // There is one road more than there are blocks, as the city has a road along both outer edges.
  for (int i = 0; i <= city.blocksX; ++i) {
    const float x = -ex + city.roadWidth * 0.5f + step * static_cast<float>(i);
    for (int bz = 0; bz < city.blocksZ; ++bz) {
      const float z0 = -ez + city.roadWidth + step * static_cast<float>(bz);
      // Dashes are 3 long and start every 6. On a block of 40 they start at 1.5, 7.5 and so on up
      // to 31.5, six in all; one at 37.5 would pass the limit of 39.
      for (float z = z0 + 1.5f; z + 3 <= z0 + city.blockSize - 1.0f; z += 6)
        rects.push_back({x - 0.2f, z, x + 0.2f, z + 3, 0.04f, kLine, true});
    }
  }
  for (int i = 0; i <= city.blocksZ; ++i) {
    const float z = -ez + city.roadWidth * 0.5f + step * static_cast<float>(i);
    for (int bx = 0; bx < city.blocksX; ++bx) {
      const float x0 = -ex + city.roadWidth + step * static_cast<float>(bx);
      for (float x = x0 + 1.5f; x + 3 <= x0 + city.blockSize - 1.0f; x += 6)
        rects.push_back({x, z - 0.2f, x + 3, z + 0.2f, 0.04f, kLine, true});
    }
  }
  SceneObject& floor = engine.CreateObject("CityFloor", &parent);
  auto floorMesh = Mesh::Create(content::CityFloorMesh(rects, 5));
  Draw(floor, floorMesh, {kit.floor.begin(), kit.floor.end()}).castShadows = false;

  // Landing pads on the empty lots (decoration: the launch pads are around the city's edge).
  if (style.lotPads && kit.launchPad) {
    SceneObject& pads = engine.CreateObject("LotPads", &parent);
    int k = 0;
    for (const Vec3& lawn : lawns) {
      SceneObject& p = engine.CreateObject("LotPad" + std::to_string(k++), &pads);
      p.GetTransform().SetLocalPosition(lawn);
      p.GetTransform().SetLocalScale({1.6f, 0.6f, 1.6f});
      Draw(p, kit.launchPad, kit.padMaterials).castShadows = false;
    }
  }

  // Trees: groves in the parks and a ring around the outskirts.
  SceneObject& trees = engine.CreateObject("Trees", &parent);
  // A fixed seed, so the trees do not depend on the traffic seed. Parks draw first and look the
  // same on every level of a city; lawns and outskirts follow, so their trees vary with the empty
  // lots.
  Dice dice{0xC17Eu};
  int n = 0;
  auto tree = [&](Vec3 at, float scale) {
    SceneObject& t = engine.CreateObject("Tree" + std::to_string(n), &trees);
    const int v = dice.Below(2);
    t.GetTransform().SetLocalPosition(at);
    t.GetTransform().SetLocalScale({scale, scale, scale});
    t.GetTransform().SetLocalEulerAngles({0, dice.Range(0, 360), 0});
    // The remainder keeps the choice valid for a kit with a single tree mesh. The leaf colour
    // moves on with the tree count, so neighbours tend to differ.
    Draw(t, kit.trees[static_cast<std::size_t>(v) % kit.trees.size()],
         {kit.trunk, kit.leaves[static_cast<std::size_t>(n++ + v) % kit.leaves.size()]});
  };
  // Must come before the first call of tree, which takes a remainder by the number of meshes.
  if (kit.trees.empty()) return;
  for (const auto& p : city.parks) {
    if (!style.parkTrees) break;
    const Vec3 c = city.BlockCenter(p[0], p[1]);
    const float h = city.blockSize * 0.5f - 5;
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) {
        // Four places per axis, at -0.75, -0.25, 0.25 and 0.75 of h. A block of 40 has h = 15, so
        // the inner ones lie at 3.75 and are dropped by the path test, leaving the four corner
        // trees.
        const float fx = -h + (2 * h) * (static_cast<float>(i) + 0.5f) / 4, fz = -h + (2 * h) * (static_cast<float>(k) + 0.5f) / 4;
        if (std::fabs(fx) < 4 || std::fabs(fz) < 4) continue;  // keep the paths clear
        tree(c + Vec3{fx + dice.Range(-1.5f, 1.5f), 0.3f, fz + dice.Range(-1.5f, 1.5f)}, dice.Range(1.0f, 1.5f));
      }
  }
  for (const Vec3& lawn : lawns) {
    if (!style.lawnTrees) break;
    const int count = 1 + dice.Below(3);
    for (int i = 0; i < count; ++i)
      tree(lawn + Vec3{dice.Range(-5, 5), 0, dice.Range(-5, 5)}, dice.Range(0.8f, 1.3f));
  }
  for (int side = 0; side < 4 && style.outskirtTrees; ++side) {
    // Even sides run along x and odd ones along z, so the length comes from one extent and the
    // distance outward from the other.
    const float len = side % 2 == 0 ? ex : ez;
    for (float s = -len; s <= len; s += 9) {
      for (int row = 0; row < 2; ++row) {
        // The rows stand 8 and 17 units outside the city, give or take 2, and a further shift of
        // up to 2 below breaks up the straight line.
        const float off = (side % 2 == 0 ? ez : ex) + 8 + 9 * static_cast<float>(row) + dice.Range(-2, 2);
        Vec3 at = side == 0 ? Vec3{s, 0, -off} : side == 1 ? Vec3{off, 0, s} : side == 2 ? Vec3{s, 0, off} : Vec3{-off, 0, s};
        at.x += dice.Range(-2, 2);
        at.z += dice.Range(-2, 2);
        tree(at, dice.Range(1.1f, 1.8f));
      }
    }
  }
}

SceneObject& BuildCar(Engine& engine, int paint, SceneObject* parent, const CityStyle& style) {
  const CityKit& kit = style.kit();
  SceneObject& car = engine.CreateObject("TrafficCar", parent);
  car.SetTag("TrafficCar");
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetMass(800);
  body.SetUseGravity(!style.carsFly);
  // The car can turn about the vertical axis but physics cannot tip it over.
  body.SetConstraints(Freeze::RotationX | Freeze::RotationZ);
  BoxCollider& box = car.AddComponent<BoxCollider>();
  box.SetSize({1.8f, 1.4f, 4.2f});
  // With a height of 1.4 this puts the underside at 0.06 above the car's origin, just clear of the
  // road.
  box.SetCenter({0, 0.76f, 0});
  // The paint has to be first, followed by the kit's parts, to match the order of the car mesh's
  // submeshes.
  std::vector<std::shared_ptr<Material>> materials{kit.CarPaint(paint)};
  materials.insert(materials.end(), kit.carParts.begin(), kit.carParts.end());
  MeshRenderer& renderer = Draw(car, kit.car, std::move(materials));

  SceneObject& fire = engine.CreateObject("Fire", &car);
  fire.GetTransform().SetLocalPosition({0, 1.2f, 0.8f});
  fire.GetTransform().SetLocalEulerAngles({-90, 0, 0});
  fire.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureCarFire(ps); });
  fire.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::FireClip();
    s.loop = true;
    s.volume = 0.35f;
    s.playOnEnable = true;
  });
  // Flames and the looping sound stay off until the object is activated; CarHealth holds it for
  // that.
  fire.SetActive(false);

  car.AddConfigured<CarHealth>([&](CarHealth& h) {
    h.fire = fire;
    h._renderer = renderer;
  });
  return car;
}

std::vector<Handle<SceneObject>> BuildTraffic(Engine& engine, const CityLayout& city, SceneObject& parent,
                                              std::uint32_t seed, const CityStyle& style) {
  std::vector<Handle<SceneObject>> cars;
  // Setting the lowest bit keeps the state from being zero. It also means that seeds 6 and 7 give
  // the same traffic.
  Dice dice{seed | 1u};
  const float ex = city.ExtentX() * 0.5f, ez = city.ExtentZ() * 0.5f;
  const float step = city.blockSize + city.roadWidth;
  SceneObject& traffic = engine.CreateObject("Traffic", &parent);
  int paint = 0;
  // Parked: along the kerb of the roads running along x, nose along the road.
  std::set<std::pair<int, int>> used;
  // This is the number of tries, not of cars: a try that lands on a taken place is dropped, so
  // fewer cars may be parked.
  for (int i = 0; i < city.parkedCars; ++i) {
    const int road = dice.Below(city.blocksZ + 1);
    const int block = dice.Below(city.blocksX);
    const int spot = dice.Below(5);
    const int side = dice.Below(2);
    // Road 1, block 2, spot 3 gives the key 123. Keys stay distinct for up to ten blocks along x;
    // the side is kept apart in the pair.
    if (!used.insert({road * 100 + block * 10 + spot, side}).second) continue;
    const float zc = -ez + city.roadWidth * 0.5f + step * static_cast<float>(road);
    const float z = zc + (side == 0 ? -1 : 1) * (city.roadWidth * 0.5f - 1.4f);
    // Spots are 4, 11.5, 19, 26.5 and 34 units along the block, so a car of 4.2 has room between
    // its neighbours.
    const float x = -ex + city.roadWidth + step * static_cast<float>(block) + 4 + static_cast<float>(spot) * 7.5f;
    SceneObject& car = BuildCar(engine, paint++, &traffic, style);
    car.SetName("ParkedCar" + std::to_string(i));
    car.GetTransform().SetPosition({x, style.carHeight, z});
    car.GetTransform().SetEulerAngles({0, side == 0 ? 90.0f : 270.0f, 0});
    cars.emplace_back(&car);
  }
  // Driving: clockwise loops around a block, on the right-hand lane.
  for (int i = 0; i < city.drivingCars; ++i) {
    const int bx = dice.Below(city.blocksX), bz = dice.Below(city.blocksZ);
    const Vec3 c = city.BlockCenter(bx, bz);
    // Comes to half a block plus 0.28 of the road width, which is on the block's side of the
    // centre line. A block of 40 and a road of 10 give 22.8, with the centre line at 25.
    const float r = city.blockSize * 0.5f + city.roadWidth * 0.5f - city.roadWidth * 0.22f;
    std::vector<Vec3> loop = {{c.x - r, 0, c.z - r}, {c.x - r, 0, c.z + r}, {c.x + r, 0, c.z + r}, {c.x + r, 0, c.z - r}};
    const int start = dice.Below(4);
    SceneObject& car = BuildCar(engine, paint++, &traffic, style);
    car.SetName("DrivingCar" + std::to_string(i));
    const Vec3 a = loop[static_cast<std::size_t>(start)], b = loop[static_cast<std::size_t>((start + 1) % 4)];
    // Starts part of the way along a leg, away from the corners, so that the car already faces its
    // next waypoint.
    const Vec3 at = Vec3::Lerp(a, b, dice.Range(0.2f, 0.7f));
    car.GetTransform().SetPosition({at.x, style.carHeight, at.z});
    car.GetTransform().SetRotation(Quat::LookRotation((b - a).Normalized(), Vec3::Up()));
    car.AddConfigured<TrafficDriver>([&](TrafficDriver& d) {
      d.waypoints = loop;
      // The end of the leg the car stands on. From start 3 it wraps round to 0.
      d.nextWaypoint = (start + 1) % 4;
      d.speed = dice.Range(style.carSpeedMin, style.carSpeedMax);
    });
    cars.emplace_back(&car);
  }
  return cars;
}

std::vector<Handle<SceneObject>> BuildStreetLamps(Engine& engine, const CityLayout& city, SceneObject& parent,
                                                  const CityStyle& style) {
  const CityKit& kit = style.kit();
  std::vector<Handle<SceneObject>> lamps;
  // Leaves before the root is created, so a style without lamps gets no empty object.
  if (!style.streetLamps || !kit.lamp) return lamps;
  SceneObject& root = engine.CreateObject("StreetLamps", &parent);
  const float h = city.blockSize * 0.5f - 1.2f;  // on the pavement, just inside the kerb
  // Corners and side middles of a block; the arm reaches out over the road.
  struct Spot {
    float x, z, yaw;
  };
  // Yaw turns the lamp's local z axis outward from the block: 0 at the high z side, 90 at the high
  // x side, and the diagonals at the corners.
  const Spot spots[] = {{-h, -h, 225}, {h, -h, 135}, {h, h, 45}, {-h, h, 315}, {0, -h, 180}, {h, 0, 90}, {0, h, 0}, {-h, 0, 270}};
  int n = 0;
  for (int bz = 0; bz < city.blocksZ; ++bz) {
    for (int bx = 0; bx < city.blocksX; ++bx) {
      const Vec3 c = city.BlockCenter(bx, bz);
      for (const Spot& s : spots) {
        SceneObject& lamp = engine.CreateObject("Lamp" + std::to_string(n++), &root);
        lamp.GetTransform().SetPosition({c.x + s.x, 0.25f, c.z + s.z});
        lamp.GetTransform().SetEulerAngles({0, s.yaw, 0});
        Draw(lamp, kit.lamp, kit.lampMaterials).castShadows = false;
        if (kit.lightPool && kit.lightPoolMaterial) {
          SceneObject& pool = engine.CreateObject("LightPool", &lamp);
          // The lamp stands 1.2 inside the kerb, so 1.7 forward from the middle of a side is 0.5
          // out over the road. The height comes to 0.08, just above the lane marks at 0.04.
          pool.GetTransform().SetLocalPosition({0, -0.17f, 1.7f});
          Draw(pool, kit.lightPool, {kit.lightPoolMaterial}).castShadows = false;
          pool.SetActive(false);  // off by day; the night's lights switch it on
        }
        lamps.emplace_back(&lamp);
      }
    }
  }
  return lamps;
}

std::vector<Handle<SceneObject>> BuildLaunchPads(Engine& engine, const CityLayout& city, SceneObject& parent,
                                                 const CityStyle& style) {
  const CityKit& kit = style.kit();
  std::vector<Handle<SceneObject>> pads;
  SceneObject& root = engine.CreateObject("LaunchPads", &parent);
  const float rx = city.ExtentX() * 0.5f + 14, rz = city.ExtentZ() * 0.5f + 14;
  for (int i = 0; i < city.launchPads; ++i) {
    // The half step turns the ring so that four pads lie at 45, 135, 225 and 315 degrees, not
    // straight along the axes.
    const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(city.launchPads);
    // On the rectangle around the city, not a circle: pads sit just outside the outer road.
    const float cx = std::cos(a), cz = std::sin(a);
    // Stretches the direction until it meets the nearer edge of the rectangle. With rx = 100, rz =
    // 60 and 45 degrees the candidates are about 141 and 85; 85 wins and the pad lands at (60,
    // 60). The small floor avoids dividing by zero along an axis.
    const float k = std::min(rx / std::max(std::fabs(cx), 1e-3f), rz / std::max(std::fabs(cz), 1e-3f));
    SceneObject& pad = engine.CreateObject("LaunchPad" + std::to_string(i), &root);
    pad.GetTransform().SetPosition({cx * k, 3.0f, cz * k});
    pad.GetTransform().SetRotation(Quat::LookRotation(Vec3{-cx, 0, -cz}.Normalized(), Vec3::Up()));
    SceneObject& base = engine.CreateObject("Base", &pad);
    // Cancels the pad's own height of 3, so the drawn base stands on the ground while the pad's
    // origin stays above it.
    base.GetTransform().SetLocalPosition({0, -3.0f, 0});
    Draw(base, kit.launchPad, kit.padMaterials);
    pads.emplace_back(&pad);
  }
  return pads;
}

}  // namespace rubble
