"""The browser's viewer in headless Chromium with software WebGL 2: the console panel, the
frames at a pinned clock against the desktop's reference images, the readout under real
key events, the wheel, Escape, and the failures a visitor may meet.

Usage: browser_test.py PAGE_DIR VARIANTS_DIR REPO_DIR FAILURE_DIR
Prints one line a check and exits 1 when any fails; a frame that does not match is
written with its difference image into FAILURE_DIR.
"""
import os
import sys
import traceback

from PIL import Image, ImageChops

from cdp import Browser, serve

CLOCK = 1.2  # the references' clock
# SwiftShader and llvmpipe rasterise differently: pixels along edges, where coverage
# decides, may be off by up to the whole range, and texture lookups by a few levels.
# Measured here over the six states: at most 0.24 % of the pixels off by more than 3,
# 0.20 % by more than 8 (the wireframe's lines). A neighbouring state (Phong against
# Blinn-Phong, type 10 against 9) puts 5 % or more of the pixels off by more than 8.
CHANNEL_SLACK = 8
MOST_PIXELS_OFF = 0.005

VERSION_PREFIX = "OpenGL ES 3.0 (WebGL 2.0"
SEPARATOR = " -- --------------------------------------------------- -- "

page_dir, variants_dir, repo_dir, failure_dir = sys.argv[1:5]
references = os.path.join(repo_dir, "tests", "references")
failures = []


def check(name, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + name + ("" if ok else ": " + detail), flush=True)
    if not ok:
        failures.append(name)
    return ok


def panel_lines(browser):
    text = browser.evaluate("document.getElementById('console').textContent")
    return text.split("\n")[:-1]


def status(browser):
    return browser.evaluate("document.getElementById('status').textContent")


def readout(browser):
    return browser.evaluate(
        "Array.from(document.querySelectorAll('#readout dd'), d => d.textContent)")


def start(browser, url, frames=True):
    browser.open(url)
    return browser.wait_for("typeof viewerPage !== 'undefined' && viewerPage.frames > 2"
                            if frames else "document.readyState === 'complete'")


def canvas_frame(browser):
    rect = browser.evaluate("(r => ({x: r.x, y: r.y, width: r.width, height: r.height}))"
                            "(document.getElementById('canvas').getBoundingClientRect())")
    return browser.screenshot(rect)


def compare_frame(browser, name):
    """The canvas against tests/references/NAME.png within the slack above."""
    actual = canvas_frame(browser)
    reference = Image.open(os.path.join(references, name + ".png")).convert("RGB")
    if actual.size != reference.size:
        return check(f"frame {name}", False, f"size {actual.size}, reference {reference.size}")
    diff = ImageChops.difference(actual, reference)
    largest = max(hi for _, hi in diff.getextrema())
    # Off by more than the slack in any channel.
    mask = diff.convert("RGB").point(lambda v: 255 if v > CHANNEL_SLACK else 0)
    off = sum(1 for p in mask.getdata() if p != (0, 0, 0))
    share = off / (actual.width * actual.height)
    ok = share <= MOST_PIXELS_OFF
    if not ok:
        os.makedirs(failure_dir, exist_ok=True)
        actual.save(os.path.join(failure_dir, name + ".browser.png"))
        mask.save(os.path.join(failure_dir, name + ".browser-diff.png"))
    check(f"frame {name} ({share:.3%} off by more than {CHANNEL_SLACK}, largest {largest})",
          ok, f"frame and difference in {failure_dir}")


def wait_readout(browser, index, text):
    """Waits until readout row `index` starts with `text`, then for a frame drawn after."""
    ok = browser.wait_for("(document.querySelectorAll('#readout dd')[%d].textContent)"
                          ".startsWith(%r)" % (index, text), timeout=5)
    browser.frames_later()
    return ok


