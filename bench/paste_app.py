#!/usr/bin/env python3
"""Paste benchmark of the IDE's view designer (run by hand; not a test).

    xvfb-run -a -s "-screen 0 1600x1000x24" bench/paste_app.py [--ide build/bin/Mavorin ...]
        [--sizes 1000,3000,10000] [--repeat 3] [--timeout 600] [--work DIR]

For each size N it compares two ways of getting the same N labels onto the Main view of a copy of
samples/Hello (bench/bigview.py makes the labels), each in a fresh IDE with a temporary HOME. How
long the IDE is busy is seen from outside through the clipboard: `xclip` holds a text, the IDE is
given keys, and xclip ends when the IDE's Ctrl+C takes the clipboard away from it; the IDE
handles input in order, so that happens when the work before it is done.
  ready  from the start of the process until the IDE answered a click on the design surface,
         Ctrl+A and Ctrl+C there (select and copy every control of the view): the app is open
         and its designer shown; measured for the plain copy and for a copy whose Main view
         already holds the N labels (so both figures include the copy of N controls)
  open   ready with the N labels minus ready of the plain copy: what opening them costs
  paste  the IDE is started on the plain copy; once ready, the N labels, as a
         "<QuenlixMavorinControls>" text held by xclip, are pasted with Ctrl+V, and Ctrl+C follows
         at once: from sending Ctrl+V until xclip ended (the copy of the N pasted, selected
         controls included)
Printed: medians of --repeat runs, the paste per label in microseconds (a flat figure over the
sizes is the aim) and paste / open (the aim: no more than about 2). Several programs given to
--ide run in turn, one run each per round, so that a busy machine weighs on all of them alike.
There is no window manager under xvfb-run: the IDE's window stays where the program put it, and
the click lands right of the view area, on the design surface.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
from bigview import labels, make_project  # noqa: E402
from idesession import (add_ide_arguments, end_ide, ide_env, ides_to_run, main_window,  # noqa: E402
                        start_ide, window_origin)

POLL = 0.01
PROBE_EVERY = 0.5  # seconds between the start-up probes
# The click on the design surface, relative to the main window's top-left corner: right of the
# view area of Main, below the designer's tool bar.
SURFACE_POINT = (620, 450)
# A point of the sample's blue "Say hello" button on the designer, relative to the window.
BUTTON_POINT = (241, 271)


def fresh_env(work):
    return ide_env(tempfile.mkdtemp(prefix="home-", dir=work))


def own_clipboard(path):
    """xclip holding the file's text on the clipboard until another program takes it. A copy
    the IDE still had to do (a late start-up probe) may take it at once: then again."""
    for _ in range(10):
        with open(path, "rb") as f:
            clip = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=f,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if clip.poll() is None:
            return clip
    sys.exit("xclip keeps ending at once")


def wait_clipboard_taken(clip, proc, start, timeout, what):
    while time.perf_counter() - start < timeout:
        if clip.poll() is not None:
            return time.perf_counter() - start
        if proc.poll() is not None:
            sys.exit("the IDE ended during %s (exit %d)" % (what, proc.returncode))
        time.sleep(POLL)
    sys.exit("%s did not finish within %d s" % (what, timeout))


def wait_designer(proc, start, timeout):
    """Waits until the Main designer shows the sample's blue "Say hello" button."""
    while time.perf_counter() - start < timeout:
        if proc.poll() is not None:
            sys.exit("the IDE ended before its designer showed (exit %d)" % proc.returncode)
        window = main_window()
        if window:
            x, y = window_origin(window)
            out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x + BUTTON_POINT[0], y + BUTTON_POINT[1]),
                                  "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            last = out.stdout.strip().splitlines()[-1] if out.stdout.strip() else ""
            rgb = last.split("(", 1)[-1].split(")")[0].split(",") if "(" in last else []
            try:
                r, g, b = (float(v) for v in rgb[:3])
                if b > 200 and r < 60:
                    return
            except ValueError:
                pass
        time.sleep(0.05)
    sys.exit("the designer did not show within %d s" % timeout)


