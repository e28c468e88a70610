#pragma once
// A fracture spread over frames: each Step is one frame of work (one cut), so a timed routine
// can call it once per frame. The result equals Fragmenter::Fracture for the same random numbers.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "fracture/fracture_options.h"
#include "fracture/fragment_data.h"
#include "fracture/mesh_slicer.h"
#include "fracture/random_source.h"
#include "platform/math/mesh_data.h"

namespace rubble::fracture {

class FractureJob {
 public:
  /// random must outlive the job; onCompletion (may be empty) runs in the last step.
  FractureJob(const MeshData& mesh, FractureOptions options, RandomSource& random,
              std::function<void()> onCompletion = {});

  /// One frame: queues the pieces of the previous cut, then makes the next cut, or, when enough
  /// pieces exist, builds all fragments and calls onCompletion. Returns true while another frame
  /// is needed.
  bool Step();

  bool Done() const { return done_; }
  /// Cuts made so far.
  std::int32_t CutCount() const { return cuts_; }
  /// Fragment meshes, in queue order; filled by the last step.
  const std::vector<MeshData>& Fragments() const { return fragments_; }
  std::vector<MeshData> TakeFragments() { return std::move(fragments_); }
  /// Pieces waiting in the queue (for inspection between frames).
  const std::deque<FragmentData>& Pieces() const { return queue_; }

 private:
  FractureOptions options_;
  RandomSource* random_;
  std::function<void()> onCompletion_;
  std::deque<FragmentData> queue_;
  std::optional<SlicedPieces> pending_;
  std::vector<MeshData> fragments_;
  std::int32_t cuts_ = 0;
  bool done_ = false;
};

}  // namespace rubble::fracture
