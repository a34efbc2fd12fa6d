#!/usr/bin/env python3
"""Does the IDE's window answer while it compiles? (run by hand; not a test)

    bench/compile_answer.py [--ide build/bin/Mavorin ...] [--size 200x50] [--repeat 3] [--work DIR]

Generates a synthetic project (bench/genproject.py) and opens it in the IDE under a virtual X
server (run it inside `xvfb-run -a -s "-screen 0 1600x1000x24"`) with a temporary HOME. Each run
removes the project's `compiled` and `__cache` folders, presses Ctrl+F9 and, --after seconds later,
Alt+H (the Help menu), then looks every 20 ms for a new top-level window. Reported per run:
  answer     seconds from Alt+H until the Help menu showed; "none" when it did not show before the
             compile ended (the first new window was the progress window, or none came)
  compile    seconds from Ctrl+F9 until the compile ended: the output's index.html written again
             and the output folder's lock file gone
Several programs given to --ide run in turn, one run each per round.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import genproject  # noqa: E402
from idesession import add_ide_bench_arguments, end_ide, ide_env, ides_to_run, start_ide  # noqa: E402

POLL = 0.02


def shown(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    ids = out.stdout.split()
    return ids[0].decode() if out.returncode == 0 and ids else None


def top_windows():
    out = subprocess.run(["xwininfo", "-root", "-children"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    return sum(1 for line in out.stdout.splitlines() if line.strip().startswith("0x"))


def wait_for(what, timeout):
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        value = what()
        if value:
            return value
        time.sleep(POLL)
    return None


def xdo(*args):
    subprocess.run(["xdotool"] + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_once(ide, project, env, after, timeout):
    proc = start_ide(ide, project, env)
    try:
        # The app is open once its "Open Bench" progress window came and went.
        if not wait_for(lambda: shown("Open Bench"), timeout):
            sys.exit("%s: no progress window while opening" % ide)
        if not wait_for(lambda: not shown("Open Bench"), timeout):
            sys.exit("%s: the app did not open" % ide)
        main = wait_for(lambda: shown("Quenlix Mavorin.*"), timeout)
        xdo("windowactivate", "--sync", main)
        time.sleep(1.0)
        folder = os.path.dirname(project)
        index = os.path.join(folder, "compiled", "www", "index.html")
        lock = os.path.join(folder, "compiled", ".mavorin-compile.lock")
        for name in ("compiled", "__cache"):
            shutil.rmtree(os.path.join(folder, name), ignore_errors=True)
        before = top_windows()
        start = time.perf_counter()
        xdo("key", "ctrl+F9")
        time.sleep(after)
        asked = time.perf_counter()
        xdo("key", "alt+h")
        ended = lambda: os.path.exists(index) and not os.path.exists(lock)  # noqa: E731
        # A new window, or the end of the compile, whichever comes first.
        new = wait_for(lambda: top_windows() > before or ended(), timeout)
        seen = time.perf_counter()
        answer = None
        if new and not ended() and not shown("Compile Bench"):
            answer = seen - asked
        xdo("key", "Escape")
        if not wait_for(ended, timeout):
            sys.exit("%s: the compile did not end" % ide)
        compiled = time.perf_counter() - start
        time.sleep(1.0)
        return answer, compiled
    finally:
        if proc.poll() is None:
            end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_bench_arguments(ap, timeout=120)
    ap.add_argument("--after", type=float, default=0.3)
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    views, controls = (int(n) for n in args.size.split("x"))
    with tempfile.TemporaryDirectory(prefix="mavorin-compile-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = ide_env(home)
        project = genproject.generate(os.path.join(work, "p"), views, controls)
        print("| program | size | run | Help menu after Alt+H (s) | compile (s) |")
        print("|---|---|---:|---:|---:|")
        for run in range(1, args.repeat + 1):
            for ide in ides:
                answer, compiled = run_once(ide, project, env, args.after, args.timeout)
                print("| %s | %dx%d | %d | %s | %.2f |"
                      % (ide, views, controls, run,
                         "none" if answer is None else "%.3f" % answer, compiled), flush=True)


if __name__ == "__main__":
    main()
