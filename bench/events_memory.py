#!/usr/bin/env python3
"""Memory of the IDE's events documents opened and closed (run by hand; not a test).

    xvfb-run -a -s "-screen 0 1600x1000x24" bench/events_memory.py [--ide build/bin/Mavorin ...]
        [--size 200x50] [--rounds 3] [--timeout 300] [--work DIR]

Generates a synthetic project (bench/genproject.py), starts the IDE on it with a temporary HOME
and, once the app is open with the designer of View0 shown, runs rounds from outside through
xdotool: a click on an empty spot of the design surface, Ctrl+A and F12 open the events document
of every control of the view (one per control); then each is closed by the close button of its
tab, the current tab's one, until the designer's tab is the current one again. After the app is
open and after each round the C library is asked to give its free memory back (malloc_trim(0), by
a small library the bench loads into the IDE: trimhook.c; the program itself is not changed for
it), and the bench prints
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
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import genproject  # noqa: E402
from idesession import (add_ide_arguments, app_and_designer_tabs, centre, end_ide,  # noqa: E402
                        ide_env, ides_to_run, main_window, row_pixels, screen, settle, start_ide,
                        tab_row_button, trim_env, trimmed_memory, wait_for, window_origin, xdo)

# An empty spot of the design surface, relative to the main window's top-left corner: right of
# the view area of View0, below the designer's tool bar.
SURFACE_POINT = (620, 450)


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
        figures = [("app open",) + trimmed_memory(proc.pid, env) + (0,)]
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
            figures.append(("round %d" % number,) + trimmed_memory(proc.pid, env) + (closed,))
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
            env = trim_env(ide_env(home), work)
            figures = run_ide(ide, project, env, args.rounds, args.timeout)
            print("%s, %dx%d" % (ide, views, controls))
            print("| after | documents closed | VmRSS (MB) | anon (MB) | anon - first round (MB) |")
            print("|---|---:|---:|---:|---:|")
            first = figures[1][2] if len(figures) > 1 else figures[0][2]
            for name, rss, anon, closed in figures:
                print("| %s | %d | %.0f | %.0f | %+.1f |" % (name, closed, rss, anon, anon - first))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
