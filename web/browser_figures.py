"""The browser figures of bench/README.md, measured in headless Chromium with software
WebGL 2 from a local server, and the README's screenshot of the page.

Usage: browser_figures.py PAGE_DIR SCREENSHOT.png
Prints the figures; nothing is asserted.
"""
import gzip
import os
import statistics
import sys
import time

from cdp import Browser, serve

page_dir, shot_path = sys.argv[1:3]
RUNS = 5
FPS_SECONDS = 5


def download_size():
    raw = packed = 0
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        size = len(gzip.compress(data, 9))
        print(f"  {name:18} {len(data):9,d} B raw {size:9,d} B gzipped")
        raw += len(data)
        packed += size
    print(f"download: {raw / 1e6:.2f} MB raw, {packed / 1e6:.2f} MB gzipped")


def first_frames(port):
    """Navigation start to the GL version line (the program has its context) and to the
    first frame it drew, in ms: each time in a fresh browser (nothing cached), then
    reloaded in the same one (cached)."""
    runs = {"fresh browser": [], "reload": []}
    for _ in range(RUNS):
        browser = Browser()
        try:
            for times in runs.values():
                browser.open(f"http://127.0.0.1:{port}/")
                browser.wait_for("typeof viewerPage !== 'undefined' && viewerPage.frames > 0")
                origin = browser.evaluate("performance.timeOrigin")
                browser.pump()
                version = next(e["params"]["timestamp"] - origin for e in browser.events
                               if e["method"] == "Runtime.consoleAPICalled")
                times.append((version, browser.evaluate("viewerPage.firstFrameAt")))
        finally:
            browser.close()
    for label, times in runs.items():
        print(f"{label}: version line median {statistics.median(t[0] for t in times):.0f} ms, "
              f"first frame median {statistics.median(t[1] for t in times):.0f} ms "
              f"(of {RUNS}: {', '.join(f'{t[1]:.0f}' for t in times)})")


def frames_a_second(browser, label):
    start = browser.evaluate("[viewerPage.frames, performance.now()]")
    time.sleep(FPS_SECONDS)
    end = browser.evaluate("[viewerPage.frames, performance.now()]")
    print(f"frames a second, {label}: {(end[0] - start[0]) * 1000 / (end[1] - start[1]):.1f}")


def main():
    server = serve(page_dir)
    try:
        download_size()
        first_frames(server.server_port)
        browser = Browser(width=1280, height=1000)
        try:
            browser.open(f"http://127.0.0.1:{server.server_port}/")
            browser.wait_for("typeof viewerPage !== 'undefined' && viewerPage.frames > 0")
            frames_a_second(browser, "start state")
            browser.key("S")
            for _ in range(11):
                browser.key("R")
            frames_a_second(browser, "cube, rendering type 12")

            # The screenshot: the cube at type 10 at the references' clock.
            browser.open(f"http://127.0.0.1:{server.server_port}/?clock=1.2")
            browser.wait_for("typeof viewerPage !== 'undefined' && viewerPage.frames > 0")
            browser.key("S")
            for _ in range(9):
                browser.key("R")
            browser.wait_for("viewerPage.state.startsWith('10,1')")
            browser.frames_later()
            browser.screenshot().save(shot_path, optimize=True)
            print(f"screenshot: {shot_path}")
        finally:
            browser.close()
    finally:
        server.shutdown()


main()
