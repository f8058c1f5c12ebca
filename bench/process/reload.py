#!/usr/bin/env python3
"""Times the live reload of the shader pair in whole viewer processes, on the display the
caller gives: for each run folder, a copy in a temporary folder runs with swap_log.c
preloaded and gets SAVES edits of its fragment shader, saved as editors save (a new file in
the same folder, renamed over the old). Each edit holds a constant of its own in the colour
the shader writes, so the driver has never compiled that text, even with its disk cache on.
Per save: to the "Shader pair rebuilt" line, to the first frame shown with the new program,
and the longest frame in between (and a few after), against the steady frame before.

usage: reload.py SWAP_LOG_PRELOAD FOLDER... (once with Mesa's shader cache as it stands,
once with it off; QUORVALIGHT_BENCH_SAVES sets the number of saves, default 6)
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

FRAGMENT = "Quorvalight_Multiple_Lights_Shader.fs"
LAST_LINE = "    FragColor = vec4(color, 1.0);\n"
REBUILT = "Shader pair rebuilt"
WARM_UP_S = 4  # start-up to a steady frame, first run of a pair with the cache off included
STEADY_S = 2  # the steady frames before the first save
GAP_S = 2  # after each rebuilt line, for the new program's first frames
FRAMES_AFTER = 3  # frames after the changed picture that still count as its freeze
saves = int(os.environ.get("QUORVALIGHT_BENCH_SAVES", "6"))


def fail(message):
    sys.exit(f"reload.py: {message}")


def edited(text, offset):
    if text.count(LAST_LINE) != 1:
        fail(f"no single line {LAST_LINE.strip()!r} in {FRAGMENT} to edit")
    return text.replace(LAST_LINE, f"    FragColor = vec4(color + {offset:.9f}, 1.0);\n")


def save(folder, text):
    """Writes text as a new file beside the shader and renames it over; returns the time."""
    temporary = os.path.join(folder, f".{FRAGMENT}.new")
    with open(temporary, "w") as f:
        f.write(text)
    os.replace(temporary, os.path.join(folder, FRAGMENT))
    return time.monotonic_ns()  # CLOCK_MONOTONIC, as the preload's


def stamped_lines(stream, lines, arrived):
    for line in stream:
        lines.append((time.monotonic_ns(), line.rstrip("\n")))
        arrived.set()


def run_viewer(folder, preload):
    """One viewer run with its saves; returns the save times, the lines and the swaps."""
    work, viewer = tempfile.mkdtemp(prefix="quorvalight-reload-"), None
    try:
        run = os.path.join(work, "viewer")
        shutil.copytree(folder, run)
        log = os.path.join(work, "swaps")
        with open(os.path.join(run, FRAGMENT)) as f:
            original = f.read()
        env = dict(os.environ, LD_PRELOAD=preload, QUORVALIGHT_SWAP_LOG=log)
        viewer = subprocess.Popen(["./quorvalight"], cwd=run, env=env, text=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines, arrived = [], threading.Event()
        reader = threading.Thread(target=stamped_lines, args=(viewer.stdout, lines, arrived))
        reader.start()
        time.sleep(WARM_UP_S + STEADY_S)
        saved, offsets = [], {struct.pack("f", 0.0)}
        for _ in range(saves):
            # At most a quarter of an 8-bit step, and no two of a run the same single-precision
            # number: each edit is new to the compiler, even after constant folding.
            offset = 0.0
            while struct.pack("f", offset) in offsets:
                offset = (time.monotonic_ns() % 1000000 + 1) * 1e-9
            offsets.add(struct.pack("f", offset))
            expected = sum(line == REBUILT for _, line in lines) + 1
            arrived.clear()
            saved.append(save(run, edited(original, offset)))
            deadline = time.monotonic() + 60
            while sum(line == REBUILT for _, line in lines) < expected:
                if not arrived.wait(max(0, deadline - time.monotonic())):
                    fail(f"no {REBUILT!r} line within 60 s of a save in {folder}")
                arrived.clear()
            time.sleep(GAP_S)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Quorvalight_Multiple_Lights$"], capture_output=True,
                                text=True, timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"],
                       check=True, timeout=20)
        code = viewer.wait(timeout=30)
        reader.join()
        errors = viewer.stderr.read()
        texts = [line for _, line in lines]
        if code != 0 or errors or len(texts) != saves + 1 or texts[1:] != [REBUILT] * saves:
            fail(f"viewer in {folder} ended with {code}, printed {texts}, stderr {errors!r}")
        with open(log) as f:
            swaps = [tuple(int(v) for v in line.split()) for line in f]
        return saved, [t for t, line in lines if line == REBUILT], swaps
    finally:
        if viewer and viewer.poll() is None:
            viewer.kill()
        shutil.rmtree(work)


def figures(saved, rebuilt, swaps):
    """Milliseconds per save: (line, changed picture, longest frame), and the steady frame."""
    ms = 1e-6
    times = [t for t, _ in swaps]
    steady = [b - a for a, b in zip(times, times[1:]) if saved[0] - STEADY_S * 1e9 <= a and
              b < saved[0]]
    if not times or times[0] > saved[0] - STEADY_S * 1e9 or len(steady) < 5:
        fail("start-up took longer than the warm-up; raise WARM_UP_S")
    rows = []
    for k, (s, line) in enumerate(zip(saved, rebuilt)):
        before = max(i for i, t in enumerate(times) if t < s)
        old = swaps[before][1]
        changed = next((i for i in range(before + 1, len(swaps)) if swaps[i][1] != old), None)
        end = changed + FRAMES_AFTER if changed is not None else len(swaps)
        if changed is None or end >= len(swaps) or (k + 1 < len(saved) and
                                                    times[end] >= saved[k + 1]):
            fail("the changed picture and its frames came after the next save; raise GAP_S")
        longest = max(times[i + 1] - times[i] for i in range(before, end))
        rows.append(((line - s) * ms, (times[changed] - s) * ms, longest * ms))
    return rows, statistics.median(steady) * ms


def spread(values):
    return f"median {statistics.median(values):.0f} ms ({min(values):.0f} to {max(values):.0f})"


def measure(label, preload, folders):
    print(f"== {label}")
    for folder in folders:
        rows, steady = figures(*run_viewer(folder, preload))
        print(f"viewer in {folder}, {len(rows)} saves:")
        for name, column in zip(["save to the rebuilt line", "save to the changed picture",
                                 "longest frame"], zip(*rows)):
            print(f"  {name:28} {spread(column)}:", " ".join(f"{v:.0f}" for v in column))
        print(f"  {'steady frame':28} median {steady:.1f} ms")
    sys.stdout.flush()


def main():
    if len(sys.argv) < 3:
        fail("usage: reload.py SWAP_LOG_PRELOAD FOLDER...")
    preload, folders = sys.argv[1], [os.path.abspath(f) for f in sys.argv[2:]]
    measure("Shader cache as it stands", preload, folders)
    os.environ["MESA_SHADER_CACHE_DISABLE"] = "true"
    measure("Shader cache off", preload, folders)


if __name__ == "__main__":
    main()
