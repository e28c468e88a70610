#!/usr/bin/env python3
"""The browser build played in headless Chromium, as a player's browser runs it: served on
127.0.0.1, WebGL 2 on SwiftShader, driven through window.rubble.command.

    tests/web/browser_test.py build/web [OUT_DIR]

Checks that the page boots to the main menu, with a progress bar while it loads, and starts its
sound on the first touch; that level 1 of the toon city is won by automation taps; that the
coins and the level reached survive a reload (the store in IndexedDB), and so does a value
written just before the page hides; that a page without storage still runs and says so; that a
script named in the address runs; that the canvas follows the page's size and pixel ratio in
portrait and, turned under the running game, in landscape, with touch; and that two real
fingers and the mouse wheel zoom the city's camera while the page itself stays put, and the
arrow keys pan the sandbox's.
Screenshots go to OUT_DIR (default build/web-test/)."""
import importlib.util
import json
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402
from chromium import Browser, Game  # noqa: E402

# The taps that win the toon city's first level, shared with the desktop's headless run.
_spec = importlib.util.spec_from_file_location("strike_levels", os.path.join(HERE, "..", "game", "e2e", "strike_levels.py"))
strike_levels = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(strike_levels)

AIRCRAFT_SLOT = 8  # the attack bar slot of the free aircraft strike
STORAGE_WARNING = "settings and progress last for this session only"


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def run(self, name, fn, *args):
        print("== %s" % name, flush=True)
        started = time.monotonic()
        try:
            fn(*args)
            self.passed += 1
            print("   ok (%.1f s)" % (time.monotonic() - started), flush=True)
        except Exception as e:  # noqa: BLE001 - each check reports and the next one runs
            self.failed.append(name)
            print("   FAILED: %s" % e, flush=True)
            traceback.print_exc()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_on_menu(game):
    """Advances the boot and loading scenes until the main menu's play button is there."""
    for _ in range(40):
        listed = game(cmd="objects", under="Canvas/")["objects"]
        if any(o["path"].endswith("PlayButton") and o["active"] for o in listed):
            return
        game(cmd="advance", seconds=0.5)
    raise AssertionError("no main menu after 20 s of game time")


def boots_to_menu(ctx):
    b, game = ctx["browser"], ctx["game"]
    b.emulate(1280, 720)
    b.open(ctx["url"] + "?driven")
    ctx["first_frame_s"] = b.evaluate("window.rubble.firstFrameSeconds")
    expect(ctx["first_frame_s"] < 20, "first frame after %.1f s" % ctx["first_frame_s"])
    game(cmd="store_clear")
    wait_on_menu(game)
    b.screenshot(os.path.join(ctx["out"], "menu.png"))


def loading_shows_progress(ctx):
    with Browser() as b:
        b.emulate(390, 844, 2.0, touch=True)
        b.page("Network.enable")
        # About 1 MB a second: the code and the data take a few seconds to come.
        b.page("Network.emulateNetworkConditions", offline=False, latency=50, downloadThroughput=1_000_000,
               uploadThroughput=100_000)
        b.page("Page.navigate", url=ctx["url"])
        seen = set()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not b.evaluate("window.rubble && window.rubble.firstFrameSeconds !== null"):
            seen.add(round(float(b.evaluate("parseFloat(document.getElementById('fill').style.width) || 0"))))
            time.sleep(0.25)
        expect(b.evaluate("window.rubble.firstFrameSeconds !== null"), "no first frame within 60 s at 1 MB/s")
        expect(any(0 < p < 100 for p in seen), "the bar showed no progress between empty and full: %s" % sorted(seen))
        expect(len(seen) >= 3, "the bar moved in fewer than three steps: %s" % sorted(seen))
        expect(b.evaluate("getComputedStyle(document.getElementById('loading')).display") == "none",
               "the loading screen stays over the first frame")


def sound_starts_on_first_touch(ctx):
    AUDIO = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    with Browser() as b:
        b.emulate(390, 844, 2.0, touch=True)
        b.open(ctx["url"] + "?driven")
        # Browsers keep a page silent until a gesture.
        expect(b.evaluate(AUDIO) == "suspended", "sound before any touch: %s" % b.evaluate(AUDIO))
        b.touch("touchStart", [(1, 20, 20)])
        b.touch("touchEnd", [])
        b.wait_for("(%s) === 'running'" % AUDIO, 10, "sound after the first touch")


