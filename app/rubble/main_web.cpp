// The game in the browser. The page (shell.html) loads the code and the data, mounts the
// settings store's folder on the browser's storage, and calls main, which sets the game up as
// the desktop's windowed run does and hands the frame loop to the browser: one pass per
// animation frame. The address chooses what a test needs:
//   ?scene=NAME   the first scene instead of build index 0
//   ?driven       the clock moves only by automation requests ("advance"), as in headless runs
//   ?script=FILE  runs a script file of requests (the page's side); implies ?driven
// window.rubble.command(line) answers one automation request from the page.
#include <emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "front_end.h"
#include "options.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/settings_store_system.h"
#include "platform/ui/ui_system.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page.h"
#include "platform_setup.h"
#include "replay_run.h"

using namespace rubble;

namespace {

// Lives as long as the page: the browser owns the loop, so nothing here is ever torn down.
struct WebRun {
  explicit WebRun(bool drivenClock) : driven(drivenClock), engine(drivenClock ? nullptr : std::make_unique<SystemClock>()) {}
  bool driven;
  Engine engine;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<WindowedLoop> loop;
  std::unique_ptr<BrowserStorage> storage;
  bool shown = false;
};
WebRun* run = nullptr;

void AfterChanges() {
  // A driven clock runs no frames between requests; the store's interval still runs on the wall
  // clock, as the headless script runner keeps it.
  if (run->driven) {
    if (auto* store = run->engine.GetSystem<SettingsStoreSystem>()) store->FlushIfDue();
  }
  run->storage->AfterChanges();
}

void Frame() {
  const bool going = run->loop->Step(!run->driven);
  AfterChanges();
  if (!run->shown) {
    run->shown = true;
    page::FirstFrameShown();
  }
  if (!going) {
    run->engine.Shutdown();  // the store's last flush
    run->storage->AfterChanges();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

/// One automation request from the page; the answer stays valid until the next request.
EMSCRIPTEN_KEEPALIVE const char* rubble_command(const char* line) {
  static std::string answer;
  // What the page has received so far (keys, touches, a resize) reaches the game before the
  // request: otherwise it waits for the next animation frame, and the frames an "advance" runs
  // right after a key went down would not see it.
  if (run && run->loop) run->loop->Step(false);
  answer = Automation::HandleLine(line ? line : "");
  AfterChanges();
  return answer.c_str();
}

/// Where the latest change of the settings is: 0 in the browser's storage (or nothing changed),
/// 1 only in the game's memory (the store flushes within a second), 2 in the store's file and on
/// its way to IndexedDB.
EMSCRIPTEN_KEEPALIVE int rubble_storage_pending() {
  if (!run) return 0;
  if (auto* store = run->engine.GetSystem<SettingsStoreSystem>(); store && store->Store().IsDirty()) return 1;
  return run->storage->Pending() ? 2 : 0;
}

/// The page was hidden (another tab, the phone's home screen, the tab closing) or shown again:
/// the game pauses as an app sent to the background does, and the store's flush on pausing goes
/// straight to IndexedDB, since a hidden page may never run again.
EMSCRIPTEN_KEEPALIVE void rubble_page_visible(int visible) {
  if (!run) return;
  run->engine.SetApplicationPaused(visible == 0);
  run->storage->AfterChanges();
}

}  // extern "C"

int main() {
  RunOptions o;
  o.scene = page::Param("scene");
  o.dataDir = BrowserStorage::Folder().string();
  const bool driven = page::Has("driven") || page::Has("script");
  // Requests stand in for the player on a driven clock, as in headless runs: no ad waits for them.
  o.playerAtScreen = !driven;
  Random::InitState(Random::kDefaultSeed);
  run = new WebRun(driven);
  Engine& engine = run->engine;
  run->platform = SetUpPlatform(engine, o);
  // The page packs the primary font only: the CJK fallback face would add 4 MB to the download.
  // The font library warns once should such text be shown.
  FontSettings fonts;
  fonts.fallbacks.clear();
  engine.GetSystem<UiSystem>()->SetFonts(std::move(fonts));
  Log::Info("The browser build packs no CJK fallback font: Chinese, Japanese and Korean text cannot be drawn");
  run->storage = std::make_unique<BrowserStorage>(run->platform->dataDir / SettingsStoreOptions{}.fileName);
  InstallEverything(engine, *run->platform, o);
  // No recording of the run: it would be rewritten into the browser's storage every frame.
  const bool loaded = o.scene.empty() ? engine.Scenes().Load(0) : engine.Scenes().Load(o.scene);
  if (!loaded) {
    page::ShowError("There is no scene \"" + o.scene + "\".");
    return 2;
  }
  engine.Tick(o.frameTime);
  run->loop = std::make_unique<WindowedLoop>(engine, *run->platform);
  // 0: at the browser's display rate; false: main returns and the page keeps the game running.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
