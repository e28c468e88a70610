/*
 * Passes the fracture library's log lines to the game's log: lines from the main thread are
 * written at once, others are copied into a queue guarded by a mutex. InstallFractureLogRelay must
 * run first, on the main thread, and FlushFractureWorkerLog must then be called there regularly,
 * or worker lines stay queued.
 */
#include "game/fracture/worker_log.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace rubble {
namespace {

struct Relay {
  std::thread::id mainThread;
  std::mutex mutex;
  std::vector<std::pair<fracture::LogLevel, std::string>> queued;
};

Relay& TheRelay() {
  static Relay relay;
  return relay;
}

void Write(fracture::LogLevel level, std::string_view text) {
  Log::Write(level == fracture::LogLevel::Info      ? LogLevel::Info
             : level == fracture::LogLevel::Warning ? LogLevel::Warning
                                                    : LogLevel::Error,
             text);
}

}  // namespace

void InstallFractureLogRelay() {
  TheRelay().mainThread = std::this_thread::get_id();
  fracture::SetLogHandler([](fracture::LogLevel level, std::string_view text) {
    Relay& relay = TheRelay();
    if (std::this_thread::get_id() == relay.mainThread) {
      Write(level, text);
      return;
    }
    const std::lock_guard lock(relay.mutex);
    // The view may not outlive this call, so the text is copied into a string.
    relay.queued.emplace_back(level, std::string(text));
  });
}

void FlushFractureWorkerLog() {
  Relay& relay = TheRelay();
  std::vector<std::pair<fracture::LogLevel, std::string>> lines;
  {
    const std::lock_guard lock(relay.mutex);
    // Swapping keeps the lock short: workers can queue again while the lines are written.
    lines.swap(relay.queued);
  }
  for (const auto& [level, text] : lines) Write(level, text);
}

}  // namespace rubble
