#!/usr/bin/env python3
"""The web page in a real browser, played as a new player plays it.

    web_page_check.py WEB_DIR GAME SCRIPT SERVE_SCRIPT OUT_DIR

Serves WEB_DIR with SERVE_SCRIPT --serve, opens the page in headless Chromium (through
ChromeDriver) in a window larger than the frame, and plays the first minute: the name window,
"Ada" and Enter, the title, Play, Action, the instructions' Play, the first level; then reloads the
page and expects the title to greet Ada again. Every stop is compared with the frame the native
game (GAME, headless) shows after the same input in SCRIPT, pixel for pixel wherever the page's own
frames do not change over a second (the animations). Also checks the size of the download, the
time to the title after the reload and the passes per second the page reports to the console.
The frames it saw are left in OUT_DIR. Exits 77 (skipped) when the page or the browser is missing.
"""
import base64
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
WIDTH, HEIGHT = 800, 600
MAX_DOWNLOAD = 15 * 1000 * 1000
MAX_TITLE_MS = 5000
MIN_PASSES = 50
# A pixel differs when a channel differs by more than this; the page's frame may differ from the
# native one in at most MAX_STILL_DIFFERENT pixels that do not animate.
CHANNEL_TOLERANCE = 2
MAX_STILL_DIFFERENT = 0
OUT_DIR = "."  # where the frames seen are written


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIP)


def fail(reason):
    print(f"FAILED: {reason}")
    sys.exit(1)


try:
    import numpy as np
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service as ChromeService
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
except ImportError as missing:
    skip(f"{missing.name} is not installed")


def read_png(path):
    """The picture as a HEIGHT x WIDTH x 3 array, through ImageMagick."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return np.frombuffer(raw, np.uint8).reshape(HEIGHT, WIDTH, 3)


def write_png(path, frame):
    subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-", path],
                   input=frame.tobytes(), check=True)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.canvas = driver.find_element("id", "canvas")
        self.mouse = None  # the frame point last moved to

    def frame(self):
        """The canvas's pixels (the game's 800x600 frame, whatever its size on the page)."""
        encoded = self.driver.execute_script("""
            const canvas = document.getElementById('canvas');
            const context = canvas.getContext('2d');
            if (!context || canvas.width !== 800 || canvas.height !== 600) return null;
            const bytes = context.getImageData(0, 0, 800, 600).data;
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(text);""")
        if encoded is None:
            return np.zeros((HEIGHT, WIDTH, 3), np.uint8)
        rgba = np.frombuffer(base64.b64decode(encoded), np.uint8).reshape(HEIGHT, WIDTH, 4)
        return rgba[:, :, :3].copy()

    def move(self, x, y):
        """Moves the mouse to frame point (x, y), through the page's scaling of the canvas."""
        self.mouse = (x, y)
        size = self.canvas.size
        scale = size["width"] / WIDTH
        ActionChains(self.driver).move_to_element_with_offset(
            self.canvas, round((x + 0.5) * scale - size["width"] / 2),
            round((y + 0.5) * scale - size["height"] / 2)).perform()

    def click(self, x, y):
        self.move(x, y)
        ActionChains(self.driver).click().perform()

    def type(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def passes(self):
        """The passes-per-second figures reported since the last call."""
        figures = []
        for entry in self.driver.get_log("browser"):
            found = re.search(r"passes per second: (\d+)", entry["message"])
            if found:
                figures.append(int(found.group(1)))
        return figures


def different(a, b):
    return np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2) > CHANNEL_TOLERANCE


def wait_for(page, expected, name, columns=slice(None), timeout_s=20):
    """Waits until the page shows (most of) the expected frame, or of its given columns; the
    milliseconds waited."""
    start = time.monotonic()
    while True:
        share = different(page.frame()[:, columns], expected[:, columns]).mean()
        if share < 0.05:
            return int((time.monotonic() - start) * 1000)
        if time.monotonic() - start > timeout_s:
            write_png(os.path.join(OUT_DIR, "timeout.png"), page.frame())
            fail(f"the page did not show {name} within {timeout_s} s "
                 f"({100 * share:.1f} % of the pixels differ)")
        time.sleep(0.1)


