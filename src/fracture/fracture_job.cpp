/*
 * Runs a fracture as a resumable loop over a first-in, first-out queue of pieces. A step takes the
 * oldest piece, cuts it and parks the two halves in pending_; the next step queues them. Once the
 * queue holds enough pieces, one last step turns them into meshes and reports completion.
 */
#include "fracture/fracture_job.h"

#include <utility>

#include "fracture/fragmenter.h"

namespace rubble::fracture {

FractureJob::FractureJob(const MeshData& mesh, FractureOptions options, RandomSource& random,
                         std::function<void()> onCompletion)
    : options_(std::move(options)), random_(&random), onCompletion_(std::move(onCompletion)) {
  queue_.emplace_back(mesh);
}

bool FractureJob::Step() {
  if (done_) return false;
  if (pending_) {
    queue_.push_back(std::move(pending_->topSlice));
    queue_.push_back(std::move(pending_->bottomSlice));
    pending_.reset();
  }
  // With fragmentCount 3 the queue reaches 1, 2, then 3 pieces: two cuts, and the third call
  // builds the fragments. A count of 1 or less makes no cut.
  if (static_cast<std::int64_t>(queue_.size()) < options_.fragmentCount) {
    FragmentData piece = std::move(queue_.front());
    queue_.pop_front();
    // The slicer leaves the bounds of its halves unset, and the cut below goes through their
    // center.
    piece.CalculateBounds();
    const Vec3 normal = Fragmenter::RandomCutNormal(options_, *random_);
    pending_ = MeshSlicer::Slice(piece, normal, piece.Bounds.center, options_.textureScale, options_.textureOffset);
    ++cuts_;
    return true;
  }
  std::int32_t i = 0;
  for (const FragmentData& piece : queue_) {
    std::vector<MeshData> parts = Fragmenter::CreateFragment(piece, options_.detectFloatingFragments, i);
    for (MeshData& m : parts) fragments_.push_back(std::move(m));
  }
  // Set before the callback, so a Step made from inside it returns at once.
  done_ = true;
  if (onCompletion_) onCompletion_();
  return false;
}

}  // namespace rubble::fracture