def wins_level_one(ctx):
    b, game = ctx["browser"], ctx["game"]
    # The level the game picks for itself in this browser (a driven clock measures nothing): the
    # scene at half resolution, which SwiftShader draws in about half the time of high.
    game(cmd="store_set", key="GraphicsQuality", type="int", value=0)
    game(cmd="load", scene="ToonEnv")
    game(cmd="advance", frames=2)
    b.screenshot(os.path.join(ctx["out"], "city.png"))
    bar = "Canvas/AttackBar/Attack%d" % AIRCRAFT_SLOT
    game(cmd="call", path=bar, component="Button", op="Press")
    game(cmd="advance", frames=1)
    game(cmd="call", path=bar + "/Selected/Type0", component="Button", op="Press")
    taps = 0
    collapsed = False
    while not game.get("Gameplay", "GamePlayManager", "levelCompleted"):
        target = strike_levels.next_target(game, taps)
        expect(target is not None and taps <= 200, "not won after %d taps" % taps)
        game(cmd="tap_object", path=target, via="fire")
        taps += 1
        if not collapsed:
            # The first building to give way, caught while its pieces fall.
            game(cmd="advance", seconds=1.0)
            collapsed = any(game.get("Buildings_Level1/Building%d" % i, "Destruction", "isDestroyed") for i in range(3))
            if collapsed:
                b.screenshot(os.path.join(ctx["out"], "collapse.png"))
            game(cmd="advance", seconds=1.5)
        else:
            game(cmd="advance", seconds=2.5)
    expect(collapsed, "no building gave way")
    game(cmd="advance", frames=5)
    b.screenshot(os.path.join(ctx["out"], "won.png"))
    ctx["coins"] = game(cmd="store_get", key="Coins")["value"]
    ctx["level"] = game(cmd="store_get", key="Level")["value"]
    print("   won after %d taps: %s coins, level %s open" % (taps, ctx["coins"], ctx["level"]))
    expect(ctx["level"] == 2, "level 2 open after the win, not %s" % ctx["level"])
    expect(ctx["coins"] >= 5000, "at least the win's 5000 coins, not %s" % ctx["coins"])


def progress_survives_reload(ctx):
    b, game = ctx["browser"], ctx["game"]
    expect("coins" in ctx, "needs the won level")
    # The store writes within a second; the copy to IndexedDB follows it.
    b.wait_for("window.rubble.storagePending() === 0", 30, "the settings to reach IndexedDB")
    b.reload()
    coins = game(cmd="store_get", key="Coins")["value"]
    level = game(cmd="store_get", key="Level")["value"]
    expect((coins, level) == (ctx["coins"], ctx["level"]),
           "after a reload: %s coins, level %s; before: %s, %s" % (coins, level, ctx["coins"], ctx["level"]))
    log = json.dumps(game(cmd="log"))
    expect(STORAGE_WARNING not in log, "a page with storage says it has none")


def hidden_page_writes_at_once(ctx):
    b, game = ctx["browser"], ctx["game"]
    game(cmd="store_set", key="Coins", type="int", value=4321)
    expect(b.evaluate("window.rubble.storagePending()") == 1, "a new value waits in memory for the store's flush")
    # The tab goes to the background (or closes): no waiting for the flush interval.
    b.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})), 0")
    expect(b.evaluate("window.rubble.storagePending()") != 1, "hiding the page left the value in memory only")
    b.wait_for("window.rubble.storagePending() === 0", 30, "the copy to IndexedDB")
    b.reload()
    expect(game(cmd="store_get", key="Coins")["value"] == 4321, "the value written before the page hid is gone")


def page_without_storage_runs(ctx):
    url = ctx["url"]
    with Browser() as b:
        # As a private window that refuses the page its database.
        b.page("Page.addScriptToEvaluateOnNewDocument",
               source="Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('denied', 'SecurityError'); }});")
        b.open(url + "?driven")
        game = Game(b)
        game(cmd="store_set", key="Coins", type="int", value=77)
        expect(game(cmd="store_get", key="Coins")["value"] == 77, "the session keeps its values")
        expect(STORAGE_WARNING in json.dumps(game(cmd="log")), "the log says nothing lasts")
        wait_on_menu(game)


def script_in_address_runs(ctx):
    script = os.path.join(ctx["root"], "browser-test-script.jsonl")
    with open(script, "w") as f:
        f.write('{"id":"a","cmd":"store_set","key":"ScriptRan","type":"int","value":5}\n')
        f.write('{"id":"b","cmd":"advance","frames":3}\n')
        f.write('{"id":"c","cmd":"store_get","key":"ScriptRan"}\n')
    try:
        b = ctx["browser"]
        b.open(ctx["url"] + "?script=browser-test-script.jsonl")
        b.wait_for("window.rubble.scriptDone", 30, "the script")
        answers = [json.loads(a) for a in b.evaluate("window.rubble.answers")]
        expect([a.get("id") for a in answers] == ["a", "b", "c"], "answers %s" % answers)
        expect(answers[1].get("frame", 0) >= 3 and answers[2].get("value") == 5, "answers %s" % answers)
        # Only scripts from the page's own site run.
        b.open(ctx["url"] + "?script=" + "http://example.invalid/x.jsonl")
        b.wait_for("window.rubble.scriptDone", 30, "the refusal")
        expect(b.evaluate("window.rubble.answers.length") == 0, "a foreign script ran")
    finally:
        os.remove(script)