def test_main_page(server):
    browser = Browser(height=700)
    try:
        url = f"http://127.0.0.1:{server}/?clock={CLOCK}"
        if not check("page starts and draws", start(browser, url), status(browser)):
            return
        lines = panel_lines(browser)
        check("version line", lines[:1] != [] and lines[0].startswith(VERSION_PREFIX),
              repr(lines[:1]))
        check("no report on a clean start", len(lines) == 1, repr(lines))
        check("one console.log a line", browser.console_lines() == lines,
              repr(browser.console_lines()))
        check("status says running", status(browser) == "Running.", status(browser))
        check("readout at start", readout(browser) == [
            "1: the vertex colours, unlit: each face blends its four corner colours",
            "quad", "one built-in material",
            "type 5: spot fading smoothly from cutOff to outerCutOff, with the attenuation "
            "of type 4", "0 of 0 to 4"], repr(readout(browser)))

        compare_frame(browser, "quad_type01")
        browser.key("S")
        check("S: cube", wait_readout(browser, 1, "cube"), repr(readout(browser)))
        for _ in range(6):
            browser.key("R")
        check("R six times: type 7", wait_readout(browser, 0, "7: ambient + diffuse"),
              repr(readout(browser)))
        compare_frame(browser, "cube_type07")
        browser.key("P", "down")
        browser.frames_later()
        compare_frame(browser, "wireframe_type07")
        browser.key("P", "up")
        browser.frames_later()
        compare_frame(browser, "cube_type07")
        for _ in range(3):
            browser.key("R")
        check("R: type 10", wait_readout(browser, 0, "10: type 9 with set 1's normal map"),
              repr(readout(browser)))
        compare_frame(browser, "cube_type10")
        browser.key("R")
        browser.key("R")
        check("R: type 12", wait_readout(browser, 0, "12: everything together"),
              repr(readout(browser)))
        compare_frame(browser, "cube_type12")
        browser.key("E")
        check("E: theme 1", wait_readout(browser, 4, "1 of 0 to 4"), repr(readout(browser)))
        compare_frame(browser, "theme1_type12")
        browser.key("M")
        check("M: material table", wait_readout(browser, 2, "table of ten"),
              repr(readout(browser)))
        browser.key("C")
        check("C: light 0 off", wait_readout(browser, 3, "type 0: off"), repr(readout(browser)))
        browser.key("R")
        check("R after 12: type 1", wait_readout(browser, 0, "1: the vertex colours"),
              repr(readout(browser)))

        test_wheel(browser)
        test_mouse_and_escape(browser)
        check("no uncaught exception", browser.exceptions() == [], repr(browser.exceptions()))
    finally:
        browser.close()


def test_wheel(browser):
    rect = browser.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                            "(document.getElementById('canvas').getBoundingClientRect())")
    x, y = rect
    before = len(panel_lines(browser))
    # One notch away from the user is -100 pixels in Chromium: the desktop's +1.
    for held in (["Shift"], ["Shift"], ["Alt"], ["Control"], ["Shift", "Control"]):
        browser.wheel(x, y, -100, held)
    browser.wheel(x, y, 100, ["Alt"])
    # A wheel counting lines, then pages: one notch is still one step.
    browser.key("Alt", "down")
    for delta_y, mode in ((-3, 1), (1, 2)):
        browser.evaluate("document.getElementById('canvas').dispatchEvent(new WheelEvent("
                         "'wheel', {deltaY: %d, deltaMode: %d, altKey: true, bubbles: true, "
                         "cancelable: true}))" % (delta_y, mode))
    browser.key("Alt", "up")
    browser.frames_later()
    expected = [
        "Shift held, ambientIntensity 0.2",
        "Shift held, ambientIntensity 0.3",
        "Alt held, diffuseIntensity 1",
        "Ctrl held, specularIntensity 0.6",
        "Shift and Ctrl held, specularShiny_log 6, specularShinyness 64",
        "Ctrl held, specularIntensity 0.7",
        "Alt held, diffuseIntensity 0.9",
        "Alt held, diffuseIntensity 1",
        "Alt held, diffuseIntensity 0.9",
    ]
    got = panel_lines(browser)[before:]
    check("wheel echo lines", got == expected, repr(got))
    check("wheel echoes in the browser's console too", browser.console_lines()[-9:] == expected,
          repr(browser.console_lines()[-9:]))

    # Over the canvas the page neither scrolls nor zooms, Ctrl included; beside it, it
    # scrolls. Headless Chromium zooms on no wheel, so for zoom what counts is that the
    # browser's own action was cancelled, as the listener after the page's sees it.
    scrollable = browser.evaluate("document.scrollingElement.scrollHeight > innerHeight")
    browser.evaluate("window.wheelsCancelled = []; addEventListener('wheel', "
                     "e => wheelsCancelled.push(e.defaultPrevented), {capture: true})")
    for held in ([], ["Control"]):
        browser.wheel(x, y, 300, held)
    browser.frames_later()
    still = browser.evaluate("[scrollY, wheelsCancelled]")
    check("wheel over the canvas leaves the page still", scrollable and still == [0, [True, True]],
          f"scrollable {scrollable}, scrollY and the wheels cancelled {still}")
    browser.key("ArrowDown", "down")
    browser.frames_later()
    browser.key("ArrowDown", "up")
    check("arrow keys leave the page still", browser.evaluate("scrollY") == 0,
          f"scrollY {browser.evaluate('scrollY')}")
    browser.wheel(x, 10, 300)
    check("wheel beside the canvas scrolls the page",
          browser.wait_for("scrollY > 0", timeout=3), "scrollY stayed 0")
    browser.evaluate("scrollTo(0, 0)")


