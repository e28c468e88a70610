#pragma once
// A draw sink that rasterises UI batches on the CPU into an RGBA8 image (alpha blending,
// bilinear texture sampling, clip rectangles) and can save it as a PNG. Used for headless
// screenshots of the UI and in tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/draw_list.h"

namespace rubble {

class SoftwareSink : public UiDrawSink {
 public:
  SoftwareSink(int width, int height, Color clear = Color::Black());

  UiTextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void UpdateTexture(UiTextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  /// Drops the pixels; the slot reads as plain white.
  void DestroyTexture(UiTextureId texture) override;
  /// Clears the image and draws the batches.
  void Submit(const UiDrawList& list) override;

  int Width() const { return width; }
  int Height() const { return height; }
  /// Pixel at (x, y), top-left origin.
  Color Pixel(int x, int y) const;
  const std::vector<std::uint8_t>& Pixels() const { return image; }
  bool SavePng(const std::string& path) const;
  int Submits() const { return submits; }

 private:
  struct Texture {
    int w = 1, h = 1;
    std::vector<std::uint8_t> rgba{255, 255, 255, 255};
  };
  Color Sample(const Texture& t, Vec2 uv) const;
  void Triangle(const UiBatch& b, const Texture& t, const UiVertex& v0, const UiVertex& v1, const UiVertex& v2);

  int width, height;
  Color clear;
  std::vector<std::uint8_t> image;
  std::vector<float> accum;  // linear RGBA while drawing
  std::vector<Texture> textures;  // index = id; 0 is white
  int submits = 0;
};

}  // namespace rubble
