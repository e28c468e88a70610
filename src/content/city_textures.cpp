#include "content/city_textures.h"

#include <algorithm>

namespace rubble::content {
namespace {

struct Noise {
  std::uint32_t s;
  // Signed small variation in -amount..amount.
  int Next(int amount) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return amount > 0 ? static_cast<int>(s % static_cast<std::uint32_t>(2 * amount + 1)) - amount : 0;
  }
};

std::uint8_t Channel(int base, int delta) { return static_cast<std::uint8_t>(std::clamp(base + delta, 0, 255)); }

}  // namespace

Picture MakeWallPicture(WallPicture kind, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint32_t seed, int size) {
  Picture p;
  p.size = std::max(8, size);
  const int n = p.size;
  p.rgba.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
  Noise noise{seed * 2654435761u + 77u};
  // Per-brick (or per-panel) shade, drawn once per cell so a whole brick shares it.
  const int brickRows = 12, brickCols = 5;
  const int rowH = std::max(1, n / brickRows), colW = std::max(2, n / brickCols);
  // Rows and columns as they fall on this size (a partial row at the top, a shifted half brick).
  const int rowsDrawn = n / rowH + 1, colsDrawn = (n + colW) / colW + 1;
  std::vector<int> cellShade(static_cast<std::size_t>(rowsDrawn * colsDrawn));
  for (int& s : cellShade) s = noise.Next(kind == WallPicture::Brick ? 22 : 8);

  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      int dr = 0, dg = 0, db = 0;
      const int grain = noise.Next(kind == WallPicture::Plaster ? 6 : 10);
      switch (kind) {
        case WallPicture::Brick: {
          const int row = y / rowH;
          const int shift = (row % 2) * (colW / 2);
          const int col = (x + shift) / colW;
          const bool mortar = (y % rowH) == 0 || ((x + shift) % colW) == 0;
          if (mortar) {
            dr = dg = db = 0;
            p.rgba[static_cast<std::size_t>((y * n + x) * 4) + 0] = Channel(200, grain);
            p.rgba[static_cast<std::size_t>((y * n + x) * 4) + 1] = Channel(192, grain);
            p.rgba[static_cast<std::size_t>((y * n + x) * 4) + 2] = Channel(180, grain);
            p.rgba[static_cast<std::size_t>((y * n + x) * 4) + 3] = 255;
            continue;
          }
          const int s = cellShade[static_cast<std::size_t>(row * colsDrawn + col)];
          dr = s + grain;
          dg = s / 2 + grain;
          db = s / 2 + grain;
          break;
        }
        case WallPicture::Concrete: {
          // Large cast panels with dark seams and a few pores.
          const bool seam = (y % (n / 2)) < 1 || (x % (n / 2)) < 1;
          const int pore = noise.Next(60) > 57 ? -40 : 0;
          const int s = seam ? -45 : pore;
          dr = dg = db = s + grain;
          break;
        }
        case WallPicture::Plaster: {
          dr = dg = db = grain + (y > n - 4 ? -25 : 0);  // a darker band where the floor meets
          break;
        }
        case WallPicture::Office: {
          // Dark glass bands between light spandrel panels, mullions every eighth.
          const bool spandrel = (y % (n / 3)) < n / 12;
          const bool mullion = (x % (n / 4)) < 2;
          const int s = spandrel || mullion ? 60 : -30 + (y % (n / 3)) / 2;  // a soft reflection gradient
          dr = s + grain / 2;
          dg = s + grain / 2;
          db = s + 10 + grain / 2;
          break;
        }
      }
      auto* px = &p.rgba[static_cast<std::size_t>((y * n + x) * 4)];
      px[0] = Channel(r, dr);
      px[1] = Channel(g, dg);
      px[2] = Channel(b, db);
      px[3] = 255;
    }
  }
  return p;
}

Picture MakeGroundPicture(GroundPicture kind, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint32_t seed,
                          int size) {
  Picture p;
  p.size = std::max(8, size);
  const int n = p.size, half = n / 2;
  p.rgba.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
  Noise noise{seed * 2654435761u + 911u};
  // Each quarter of the tile gets its own shade, so a laid floor is not one flat colour; the
  // shades of diagonal squares are paired, which makes the mowing (or checker) pattern.
  const int squareShade[4] = {noise.Next(6), noise.Next(6), noise.Next(6), noise.Next(6)};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int square = (y >= half ? 2 : 0) + (x >= half ? 1 : 0);
      const bool light = ((x >= half) != (y >= half));
      int dr = 0, dg = 0, db = 0;
      switch (kind) {
        case GroundPicture::Grass: {
          // Blades: short dark and light streaks along the mowing direction of each square.
          const int blade = noise.Next(14);
          const int stripe = (light ? 9 : -7) + squareShade[square];
          dr = stripe / 2 + blade / 2;
          dg = stripe + blade;
          db = stripe / 2 + blade / 3;
          if (noise.Next(100) > 97) dr = dg = db = -35;  // a bare fleck
          break;
        }
        case GroundPicture::Concrete: {
          const bool joint = (x % half) == 0 || (y % half) == 0;
          const int pore = noise.Next(60) > 56 ? -30 : 0;
          dr = dg = db = (joint ? -50 : squareShade[square] + pore) + noise.Next(7);
          break;
        }
        case GroundPicture::Checker: {
          const bool line = (x % half) == 0 || (y % half) == 0;
          dr = dg = db = (line ? -70 : (light ? 28 : -22) + squareShade[square]) + noise.Next(5);
          break;
        }
      }
      auto* px = &p.rgba[static_cast<std::size_t>((y * n + x) * 4)];
      px[0] = Channel(r, dr);
      px[1] = Channel(g, dg);
      px[2] = Channel(b, db);
      px[3] = 255;
    }
  }
  return p;
}

}  // namespace rubble::content
