#!/usr/bin/env python3
"""Plays level 1 of the toon city three times on the real executable, headless, through the
automation protocol: won with aircraft alone, then with spaceships alone, then with the dragon
alone. Writes a screenshot mid-strike and one after each win into OUT_DIR, and prints the taps,
coins and knocked-out pieces of each run.

    tests/game/e2e/strike_levels.py build/release/app/rubble/rubble OUT_DIR

The same runs without pictures are a ctest case (strike_levels_test.cpp)."""
import json
import os
import subprocess
import sys
import tempfile

RUNS = [  # name, attack bar slot, store key that marks it bought, game seconds between taps
    ("aircraft", 8, None, 2.5),
    ("spaceship", 4, "AttackStatus3", 2.5),
    ("dragon", 9, "AttackStatus7", 1.0),
]


class Game:
    def __init__(self, exe, data_dir, shot):
        self.p = subprocess.Popen([exe, "--headless", "--scene", "ToonEnv", "--screenshot", shot, "--data-dir", data_dir, "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def __call__(self, **command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("the game ended while answering %s" % command)
            if line.startswith("{"):
                answer = json.loads(line)
                if not answer.get("ok"):
                    raise RuntimeError("%s -> %s" % (command, answer))
                return answer

    def get(self, path, component, field):
        return self(cmd="get", path=path, component=component, field=field)["value"]


def next_target(game, tap):
    for b in range(3):
        building = "Buildings_Level1/Building%d" % b
        if game.get(building, "Destruction", "isDestroyed"):
            continue
        # Bring the building to the middle of the view, as a player pans to it, so that the
        # wrecks of its neighbours do not stand between the camera and it.
        at = game.get(building, "Transform", "position")
        rig = game.get("CameraRig", "Transform", "position")
        game(cmd="set", path="CameraRig", component="Transform", field="position", value=[at[0], rig[1], at[2]])
        pieces = [o["path"] for o in game(cmd="objects", tag="Building", under=building + "/")["objects"] if o["active"]]
        if pieces:
            # Listed floor by floor: the last ones are on top, where the camera sees them.
            return pieces[len(pieces) - 1 - tap % min(4, len(pieces))]
    return None


def play(game, out_dir, name, slot, unlock, every):
    game(cmd="store_clear")
    if unlock:
        game(cmd="store_set", key=unlock, type="int", value=1)
    game(cmd="load", scene="ToonEnv")
    game(cmd="advance", frames=2)
    bar = "Canvas/AttackBar/Attack%d" % slot
    game(cmd="call", path=bar, component="Button", op="Press")
    game(cmd="advance", frames=1)
    game(cmd="call", path=bar + "/Selected/Type0", component="Button", op="Press")
    taps = 0
    while not game.get("Gameplay", "GamePlayManager", "levelCompleted"):
        target = next_target(game, taps)
        if target is None or taps > 400:
            raise RuntimeError("%s: the level was not won after %d taps" % (name, taps))
        game(cmd="tap_object", path=target, via="fire")
        taps += 1
        game(cmd="advance", seconds=every)
        if taps == 2:
            game(cmd="screenshot", path=os.path.join(out_dir, "strike_%s_mid.png" % name))
    game(cmd="advance", frames=5)
    game(cmd="screenshot", path=os.path.join(out_dir, "strike_%s_won.png" % name))
    coins = game(cmd="store_get", key="Coins")["value"]
    out = sum(1 for o in game(cmd="objects", tag="Destroyed", under="Buildings_Level1/")["objects"] if not o["active"])
    print("%s: won after %d taps; %d coins; %d pieces knocked out" % (name, taps, coins, out))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    exe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as data_dir:
        game = Game(exe, data_dir, os.path.join(out_dir, "strike_last.png"))
        for run in RUNS:
            play(game, out_dir, *run)
        game(cmd="quit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