def compare(page, expected, name, out_dir):
    """The page's frame equals the native one wherever the page's frames stand still."""
    frames = []
    for _ in range(5):
        frames.append(page.frame())
        time.sleep(0.25)
    moving = np.zeros((HEIGHT, WIDTH), bool)
    for frame in frames[1:]:
        moving |= different(frame, frames[0])
    if page.mouse:  # the cursor glints in its own rhythm
        x, y = page.mouse
        moving[max(0, y - 4):y + 36, max(0, x - 4):x + 36] = True
    write_png(os.path.join(out_dir, f"web-{name}.png"), frames[-1])
    wrong = different(frames[-1], expected) & ~moving
    count = int(wrong.sum())
    print(f"{name}: {int(moving.sum())} pixels animate, {count} still pixels differ")
    if count > MAX_STILL_DIFFERENT:
        rows, cols = np.nonzero(wrong)
        write_png(os.path.join(out_dir, f"diff-{name}.png"),
                  np.where(wrong[:, :, None], 255, frames[-1] // 3).astype(np.uint8))
        fail(f"{name}: {count} still pixels differ from the native frame, within "
             f"x {cols.min()}-{cols.max()}, y {rows.min()}-{rows.max()}")


def check_rate(page, where):
    time.sleep(3.5)
    figures = page.passes()
    print(f"passes per second {where}: {figures}")
    if len(figures) < 3:
        fail(f"the page reported too few passes per second {where}")
    # The first figure counts part of a second; of the others, the middle one.
    typical = sorted(figures[1:])[len(figures[1:]) // 2]
    if typical < MIN_PASSES:
        fail(f"the page ran {typical} passes a second {where}, fewer than {MIN_PASSES}")


def main():
    if len(sys.argv) != 6:
        fail(__doc__)
    global OUT_DIR
    web_dir, game, script, serve, out_dir = sys.argv[1:]
    OUT_DIR = out_dir
    if not os.path.exists(os.path.join(web_dir, "index.html")):
        skip(f"no web page in {web_dir} (scripts/web.sh builds it)")
    for program in ("chromium", "chromedriver", "convert"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    os.makedirs(out_dir, exist_ok=True)

    download = sum(os.path.getsize(os.path.join(web_dir, name))
                   for name in ("index.html", "tervolin.js", "tervolin.wasm", "tervolin.data"))
    print(f"download: {download} bytes")
    if download > MAX_DOWNLOAD:
        fail(f"the page downloads {download} bytes, more than {MAX_DOWNLOAD}")

    scratch = tempfile.mkdtemp(prefix="tervolin-web-")
    server = None
    driver = None
    try:
        native = os.path.join(out_dir, "native")
        shutil.rmtree(native, ignore_errors=True)
        environment = dict(os.environ, TERVOLIN_HOME=os.path.join(scratch, "home"),
                           SDL_AUDIODRIVER="dummy", LANG="en_GB.UTF-8")
        subprocess.run([game, "--script", script, "--headless", "--frames", native],
                       env=environment, check=True, timeout=120)
        expected = {name: read_png(os.path.join(native, f"{name}.png"))
                    for name in ("name", "title", "mode", "instructions", "level-1")}

        port = free_port()
        server = subprocess.Popen([serve, "--serve"],
                                  env=dict(os.environ, WEB_PORT=str(port), WEB_BUILD_DIR=web_dir),
                                  stdout=subprocess.DEVNULL)
        url = f"http://127.0.0.1:{port}/"
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.1)

        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                         "--window-size=1000,800", "--lang=en-GB",
                         f"--user-data-dir={os.path.join(scratch, 'profile')}"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=ChromeService(shutil.which("chromedriver")),
                                  options=options)
        driver.set_script_timeout(30)

        driver.get(url)
        page = Page(driver)
        print(f"first window after {wait_for(page, expected['name'], 'the name window')} ms")
        page.move(700, 560)
        compare(page, expected["name"], "name", out_dir)
        page.type("Ada", Keys.ENTER)
        wait_for(page, expected["title"], "the title")
        compare(page, expected["title"], "title", out_dir)
        check_rate(page, "on the title")

        page.click(400, 257)  # Play
        wait_for(page, expected["mode"], "the game modes")
        compare(page, expected["mode"], "mode", out_dir)
        # The instructions animate in slower rhythms than a second, and the level's pieces are
        # dealt at random: these only have to show (95 % of the pixels as in the native frames;
        # of the level, its side panel).
        page.click(400, 214)  # Action
        wait_for(page, expected["instructions"], "the instructions")
        page.click(400, 530)  # Play
        wait_for(page, expected["level-1"], "the first level", columns=slice(0, 110))
        write_png(os.path.join(out_dir, "web-level-1.png"), page.frame())
        check_rate(page, "in play")

        # The player is kept in the browser's storage: after a reload the title greets Ada.
        driver.refresh()
        page = Page(driver)
        title_ms = wait_for(page, expected["title"], "the title after a reload")
        print(f"title after a reload: {title_ms} ms")
        if title_ms > MAX_TITLE_MS:
            fail(f"the title took {title_ms} ms after a reload, more than {MAX_TITLE_MS}")
        page.move(700, 560)
        compare(page, expected["title"], "title-again", out_dir)
        print("the web page plays as the native game")
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