def test_mouse_and_escape(browser):
    """A click captures the mouse and its moves turn the camera; the first Escape only
    releases it, the next one stops the viewer."""
    x, y = browser.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                            "(document.getElementById('canvas').getBoundingClientRect())")
    before = canvas_frame(browser)
    browser.click(x, y)
    captured = browser.wait_for("document.pointerLockElement === "
                                "document.getElementById('canvas')", timeout=5)
    check("a click on the canvas captures the mouse", captured, "no pointer lock")
    for step in range(1, 11):
        browser.page_call("Input.dispatchMouseEvent", type="mouseMoved", x=x + 10 * step, y=y)
    browser.frames_later()
    moved = ImageChops.difference(canvas_frame(browser), before).convert("L")
    turned = sum(1 for v in moved.getdata() if v > CHANNEL_SLACK) / (moved.width * moved.height)
    check("mouse moves turn the camera", turned > 0.05, f"{turned:.2%} of the pixels changed")

    browser.key("Escape")
    browser.frames_later()
    check("the first Escape releases the mouse and the viewer runs on",
          browser.evaluate("document.pointerLockElement === null && !viewerPage.stopped"),
          f"stopped {browser.evaluate('viewerPage.stopped')}")
    browser.key("Escape")
    stopped = browser.wait_for("viewerPage.stopped", timeout=5)
    check("the next Escape stops the viewer", stopped and "has stopped" in status(browser),
          status(browser))
    frames = browser.evaluate("viewerPage.frames")
    browser.frames_later(5)
    check("no frame after Escape", browser.evaluate("viewerPage.frames") == frames,
          "frames went on")
    # Shows that the arrow keys sent here can scroll this page, so their check above can fail.
    browser.key("ArrowDown")
    check("arrow keys scroll the page once the viewer has stopped",
          browser.wait_for("scrollY > 0", timeout=3), "scrollY stayed 0")
    browser.evaluate("scrollTo(0, 0)")


