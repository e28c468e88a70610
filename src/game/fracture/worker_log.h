#pragma once
// The fracture library may warn from a worker thread (a fracture run beside the frame), while
// the game's log is written from the main thread only: lines from other threads wait in a
// locked queue until the main thread hands them on.
#include <string_view>

#include "fracture/log.h"

namespace rubble {

/// Notes the calling thread as the main thread and routes the library's lines to the game's
/// log: at once from the main thread, through the queue from any other.
void InstallFractureLogRelay();
/// Writes the queued lines of worker threads to the game's log (main thread).
void FlushFractureWorkerLog();

}  // namespace rubble
