#!/usr/bin/env python3
"""Memory of the IDE after rounds of Debug and Stop (run by hand; not a test).

    xvfb-run -a -s "-screen 0 1600x1000x24" bench/debug_memory.py [--ide build/bin/Mavorin ...]
        [--command debug|run|compile] [--rounds 10] [--sample samples/Showcase]
        [--timeout 300] [--work DIR]

Starts the IDE on a copy of the sample with a temporary HOME (its preview server on a free port)
and, once the app is open with its designer shown, runs rounds from outside through xdotool:
  debug    F9 (save, compile, run), wait until the device preview shows the app, then Stop (the
           Run menu: Alt+R, S) and wait until the preview's tab has gone
  run      the same with F8 (serve the existing build; one Ctrl+F9 before the first round)
  compile  Ctrl+F9, wait until the messages panel has the compile's lines and is still
After the app is open and after each round the C library is asked to give its free memory back
(malloc_trim(0), by a small library the bench loads into the IDE: trimhook.c; the program itself
is not changed for it), and the bench prints VmRSS and the anonymous resident memory (RssAnon) in MB, with the difference to the second
round. A preview started and stopped should leave nothing: "anon" stays about flat from the second
round on (the first makes what is made once: the browser engine, the compile's caches). Several
programs given to --ide run one after another, each in a fresh process. The memory of the
browser's renderer process is not the IDE's and is not counted.

The IDE is seen on the screen: the preview's tab is current when the red (current) close button
of the app's tab row is right of the designer's; the app runs while the Stop button of the main
tool bar is red (it turns so once the preview server answered the preview's first request); the
preview has shown the app once the document area stops changing. There is no window manager under
xvfb-run: the IDE's window stays where the program put it, and the tool bar's buttons are at the
places below.
"""
import argparse
import os
import shutil
import socket
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
from idesession import (add_ide_arguments, app_and_designer_tabs, end_ide, ide_env,  # noqa: E402
                        ides_to_run, main_window, pixel, row_pixels, screen, settle, start_ide,
                        tab_row_button, trim_env, trimmed_memory, wait_for, window_origin, xdo)

# Relative to the main window's top-left corner: an empty spot of the design surface (right of
# the view area, below the designer's tool bar), the Run and Stop buttons of the main tool bar,
# and the top of the messages panel's lines.
SURFACE_POINT = (620, 450)
RUN_BUTTON = (670, 36)
STOP_BUTTON = (700, 36)
MESSAGES_TOP = 660
# Rows below the app's tab row that the document area (the designer or the preview) spans.
DOCUMENT_ROWS = 480


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_config(home, port):
    """The program options of a first start, but the preview server on `port`: the benches of
    several developers may run on one machine at once."""
    folder = os.path.join(home, "Documents", "Quenlix", "Mavorin", "Config")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "General.xml"), "w", encoding="utf-8-sig") as f:
        f.write('<data PropFormat="node">\n  <TProgramConfig>\n    <Debugger>\n'
                '      <ServerPort>%d</ServerPort>\n    </Debugger>\n  </TProgramConfig>\n'
                '</data>\n' % port)


def red(rgb):
    return rgb[0] > 150 and rgb[1] < 100 and rgb[2] < 100


def green(rgb):
    return rgb[1] > rgb[0] + 40 and rgb[1] > rgb[2]