def canvas_follows_screen(ctx, name, width, height, scale, reopen):
    """reopen: load the page at this size; otherwise the screen turns under the running game."""
    b, game = ctx["browser"], ctx["game"]
    b.emulate(width, height, scale, touch=True)
    if reopen:
        b.open(ctx["url"] + "?driven&scene=ToonEnv")
    else:
        time.sleep(0.5)  # the resize reaches the game in its next animation frame
    game(cmd="advance", frames=3)
    size = b.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height, matchMedia('(pointer: coarse)').matches]")
    expect(size[:2] == [round(width * scale), round(height * scale)],
           "canvas %s for %dx%d at %.1f" % (size, width, height, scale))
    expect(size[2], "the emulated screen has no touch")
    b.screenshot(os.path.join(ctx["out"], "%s.png" % name))


def fingers_and_wheel_zoom_the_camera(ctx):
    b, game = ctx["browser"], ctx["game"]
    b.emulate(1280, 720, 1.0, touch=True)
    b.open(ctx["url"] + "?driven&scene=ToonEnv")
    game(cmd="advance", frames=2)
    # Skip the opening flight with a first tap, as a player does.
    b.touch("touchStart", [(1, 640, 360)])
    b.touch("touchEnd", [])
    game(cmd="advance", seconds=1)

    def zoom():
        return game.get("CameraRig/MainCamera", "Camera", "fieldOfView")

    before = zoom()
    b.touch("touchStart", [(1, 600, 360), (2, 680, 360)])
    game(cmd="advance", frames=2)
    for step in range(1, 11):
        b.touch("touchMove", [(1, 600 - 25 * step, 360), (2, 680 + 25 * step, 360)])
        game(cmd="advance", frames=2)
    b.touch("touchEnd", [])
    game(cmd="advance", frames=10)
    after = zoom()
    expect(after != before, "the camera did not zoom under a two-finger pinch (field of view %s)" % before)
    # The page itself neither zoomed nor scrolled under the fingers.
    expect(b.evaluate("[visualViewport.scale, window.scrollX, window.scrollY]") == [1, 0, 0], "the page moved")
    # The mouse wheel zooms as well (back out: the pinch may have reached the closest view).
    b.page("Input.dispatchMouseEvent", type="mouseWheel", x=640, y=360, deltaX=0, deltaY=300)
    game(cmd="advance", frames=10)
    wheeled = zoom()
    expect(wheeled != after, "the camera did not zoom under the mouse wheel (field of view %s)" % after)


def arrow_keys_pan_the_sandbox(ctx):
    b, game = ctx["browser"], ctx["game"]
    b.emulate(1280, 720)
    b.open(ctx["url"] + "?driven&scene=Sandbox")
    game(cmd="advance", frames=20)
    before = game.get("MainCamera", "SandboxCamera", "focus")
    key = {"key": "ArrowRight", "code": "ArrowRight", "windowsVirtualKeyCode": 39, "nativeVirtualKeyCode": 39}
    b.page("Input.dispatchKeyEvent", type="rawKeyDown", **key)
    game(cmd="advance", frames=30)
    b.page("Input.dispatchKeyEvent", type="keyUp", **key)
    game(cmd="advance", frames=5)
    after = game.get("MainCamera", "SandboxCamera", "focus")
    expect(after != before, "the camera's focus stayed at %s while the right arrow was held" % before)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "..", "web-test"))
    os.makedirs(out, exist_ok=True)
    server = serve.start(root)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    checks = Checks()
    with Browser() as browser:
        ctx = {"browser": browser, "game": Game(browser), "url": url, "root": root, "out": out}
        checks.run("boots to the main menu", boots_to_menu, ctx)
        checks.run("loading shows its progress", loading_shows_progress, ctx)
        checks.run("sound starts on the first touch", sound_starts_on_first_touch, ctx)
        checks.run("wins level 1 of the toon city by taps", wins_level_one, ctx)
        checks.run("coins and level survive a reload", progress_survives_reload, ctx)
        checks.run("a hidden page writes its settings at once", hidden_page_writes_at_once, ctx)
        checks.run("a page without storage runs for the session", page_without_storage_runs, ctx)
        checks.run("a script in the address runs", script_in_address_runs, ctx)
        checks.run("portrait 390x844 with touch", canvas_follows_screen, ctx, "portrait", 390, 844, 3.0, True)
        checks.run("turned to landscape 1280x720 with touch", canvas_follows_screen, ctx, "landscape", 1280, 720, 1.0, False)
        checks.run("two fingers and the wheel zoom the camera", fingers_and_wheel_zoom_the_camera, ctx)
        checks.run("arrow keys pan the sandbox camera", arrow_keys_pan_the_sandbox, ctx)
        if checks.failed:
            print("browser console (last lines):\n  " + "\n  ".join(browser.console[-20:]))
    server.shutdown()
    print("screenshots in %s" % out)
    print("browser: %d passed, %d failed" % (checks.passed, len(checks.failed)))
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
