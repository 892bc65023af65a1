#!/usr/bin/env python3
"""Records the menu's attract-mode flight.

Flies the FlightTest course headless with a scripted input that passes every
ring and keeps the run as a replay file (--record): the menu flies its craft's
recorded poses on plain objects (game/menu/attract_replay.h):

    tools/attract/record_attract.py BUILD/app/hoopwing content/replays/attract_level1.hwr
"""
import os
import subprocess
import sys
import tempfile

# Press that starts the craft, then (hold, release) frame pairs that follow the rings.
PATTERN = [(40, 26), (40, 26), (40, 30), (30, 40), (26, 40), (26, 40), (36, 36), (40, 28), (40, 28), (30, 40),
           (26, 44), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36)]
FRAMES = 1100


def script():
    lines = ["5 down Space", "7 up Space"]
    f = 100
    for hold, release in PATTERN:
        lines += [f"{f} down Space", f"{f + hold} up Space"]
        f += hold + release
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    game, out = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.normpath(os.path.join(here, "..", "..", "content"))
    with tempfile.TemporaryDirectory() as tmp:
        inp = os.path.join(tmp, "input.txt")
        with open(inp, "w") as f:
            f.write(script())
        recorded = os.path.join(tmp, "attract.hwr")
        cmd = [game, "--headless", "--scene", "FlightTest", "--frames", str(FRAMES), "--input", inp,
               "--prefs", os.path.join(tmp, "prefs.db"), "--content", content, "--record", recorded]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(recorded, "rb") as f:
            data = f.read()
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    print(f"{len(data)} bytes written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
