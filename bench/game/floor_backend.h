#pragma once
// The floor a frame is measured against: a backend that draws exactly the triangles the
// renderer hands it (the same meshes, instances and camera) with the least a lit picture needs:
// one pass into a 720p target, a colour per material, a sun term and one shadow-map lookup
// into a shadow map drawn once and kept. No sky, effects, overlay, fog, textures or
// post-processing. Plain GL through an offscreen EGL context.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_backend.h"

namespace rubble::bench {

/// The floor of the game's last frame, drawn on request (empty once the backend is gone).
struct FloorProbe {
  std::function<double()> drawFloor;  ///< draws it, waits for the GL, returns the milliseconds
  /// The floor's last picture, top row first (to look at beside the game's).
  std::function<bool(std::vector<std::uint8_t>& rgba, int& w, int& h)> readFloor;
  FrameStats stats;                   ///< what that drawing issued
};

/// The game's offscreen GL backend with the floor beside it (each in its own GL context); null
/// with the reason in error when no offscreen GL context can be made.
std::unique_ptr<RenderBackend> CreateGameWithFloor(int width, int height, std::shared_ptr<FloorProbe> probe,
                                                   std::string& error);

}  // namespace rubble::bench
