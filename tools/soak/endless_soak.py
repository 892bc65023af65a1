#!/usr/bin/env python3
"""Soak run of the endless scene: the game flies headless for an hour of game time
(by default) while this script samples its resident memory, then reports the
growth after the first minute. Not part of the test suite; run it by hand:

    python3 tools/soak/endless_soak.py [--binary build/app/hoopwing] [--minutes 60] [--dt 0.05] [--scripted]

The game's autopilot flies the real track. With --scripted the craft instead flies
a copy of the content whose endless pieces lost their floor, ceiling and blocks
(rings, coins and checkpoints stay) to a scripted tap-and-release, so it never
crashes and the track keeps growing and shrinking.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def last_game_time(trace):
    """The game time of the last complete trace line, or None."""
    try:
        with open(trace, "rb") as f:
            f.seek(0, os.SEEK_END)
            size = f.tell()
            f.seek(max(0, size - 8192))
            lines = f.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return None
    for line in reversed(lines[:-1] if lines else []):
        try:
            j = json.loads(line)
        except ValueError:
            continue
        if "time" in j:
            return j["time"]
    return None


def open_track(content):
    templates = os.path.join(content, "templates")
    for name in os.listdir(templates):
        if not name.startswith("Endless"):
            continue
        path = os.path.join(templates, name)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        kids = doc["object"].get("children", [])
        doc["object"]["children"] = [k for k in kids if k.get("name") not in ("Bounds", "Obstacles")]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "hoopwing"))
    ap.add_argument("--minutes", type=float, default=60.0, help="game time flown")
    ap.add_argument("--dt", type=float, default=0.05, help="frame time")
    ap.add_argument("--scripted", action="store_true", help="a scripted flight over a track without solids")
    ap.add_argument("--interval", type=float, default=1.0, help="seconds of real time between samples")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="hoopwing-soak-")
    try:
        frames = int(args.minutes * 60 / args.dt)
        trace = os.path.join(work, "trace.jsonl")
        cmd = [args.binary, "--headless", "--scene", "Endless", "--frames", str(frames), "--dt", str(args.dt),
               "--trace", trace, "--prefs", os.path.join(work, "prefs.db"), "--watch",
               "Track/EndlessLevelGenerator.activePieceCount", "--watch",
               "Track/EndlessLevelGenerator.liveComponentCount", "--watch",
               "EndlessManager/EndlessManager.distanceTraveled", "--watch", "Player/PlayerController.isDead"]
        if not args.scripted:
            cmd += ["--autopilot", "--content", os.path.join(ROOT, "content")]
        else:
            content = os.path.join(work, "content")
            shutil.copytree(os.path.join(ROOT, "content"), content)
            open_track(content)
            script = os.path.join(work, "input.txt")
            taps = int(16 * 0.05 / args.dt) or 1
            with open(script, "w") as f:
                f.write("3 down Space\n4 up Space\n")
                for fr in range(40, frames, taps):
                    f.write("%d down Space\n%d up Space\n" % (fr, fr + max(1, taps * 7 // 16)))
            cmd += ["--content", content, "--input", script]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        started = time.time()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = []  # (game seconds, rss KiB)
        while proc.poll() is None:
            time.sleep(args.interval)
            kib, t = rss_kib(proc.pid), last_game_time(trace)
            if kib is not None and t is not None:
                samples.append((t, kib))
        code = proc.returncode
        wall = time.time() - started
        if code != 0 or not samples:
            print("the run failed (exit code %s, %d samples)" % (code, len(samples)))
            return 1
        after_minute = [s for s in samples if s[0] >= 60.0]
        base = after_minute[0] if after_minute else samples[0]
        last = samples[-1]
        peak = max(k for _, k in after_minute or samples)
        final, crashes, was_dead = None, 0, False
        with open(trace) as f:
            for line in f:
                if line.startswith('{"frame"'):
                    final = line
                    dead = '"Player/PlayerController.isDead":true' in line
                    crashes += dead and not was_dead
                    was_dead = dead
        j = json.loads(final)["watch"] if final else {}
        print("endless soak: %.0f min of game time in %.0f s of real time, %d samples" % (args.minutes, wall, len(samples)))
        print("  flown: %.0f units with %d crashes, live pieces at the end: %s, live components: %s" % (
            j.get("EndlessManager/EndlessManager.distanceTraveled", 0), crashes,
            j.get("Track/EndlessLevelGenerator.activePieceCount"), j.get("Track/EndlessLevelGenerator.liveComponentCount")))
        print("  resident memory: %d KiB at %.0f s of game time, %d KiB at the end (%.0f s), peak %d KiB" % (
            base[1], base[0], last[1], last[0], peak))
        growth = 100.0 * (last[1] - base[1]) / base[1]
        print("  growth after the first minute: %+.2f %% (%s)" % (growth, "under 1 %" if growth < 1.0 else "OVER 1 %"))
        for t, k in samples[:: max(1, len(samples) // 12)]:
            print("    %7.0f s  %8d KiB" % (t, k))
        return 0 if growth < 1.0 else 2
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
