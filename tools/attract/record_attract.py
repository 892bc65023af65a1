#!/usr/bin/env python3
"""Records the menu's attract-mode flight.

Flies the FlightTest course headless with a scripted input that passes every
ring, watches the craft's pose each frame and writes the poses, thinned to a
fixed interval, as a replay file the menu plays back on plain objects:

    tools/attract/record_attract.py BUILD/app/hoopwing content/replays/attract_level1.json
"""
import json
import os
import subprocess
import sys
import tempfile

# Press that starts the craft, then (hold, release) frame pairs that follow the rings.
PATTERN = [(40, 26), (40, 26), (40, 30), (30, 40), (26, 40), (26, 40), (36, 36), (40, 28), (40, 28), (30, 40),
           (26, 44), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36), (36, 36)]
FRAMES = 1100
INTERVAL = 0.05  # seconds between kept samples (every third frame at 60 fps)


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
        trace = os.path.join(tmp, "trace.jsonl")
        with open(inp, "w") as f:
            f.write(script())
        cmd = [game, "--headless", "--scene", "FlightTest", "--frames", str(FRAMES), "--input", inp,
               "--trace", trace, "--prefs", os.path.join(tmp, "prefs.db"), "--content", content,
               "--watch", "Player/Transform.position", "--watch", "Player/Transform.eulerAngles"]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        samples = []
        started = False
        with open(trace) as f:
            for line in f:
                j = json.loads(line)
                if "watch" not in j:
                    continue
                # The run waits at time scale 0 for its start; the replay begins with the flight.
                if not started and j["timeScale"] == 0:
                    continue
                started = True
                if j["frame"] % 3:
                    continue
                p = j["watch"]["Player/Transform.position"]
                e = j["watch"]["Player/Transform.eulerAngles"]
                pitch = e[2] if e[2] <= 180 else e[2] - 360
                samples.append([round(p[0], 3), round(p[1], 3), round(p[2], 3), round(pitch, 2)])
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w") as f:
        f.write('{"interval": %s, "source": "FlightTest course, scripted input",\n "samples": [\n' % INTERVAL)
        f.write(",\n".join("  " + json.dumps(s) for s in samples))
        f.write("\n]}\n")
    print(f"{len(samples)} samples written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
