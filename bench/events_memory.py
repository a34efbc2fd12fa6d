#!/usr/bin/env python3
"""Memory of the IDE's events documents opened and closed (run by hand; not a test).

    xvfb-run -a -s "-screen 0 1600x1000x24" bench/events_memory.py [--ide build/bin/Mavorin ...]
        [--size 200x50] [--rounds 3] [--timeout 300] [--work DIR]

Generates a synthetic project (bench/genproject.py), starts the IDE on it with a temporary HOME
and, once the app is open with the designer of View0 shown, runs rounds from outside through
xdotool: a click on an empty spot of the design surface, Ctrl+A and F12 open the events document
of every control of the view (one per control); then each is closed by the close button of its
tab, the current tab's one, until the designer's tab is the current one again. After the app is
open and after each round the C library is asked to give its free memory back (gdb attaches and
calls malloc_trim(0); the program itself is not changed for it), and the bench prints
  VmRSS   the resident set size
  anon    the anonymous resident memory (RssAnon): the heap, what the documents made and left
Both in MB from /proc/PID/status. A program that frees what a closed document made keeps "anon"
about flat from round to round; the first round may add what is made once (fonts, pictures,
caches). Several programs given to --ide run one after another, each in a fresh process.

The close button of the current tab is found on the screen: it is drawn red (the others grey), a
square of 12 to 16 pixels. The tab row of the app's document area is the second row of such
buttons from the top (the first: the app's own tab in the main window). There is no window
manager under xvfb-run: the IDE's window stays where the program put it.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import genproject  # noqa: E402
from idesession import (add_ide_arguments, end_ide, ide_env, ides_to_run, main_window,  # noqa: E402
                        start_ide, window_origin)

POLL = 0.05
# An empty spot of the design surface, relative to the main window's top-left corner: right of
# the view area of View0, below the designer's tool bar.
SURFACE_POINT = (620, 450)


def screen():
    """The whole screen: (width, height, RGB bytes)."""
    out = subprocess.run(["xdotool", "getdisplaygeometry"], stdout=subprocess.PIPE, text=True,
                         check=True).stdout.split()
    width, height = int(out[0]), int(out[1])
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return width, height, raw


def close_buttons(shot, top=0, bottom=None):
    """The red close buttons between the rows `top` and `bottom`, as (left, top, right, bottom)
    boxes sorted top to bottom, left to right."""
    width, height, raw = shot
    bottom = height if bottom is None else min(bottom, height)
    red = set()
    for y in range(max(0, top), bottom):
        row = raw[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r > 180 and g < 110 and b < 110:
                red.add((x, y))
    boxes, seen = [], set()
    for start in red:
        if start in seen:
            continue
        seen.add(start)
        stack, points = [start], []
        while stack:
            x, y = stack.pop()
            points.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in red and n not in seen:
                    seen.add(n)
                    stack.append(n)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        # A filled square with a white cross: about a quarter to a half of it red.
        if 12 <= w <= 16 and w == h and w * h // 5 <= len(points) <= w * h // 2:
            boxes.append((min(xs), min(ys), max(xs), max(ys)))
    return sorted(boxes, key=lambda b: (b[1], b[0]))


def tab_row_button(shot, row):
    """The current tab's close button in the tab row around `row` (its top), or None."""
    buttons = close_buttons(shot, row - 4, row + 20)
    return buttons[0] if buttons else None


def app_and_designer_tabs():
    """The close buttons of the app's tab and of its current document's (the designer) once both
    are shown, else None."""
    buttons = close_buttons(screen(), 0, 400)
    return buttons if len(buttons) >= 2 else None


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def row_pixels(shot, row):
    width, _, raw = shot
    return raw[(row - 6) * width * 3:(row + 22) * width * 3]


def wait_for(what, timeout, probe):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got = probe()
        if got:
            return got
        time.sleep(POLL)
    sys.exit("%s did not happen within %d s" % (what, timeout))


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def trimmed_memory(pid):
    """VmRSS and RssAnon in MB after the C library gave back its free memory."""
    subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-iex", "set auto-solib-add off",
                    "-ex", "sharedlibrary libc\\.so", "-ex", "call (int)malloc_trim(0)"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    values = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon"):
                values[key] = int(rest.split()[0]) / 1024.0
    return values["VmRSS"], values["RssAnon"]


def settle(row, timeout, interval=0.5):
    """Waits until the tab row looks the same twice, `interval` seconds apart (the IDE is idle)."""
    end = time.monotonic() + timeout
    before = row_pixels(screen(), row)
    while time.monotonic() < end:
        time.sleep(interval)
        now = row_pixels(screen(), row)
        if now == before:
            return
        before = now
    sys.exit("the IDE did not settle within %d s" % timeout)


def run_ide(ide, project, env, rounds, timeout):
    proc = start_ide(ide, project, env)
    try:
        window = wait_for("the main window", timeout, main_window)
        # The app's tab and its designer's tab, each with its red close button.
        buttons = wait_for("the designer of View0", timeout, app_and_designer_tabs)
        designer = buttons[1]
        row = designer[1]
        settle(row, timeout)
        ox, oy = window_origin(window)
        figures = [("app open",) + trimmed_memory(proc.pid) + (0,)]
        for number in range(1, rounds + 1):
            xdo("mousemove", ox + SURFACE_POINT[0], oy + SURFACE_POINT[1], "click", "1")
            time.sleep(0.3)
            xdo("key", "ctrl+a")
            time.sleep(0.3)
            xdo("key", "F12")
            wait_for("the events documents", timeout,
                     lambda: tab_row_button(screen(), row) not in (None, designer))
            settle(row, timeout)
            closed = 0
            while True:
                shot = screen()
                button = tab_row_button(shot, row)
                if button is None:
                    sys.exit("no current tab's close button in the tab row")
                if abs(button[0] - designer[0]) <= 2:
                    break  # the designer's own tab: every document is closed
                before = row_pixels(shot, row)
                x, y = centre(button)
                xdo("mousemove", x, y, "click", "1")
                wait_for("the tab to close", timeout,
                         lambda: row_pixels(screen(), row) != before)
                # Its neighbour's button may come under the pointer first: one click a tab.
                settle(row, timeout, 0.15)
                closed += 1
            time.sleep(1.0)  # what the closed documents left to the event loop
            figures.append(("round %d" % number,) + trimmed_memory(proc.pid) + (closed,))
        return figures
    finally:
        if proc.poll() is None:
            end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_arguments(ap, timeout=300)
    ap.add_argument("--size", default="200x50")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    views, controls = (int(n) for n in args.size.split("x"))
    with tempfile.TemporaryDirectory(prefix="mavorin-events-", dir=args.work) as work:
        project = genproject.generate(os.path.join(work, "p"), views, controls)
        for ide in ides:
            home = tempfile.mkdtemp(prefix="home-", dir=work)
            figures = run_ide(ide, project, ide_env(home), args.rounds, args.timeout)
            print("%s, %dx%d" % (ide, views, controls))
            print("| after | documents closed | VmRSS (MB) | anon (MB) | anon - first round (MB) |")
            print("|---|---:|---:|---:|---:|")
            first = figures[1][2] if len(figures) > 1 else figures[0][2]
            for name, rss, anon, closed in figures:
                print("| %s | %d | %.0f | %.0f | %+.1f |" % (name, closed, rss, anon, anon - first))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