class Session:
    def __init__(self, proc, timeout):
        self.proc = proc
        self.timeout = timeout
        window = wait_for("the main window", timeout, main_window)
        # The app's tab and its designer's tab, each with its red close button.
        buttons = wait_for("the designer", timeout, app_and_designer_tabs)
        self.designer = buttons[1]
        self.row = self.designer[1]
        settle(self.row, timeout)
        self.ox, self.oy = window_origin(window)
        self.click(SURFACE_POINT)  # the keys go to the main window; nothing is selected

    def at(self, point):
        return self.ox + point[0], self.oy + point[1]

    def click(self, point):
        x, y = self.at(point)
        xdo("mousemove", x, y, "click", "1")
        time.sleep(0.3)

    def button_look(self, shot, point):
        return pixel(shot, *self.at(point))

    def designer_current(self, shot):
        button = tab_row_button(shot, self.row)
        return button is not None and abs(button[0] - self.designer[0]) <= 2

    def preview_shown(self):
        shot = screen()
        button = tab_row_button(shot, self.row)
        return (button is not None and button[0] > self.designer[0] + 2 and
                red(self.button_look(shot, STOP_BUTTON)))

    def stopped(self):
        shot = screen()
        return self.designer_current(shot) and not red(self.button_look(shot, STOP_BUTTON))

    def settle_documents(self, interval):
        settle(self.row, self.timeout, interval, DOCUMENT_ROWS)

    def start_and_stop(self, key):
        xdo("key", key)
        wait_for("the preview of the app", self.timeout, self.preview_shown)
        self.settle_documents(1.0)  # the page is loaded and drawn
        xdo("key", "alt+r")
        time.sleep(0.3)
        xdo("key", "s")
        wait_for("the stop", self.timeout, self.stopped)
        self.settle_documents(0.5)

    def compile(self):
        top = self.oy + MESSAGES_TOP
        before = row_pixels(screen(), top, 120)
        xdo("key", "ctrl+F9")
        wait_for("the compile's lines", self.timeout,
                 lambda: row_pixels(screen(), top, 120) != before)
        settle(top, self.timeout, 0.5, 120)

    def build_first(self):
        xdo("key", "ctrl+F9")
        wait_for("a build to run", self.timeout,
                 lambda: green(self.button_look(screen(), RUN_BUTTON)))


def run_ide(ide, project, env, command, rounds, timeout):
    proc = start_ide(ide, project, env)
    try:
        session = Session(proc, timeout)
        if command == "run":
            session.build_first()
        figures = [("app open",) + trimmed_memory(proc.pid, env)]
        for number in range(1, rounds + 1):
            if command == "compile":
                session.compile()
            else:
                session.start_and_stop("F9" if command == "debug" else "F8")
            time.sleep(1.0)  # what the stopped run left to the event loop
            if proc.poll() is not None:
                sys.exit("the IDE ended (exit %d)" % proc.returncode)
            figures.append(("round %d" % number,) + trimmed_memory(proc.pid, env))
        return figures
    finally:
        if proc.poll() is None:
            end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_arguments(ap, timeout=300)
    ap.add_argument("--command", choices=("debug", "run", "compile"), default="debug")
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--sample", default=os.path.join(HERE, "..", "samples", "Showcase"))
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    sample = os.path.abspath(args.sample)
    projects = [name for name in os.listdir(sample) if name.endswith(".mvr")]
    if len(projects) != 1:
        sys.exit("%s holds no single project file" % sample)
    with tempfile.TemporaryDirectory(prefix="mavorin-debug-", dir=args.work) as work:
        for ide in ides:
            # A fresh copy for each program: no build or cache of another run is there.
            folder = tempfile.mkdtemp(prefix="app-", dir=work)
            shutil.copytree(sample, folder, dirs_exist_ok=True)
            home = tempfile.mkdtemp(prefix="home-", dir=work)
            write_config(home, free_port())
            env = trim_env(ide_env(home), work)
            figures = run_ide(ide, os.path.join(folder, projects[0]), env, args.command,
                              args.rounds, args.timeout)
            print("%s, %s, %s" % (ide, os.path.basename(sample), args.command))
            print("| after | VmRSS (MB) | anon (MB) | anon - round 2 (MB) |")
            print("|---|---:|---:|---:|")
            second = figures[2][2] if len(figures) > 2 else figures[-1][2]
            for name, rss, anon in figures:
                print("| %s | %.0f | %.1f | %+.1f |" % (name, rss, anon, anon - second))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
