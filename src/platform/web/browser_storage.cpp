#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <system_error>

#include "platform/core/log.h"

namespace rubble {
namespace {

// The page's storage state lives in Module.rubbleStorage (set up by web/pre.js).
EM_JS(int, rubble_storage_persistent, (), { return Module.rubbleStorage && Module.rubbleStorage.persistent ? 1 : 0; });
EM_JS(int, rubble_storage_busy, (), {
  var s = Module.rubbleStorage;
  return s && (s.busy || s.again) ? 1 : 0;
});
// One copy at a time: a change during a copy asks for another one after it.
EM_JS(void, rubble_storage_write, (), {
  var s = Module.rubbleStorage;
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  var done = function(err) {
    s.busy = false;
    if (err) console.warn("rubble: could not write the settings to the browser's storage: " + err);
    if (s.again) {
      s.again = false;
      s.write();
    }
  };
  s.write = function() {
    s.busy = true;
    FS.syncfs(false, done);
  };
  FS.syncfs(false, done);
});

// Modification time in milliseconds (stat() has whole seconds only here) mixed with the size;
// -1 when the file does not exist.
EM_JS(double, rubble_storage_stamp, (const char* path), {
  try {
    var st = FS.stat(UTF8ToString(path));
    return (st.mtime.getTime() % 1e9) * 1000 + (st.size % 1000);  // exact in a double
  } catch (e) {
    return -1;
  }
});

long long Stamp(const std::filesystem::path& p) { return static_cast<long long>(rubble_storage_stamp(p.c_str())); }

}  // namespace

std::filesystem::path BrowserStorage::Folder() { return "/persistent"; }

BrowserStorage::BrowserStorage(std::filesystem::path storeFile)
    : file(std::move(storeFile)), persistent(rubble_storage_persistent() != 0) {
  seenStamp = Stamp(file);
  if (!persistent)
    Log::Warning("Settings: this browser gives the page no lasting storage; settings and progress last for this session only");
}

void BrowserStorage::AfterChanges() {
  if (!persistent) return;
  // A flush in progress has its journal beside the file; copy once it is committed.
  std::error_code ec;
  if (std::filesystem::exists(file.string() + "-journal", ec)) return;
  const long long stamp = Stamp(file);
  if (stamp == seenStamp) return;
  seenStamp = stamp;
  rubble_storage_write();
}

bool BrowserStorage::Pending() const { return persistent && (Stamp(file) != seenStamp || rubble_storage_busy() != 0); }

}  // namespace rubble
