#pragma once
// Work that runs beside the frame on a thread of its own; where no thread can start (a
// browser build without threads, a machine out of them) it runs at once instead, so the
// result still comes, only late by its own time.
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace rubble {

inline void RunBesideFrame(std::function<void()> work) {
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    work();
  }
}

}  // namespace rubble
