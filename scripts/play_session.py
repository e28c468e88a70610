#!/usr/bin/env python3
"""Plays the game for a while the way a player does, through the automation protocol of a
headless run (driven clock), and counts what the player meets between the attacks.

  scripts/play_session.py BINARY [--minutes 20] [--data-dir DIR] [--log FILE]

A cycle: menu -> Play -> environment screen -> city; skip the fly-over, follow the hints, look
at a locked attack's price and cancel, attack the buildings, pause for a few seconds (pressing the
back key if an ad comes up over the pause panel) and resume,
and on the result panel go on to the next level (or, every third level and after a loss, back to
the menu through the pause panel or the result panel). Full-screen ads are watched to the end by
the stand-in viewer.

Printed at the end: the number of full-screen ads by kind, and the countdown seconds that passed
while something other than play was in front of the city (an ad, a hint, a dialog), by cause.
"""
import argparse
import json
import subprocess
import sys
import tempfile

STEP = 0.25  # seconds of game clock per look at the screen

HINTS_BEFORE_SHOT = ["Canvas/Hints/SelectAttack", "Canvas/Hints/ChooseMissile", "Canvas/Hints/TapBuilding"]
HINT_AFTER_SHOT = ["Canvas/Hints/DragAround"]
DIALOGS = ["Canvas/PurchasePopUp", "Canvas/CongratsPopUp", "Canvas/NotEnoughCoins", "Canvas/CoinsOffer",
           "Canvas/CoinsNoInternet", "Canvas/WatchAd", "Canvas/NoInternet", "Canvas/RatePanel"]
LOADING = ["Canvas/MenuLoadScreen", "Canvas/RestartLoadScreen", "Canvas/NextLevelLoadScreen"]