def click_surface(proc, start, timeout):
    window = None
    while not window:
        if time.perf_counter() - start > timeout:
            sys.exit("no main window within %d s" % timeout)
        if proc.poll() is not None:
            sys.exit("the IDE ended before its window showed (exit %d)" % proc.returncode)
        window = main_window()
        time.sleep(0.02)
    x, y = window_origin(window)
    subprocess.run(["xdotool", "mousemove", str(x + SURFACE_POINT[0]), str(y + SURFACE_POINT[1]),
                    "click", "1"], check=True)


def ready_once(ide, project, probe, work, timeout, keep=False):
    """Seconds from the start of the IDE on `project` until it answered a click on the design
    surface, Ctrl+A and Ctrl+C there (the copy of the view's controls ends the xclip holding
    `probe`): the app is open and its designer shown. With keep, the IDE is returned too."""
    clip = own_clipboard(probe)
    start = time.perf_counter()
    proc = start_ide(ide, project, fresh_env(work))
    try:
        wait_designer(proc, start, timeout)
        # Input given before the window can take it is lost: the probe repeats until answered.
        took = None
        while took is None:
            click_surface(proc, start, timeout)
            subprocess.run(["xdotool", "key", "ctrl+a", "ctrl+c"], check=True)
            asked = time.perf_counter()
            while took is None and time.perf_counter() - asked < PROBE_EVERY:
                if clip.poll() is not None:
                    took = time.perf_counter() - start
                elif proc.poll() is not None:
                    sys.exit("the IDE ended during the start (exit %d)" % proc.returncode)
                else:
                    time.sleep(POLL)
            if took is None and time.perf_counter() - start > timeout:
                sys.exit("the start did not finish within %d s" % timeout)
    except BaseException:
        end_ide(proc)
        raise
    finally:
        if clip.poll() is None:
            clip.kill()
            clip.wait()
    if keep:
        return took, proc
    end_ide(proc)
    return took


def paste_once(ide, project, probe, text_path, work, timeout):
    _, proc = ready_once(ide, project, probe, work, timeout, keep=True)
    clip = None
    try:
        time.sleep(1.0)  # the rest of the start (the first paint of every panel)
        clip = own_clipboard(text_path)
        start = time.perf_counter()
        subprocess.run(["xdotool", "key", "ctrl+v", "ctrl+c"], check=True)
        return wait_clipboard_taken(clip, proc, start, timeout, "the paste")
    finally:
        if clip and clip.poll() is None:
            clip.kill()
            clip.wait()
        end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_arguments(ap, timeout=600)
    ap.add_argument("--sizes", default="1000,3000,10000")
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    for tool in ("xdotool", "xclip"):
        if not shutil.which(tool):
            sys.exit("%s is needed" % tool)
    sizes = [int(s) for s in args.sizes.split(",")]
    work = tempfile.mkdtemp(prefix="mavorin-paste-", dir=args.work)
    med = statistics.median
    try:
        plain = make_project(os.path.join(work, "plain"), 0)
        probe = os.path.join(work, "probe.txt")
        with open(probe, "wb") as f:
            f.write(b"probe")
        print("| ide | labels | ready, plain (s) | ready, N labels (s) | open (s) | paste (s) "
              "| paste per label (us) | paste / open |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|")
        for n in sizes:
            full = make_project(os.path.join(work, "full%d" % n), n)
            text_path = os.path.join(work, "paste%d.txt" % n)
            with open(text_path, "wb") as f:
                f.write(b"<QuenlixMavorinControls>" + labels(n) + b"</QuenlixMavorinControls>")
            base = {i: [] for i in ides}
            ready = {i: [] for i in ides}
            pasted = {i: [] for i in ides}
            for _ in range(args.repeat):
                for ide in ides:
                    base[ide].append(ready_once(ide, plain, probe, work, args.timeout))
                    ready[ide].append(ready_once(ide, full, probe, work, args.timeout))
                    pasted[ide].append(paste_once(ide, plain, probe, text_path, work, args.timeout))
            for ide in ides:
                b, r, p = med(base[ide]), med(ready[ide]), med(pasted[ide])
                opened = max(r - b, 1e-3)
                print("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.0f | %.2f |"
                      % (os.path.relpath(ide), n, b, r, opened, p, p / n * 1e6, p / opened))
                sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
