#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium (WebGL 2 on SwiftShader, as in the browser
test), printed as "name: value unit":

  web.wasm_mb        the code's download size, gzip-compressed (MB of 10^6 bytes)
  web.download_mb    everything the page downloads (page, script, code, data), gzip-compressed
  web.first_frame_s  from the start of a page load to the first frame on the canvas (median of 3)
  web.frame_720p_ms  a frame of the toon city at level 10 in a 1280x720 page at the quality the
                     game picks for itself there (median browser frame interval over 120 frames;
                     the browser shows at most 60 frames a second, so 16.7 is its floor)
  web.default_quality  that quality level (0 low, 1 medium, 2 high)
  web.floor_frame_720p_ms  the same interval for a WebGL 2 page that only clears its 1280x720
                     canvas: what the browser's own path to the screen costs on this machine,
                     the floor to read web.frame_720p_ms against

    tests/web/browser_bench.py build/web"""
import base64
import gzip
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402
from chromium import Browser, Game  # noqa: E402

MEDIAN_FRAME_INTERVAL = """new Promise(done => {
  const stamps = [];
  const step = t => { stamps.push(t); if (stamps.length <= %d) requestAnimationFrame(step); else {
    const d = stamps.slice(1).map((s, i) => s - stamps[i]).sort((a, b) => a - b);
    done(d[Math.floor(d.length / 2)]); } };
  requestAnimationFrame(step);
})"""


CLEAR_ONLY_PAGE = """<canvas id=c width=1280 height=720 style="width:100%;height:100%"></canvas><script>
const gl = document.getElementById("c").getContext("webgl2", {antialias: false, depth: false});
const frame = () => { gl.clearColor(Math.random(), 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); };
frame();
</script>"""


def gzip_mb(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9)) / 1e6


def figure(name, value, unit):
    print("%s: %.3f %s" % (name, value, unit), flush=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    figure("web.wasm_mb", gzip_mb(os.path.join(root, "index.wasm")), "MB")
    figure("web.download_mb", sum(gzip_mb(os.path.join(root, "index." + e)) for e in ("html", "js", "wasm", "data")), "MB")
    server = serve.start(root)
    url = "http://127.0.0.1:%d/" % server.server_address[1]

    firsts = []
    for _ in range(3):
        with Browser() as b:  # a fresh profile each time: nothing cached
            b.emulate(1280, 720)
            b.open(url)
            firsts.append(b.evaluate("window.rubble.firstFrameSeconds"))
    figure("web.first_frame_s", statistics.median(firsts), "s")

    with Browser() as b:
        b.emulate(1280, 720)
        game = Game(b)
        b.open(url + "?driven")
        game(cmd="store_clear")
        game(cmd="store_set", key="CurrentLevel", type="int", value=10)
        game(cmd="store_flush")
        b.wait_for("window.rubble.storagePending() === 0", 30, "the settings to reach IndexedDB")
        # On the real clock: the game measures its own frames and settles on a quality level.
        b.open(url + "?scene=ToonEnv")
        deadline = time.monotonic() + 300
        quality = None
        while quality is None and time.monotonic() < deadline:
            time.sleep(2)
            answer = json.loads(b.evaluate("window.rubble.command(%s)" % json.dumps(json.dumps({"cmd": "store_get", "key": "GraphicsQuality"}))))
            quality = answer.get("value") if answer.get("ok") else None
        if quality is None:
            print("web bench: the game settled on no quality level in 300 s", file=sys.stderr)
            return 1
        figure("web.frame_720p_ms", b.evaluate(MEDIAN_FRAME_INTERVAL % 120, timeout=600), "ms")
        figure("web.default_quality", quality, "level")
        b.page("Page.navigate", url="data:text/html;base64," + base64.b64encode(CLEAR_ONLY_PAGE.encode()).decode())
        time.sleep(1)
        figure("web.floor_frame_720p_ms", b.evaluate(MEDIAN_FRAME_INTERVAL % 120, timeout=600), "ms")
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