class Game:
    def __init__(self, binary, data_dir, log):
        self.p = subprocess.Popen([binary, "--headless", "--script", "-", "--data-dir", data_dir, "--seed", "7"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1)
        self.clock = 0.0
        self.ads = {}
        self.ad_times = []  # game clock at each ad's start
        self.ad_up = False
        self.lost = {"ad": 0.0, "hint before the first shot": 0.0, "hint after it (drag to look)": 0.0,
                     "dialog": 0.0, "pause panel": 0.0, "loading screen": 0.0}
        self.timer_path = None
        self.scene = None
        self.level = None
        self.starts = []   # countdown when the player could first act in a level
        self.levels = {"won": 0, "lost": 0}

    def do(self, **cmd):
        self.p.stdin.write(json.dumps(cmd) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise SystemExit("the game ended")
        return json.loads(line)

    def shown(self):
        objs = self.do(cmd="objects", under="Canvas")
        return {o["path"] for o in objs.get("objects", []) if o["active"]}

    def countdown(self):
        if not self.timer_path:
            return None
        r = self.do(cmd="get", path=self.timer_path, component="Timer", field="timeRemaining")
        return r.get("value")

    def find_timer(self):
        self.timer_path = None
        for o in self.do(cmd="objects", under="Gameplay").get("objects", []):
            if "Timer" in o["components"]:
                self.timer_path = o["path"]
                return

    def step(self, seconds=STEP):
        """Advances the clock in looks of STEP seconds, watching ads and the countdown."""
        left = seconds
        while left > 1e-9:
            dt = min(STEP, left)
            left -= dt
            ad = self.do(cmd="ad_screen")
            shown = self.shown() if self.in_city() else set()
            before = self.countdown() if self.in_city() else None
            self.do(cmd="advance", seconds=dt)
            self.clock += dt
            ad_after = self.do(cmd="ad_screen")
            if ad_after.get("showing") and not self.ad_up:
                kind = ad_after.get("kind")
                self.ads[kind] = self.ads.get(kind, 0) + 1
                self.ad_times.append(self.clock)
            self.ad_up = bool(ad_after.get("showing"))
            self.refresh_scene()
            if before is None or not self.in_city():
                continue
            after = self.countdown()
            if after is None:
                continue
            passed = max(0.0, before - after)
            if passed <= 0:
                continue
            if ad.get("showing") or ad_after.get("showing"):
                self.lost["ad"] += passed
            elif any(h in shown for h in HINTS_BEFORE_SHOT):
                self.lost["hint before the first shot"] += passed
            elif any(d in shown for d in DIALOGS):
                self.lost["dialog"] += passed
            elif "Canvas/PausePanel" in shown:
                self.lost["pause panel"] += passed
            elif any(d in shown for d in LOADING):
                self.lost["loading screen"] += passed
            elif any(h in shown for h in HINT_AFTER_SHOT):
                self.lost["hint after it (drag to look)"] += passed

    def refresh_scene(self):
        # Told by what is on screen (the protocol reads no scene name without loading one).
        r = self.do(cmd="get", path="Gameplay", component="GamePlayManager", field="currentLevel")
        if r.get("ok", True) and "value" in r:
            name = "city"
        elif self.do(cmd="objects", under="Canvas/PlayButton").get("objects"):
            name = "MainMenu"
        elif self.do(cmd="objects", under="Canvas/NextButton").get("objects"):
            name = "ModeSelection"
        else:
            name = "other"
        if name != self.scene or (name == "city" and r.get("value") != self.level):
            self.scene = name
            self.level = r.get("value")
            if self.in_city():
                self.find_timer()

    def in_city(self):
        return self.scene == "city"

    def press(self, path):
        return self.do(cmd="call", path=path, component="Button", op="Press")

    def presses(self, *steps):
        """Presses each button and looks at the screen for the seconds given with it."""
        for path, seconds in steps:
            self.press(path)
            self.step(seconds)

    def wait_for(self, test, limit):
        t = 0.0
        while t < limit and not test():
            self.step()
            t += STEP
        return test()


def play(game, minutes):
    g = game
    g.refresh_scene()
    g.wait_for(lambda: g.scene == "MainMenu", 30)
    level_count = 0
    while g.clock < minutes * 60:
        # Menu: the daily reward on the first start, then Play.
        shown = g.shown()
        if "Canvas/DailyRewards" in shown:
            g.presses(("Canvas/DailyRewards/Card/Day1", 1.5), ("Canvas/DailyRewards/Card/CloseButton", 0.5))
        g.press("Canvas/PlayButton")
        g.wait_for(lambda: g.scene == "ModeSelection", 30)
        g.step(1.0)
        g.press("Canvas/NextButton")
        g.wait_for(g.in_city, 40)
        # Levels until the player goes back to the menu.
        while g.clock < minutes * 60:
            level_count += 1
            result = play_level(g, leave_after=(level_count % 3 == 0))
            if result in ("menu", "lost"):
                g.wait_for(lambda: g.scene == "MainMenu", 40)
                g.step(1.0)
                break
            old = g.level
            g.wait_for(lambda: g.in_city() and g.level != old, 60)


def first_standing_piece(g):
    for o in g.do(cmd="objects", tag="Building").get("objects", []):
        if o["active"]:
            return o["path"]
    return None


def play_level(g, leave_after):
    """One level; returns 'next', 'menu' or 'lost'."""
    g.step(0.5)
    # The opening fly-over: a tap skips it.
    g.do(cmd="tap", x=640, y=360)
    g.step(0.5)
    # Wait until nothing covers the city (an ad after the loading screen).
    g.wait_for(lambda: not g.ad_up, 30)
    start = g.countdown()
    if start is not None and g.timer_path:
        full = g.do(cmd="get", path=g.timer_path, component="Timer", field="levelSeconds").get("value", 0)
        g.starts.append((start, full))
    # A look at a locked attack's price, then back.
    shown = g.shown()
    if "Canvas/AttackBar/Attack1/Lock" in shown:
        g.presses(("Canvas/AttackBar/Attack1/Lock", 3.0), ("Canvas/PurchasePopUp/CancelButton", 0.5))
    # The hints: select an attack, choose a missile, tap a building.
    g.presses(("Canvas/AttackBar/Attack0", 1.0), ("Canvas/AttackBar/Attack0/Selected/Type0", 1.0))
    paused = False
    level_time = 0.0
    while True:
        shown = g.shown()
        if "Canvas/LevelComplete" in shown or "Canvas/LastLevelComplete" in shown:
            g.levels["won"] += 1
            g.step(2.0)
            panel = "Canvas/LevelComplete" if "Canvas/LevelComplete" in shown else "Canvas/LastLevelComplete"
            if leave_after:
                g.press(panel + "/MenuButton")
                return "menu"
            g.press(panel + "/NextButton")
            return "next"
        if "Canvas/LevelFailed" in shown:
            g.levels["lost"] += 1
            g.step(2.0)
            g.press("Canvas/LevelFailed/MenuButton")
            return "lost"
        if not paused and level_time > 12:
            paused = True
            g.press("Canvas/PauseButton")
            g.step(1.0)
            if g.ad_up:
                # The player reaches for the back key to get the ad out of the way.
                g.do(cmd="key", name="escape")
            g.step(3.0)
            if leave_after and g.levels["won"] % 2 == 1:
                g.press("Canvas/PausePanel/MenuButton")
                return "menu"
            g.press("Canvas/PausePanel/ResumeButton")
            g.step(0.5)
            continue
        target = first_standing_piece(g)
        if target:
            g.do(cmd="tap_object", path=target)
        g.step(0.75)
        level_time += 0.75
        if level_time > 400:
            return "lost"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--minutes", type=float, default=20)
    ap.add_argument("--data-dir")
    ap.add_argument("--log", default="/dev/null")
    a = ap.parse_args()
    data = a.data_dir or tempfile.mkdtemp(prefix="rubble-session-")
    with open(a.log, "w") as log:
        g = Game(a.binary, data, log)
        try:
            play(g, a.minutes)
        finally:
            total = sum(g.ads.values())
            print(f"session: {g.clock / 60:.1f} min of game clock, levels won {g.levels['won']}, lost {g.levels['lost']}")
            print(f"full-screen ads: {total} " + json.dumps(g.ads, sort_keys=True))
            gaps = [b - a for a, b in zip(g.ad_times, g.ad_times[1:])]
            if gaps:
                print(f"closest two full-screen ads: {min(gaps):.1f} s apart (start to start, on the session clock)")
            print("countdown seconds passed outside play: %.1f" % sum(g.lost.values()))
            for k, v in g.lost.items():
                print(f"  {k}: {v:.1f}")
            if g.starts:
                print("countdown when the player could first act (of the level's full time): " +
                      ", ".join(f"{int(s // 60):02d}:{int(s % 60):02d} of {int(f // 60):02d}:{int(f % 60):02d}"
                                for s, f in g.starts))
            try:
                g.do(cmd="quit")
            except SystemExit:
                pass
            g.p.wait(timeout=30)


if __name__ == "__main__":
    main()
