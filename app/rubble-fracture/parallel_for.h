#pragma once
// The tool's per-fragment work (checks, files) on several threads: fragments are independent,
// and one thread left most of a run's wall time waiting on formatting and the disk.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rubble::tool {

/// Calls body(i) once for every i in [0, count), on up to eight threads, in no particular order;
/// returns when every call has returned. The first exception thrown by a call is rethrown here.
template <typename Body>
void ParallelFor(std::size_t count, Body&& body) {
  const std::size_t threads = std::min<std::size_t>({count, 8, std::max(1u, std::thread::hardware_concurrency())});
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        body(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  try {
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one do the work.
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace rubble::tool