def test_no_polygon_mode(server):
    """A browser without WEBGL_polygon_mode: one line in the console panel, filled frames."""
    browser = Browser()
    try:
        browser.before_every_page(
            "const getExtension = WebGL2RenderingContext.prototype.getExtension;"
            "WebGL2RenderingContext.prototype.getExtension = function(name) {"
            "  return name === 'WEBGL_polygon_mode' ? null : getExtension.call(this, name); };")
        start(browser, f"http://127.0.0.1:{server}/?clock={CLOCK}")
        browser.key("S")
        for _ in range(6):
            browser.key("R")
        wait_readout(browser, 0, "7: ")
        for _ in range(2):
            browser.key("P", "down")
            browser.frames_later()
        compare_frame(browser, "cube_type07")
        for _ in range(2):
            browser.key("P", "up")
            browser.key("P", "down")
            browser.frames_later()
        lines = panel_lines(browser)[1:]
        check("without WEBGL_polygon_mode: said once", lines == [
            "Wireframe needs WEBGL_polygon_mode, which this browser lacks: drawn filled"],
            repr(lines))
        check("without WEBGL_polygon_mode: no uncaught exception", browser.exceptions() == [],
              repr(browser.exceptions()))
    finally:
        browser.close()


def test_variant(server, name, expected_report):
    browser = Browser()
    try:
        ok = start(browser, f"http://127.0.0.1:{server}/?clock={CLOCK}")
        frames = browser.evaluate("viewerPage.frames")
        browser.frames_later(5)
        check(f"{name}: the viewer runs on",
              ok and browser.evaluate("viewerPage.frames") > frames and status(browser) == "Running.",
              status(browser))
        lines = panel_lines(browser)
        check(f"{name}: the version line, then the report", lines[:1] != [] and
              lines[0].startswith(VERSION_PREFIX) and expected_report(lines[1:]), repr(lines))
        check(f"{name}: no uncaught exception", browser.exceptions() == [],
              repr(browser.exceptions()))
    finally:
        browser.close()


def shader_report(lines):
    """The desktop's two reports for a fragment stage that fails: the heading, the
    browser's log naming the file's own line of the fault, the separator, then the
    link's."""
    with open(os.path.join(repo_dir, "assets", "Quorvalight_Multiple_Lights_Shader.fs")) as f:
        bad_line = f.read().count("\n") + 1  # the line appended after the last
    if SEPARATOR not in lines or lines[0] != "ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT":
        return False
    end = lines.index(SEPARATOR)
    log = "\n".join(lines[1:end])
    rest = lines[end + 1:]
    return (f":{bad_line}:" in log and rest[:1] == ["ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM"]
            and rest[-1:] == [SEPARATOR] and SEPARATOR not in rest[:-1])


def test_no_webgl2(server):
    browser = Browser(["--disable-webgl2"])
    try:
        start(browser, f"http://127.0.0.1:{server}/", frames=False)
        browser.wait_for("document.getElementById('status').className === 'failure'", 10)
        check("without WebGL 2 the page says so", "no WebGL 2" in status(browser),
              status(browser))
        check("without WebGL 2: no uncaught exception", browser.exceptions() == [],
              repr(browser.exceptions()))
    finally:
        browser.close()


def test_file_url():
    browser = Browser()
    try:
        start(browser, "file://" + os.path.join(os.path.abspath(page_dir), "index.html"),
              frames=False)
        browser.wait_for("document.getElementById('status').className === 'failure'", 10)
        check("from file:// the page says so", "cannot run from a file" in status(browser),
              status(browser))
    finally:
        browser.close()


def main():
    servers = []
    try:
        page = serve(page_dir)
        servers.append(page)
        for test, args in [
            (test_main_page, (page.server_port,)),
            (test_no_polygon_mode, (page.server_port,)),
            (test_no_webgl2, (page.server_port,)),
            (test_file_url, ()),
        ]:
            try:
                test(*args)
            except Exception:
                check(test.__name__, False, traceback.format_exc())
        variants = [
            ("missing-image", lambda lines: lines == [
                "Texture failed to load at path: resources/image_icon1_specular.png"]),
            ("broken-shader", shader_report),
        ]
        for name, expected in variants:
            server = serve(os.path.join(variants_dir, name))
            servers.append(server)
            try:
                test_variant(server.server_port, name, expected)
            except Exception:
                check(name, False, traceback.format_exc())
    finally:
        for server in servers:
            server.shutdown()
    print(f"browser test: {len(failures)} failed" if failures else "browser test: all passed")
    return 1 if failures else 0


sys.exit(main())
