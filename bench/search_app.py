#!/usr/bin/env python3
"""App-wide search benchmark of the IDE (run by hand; not a test).

    bench/search_app.py [--ide build/bin/Mavorin ...] [--size 200x50] [--query clicked] [--repeat 3]
                        [--searches 3]

Generates a synthetic project (bench/genproject.py), starts the IDE on it under a virtual X server
(run it inside `xvfb-run -a -s "-screen 0 1600x1000x24"`, with or without a window manager) with
a temporary HOME, waits until the app is open (the "Open <app>" progress window came and went,
then the IDE was idle), gives the main window the keyboard focus (without a window manager no
window has it unless someone gives it), opens the app's search panel from the App menu (Alt+A, H),
types the query and Enter, and watches the IDE from outside; then searches again (Enter in the
search box) until --searches searches were made in that IDE. Reported, as medians of --repeat
runs, for the first search after the app opened and for the later ones:
  search     from the Enter until the IDE's CPU time stopped growing (the search ended and its
             results and first match were shown)
  answer     from a press of Alt+H (the Help menu) 0.3 s after the Enter until the menu's window
             was mapped: how long a key waits while the search runs
The IDE is ended after each run. Several programs given to --ide run in turn, one run each per
round.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import genproject  # noqa: E402
from idesession import add_ide_bench_arguments, end_ide, ide_env, ides_to_run, start_ide  # noqa: E402
from open_app import window_shown  # noqa: E402

POLL = 0.02
OPEN_WAIT = 30
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wait_idle(pid, quiet=1.0, busy=0.05, timeout=300):
    """Waits until the process used less than `busy` CPU seconds during `quiet` seconds; returns
    the time it was last seen busy."""
    start = time.perf_counter()
    last_busy = start
    samples = []
    while time.perf_counter() - start < timeout:
        now = time.perf_counter()
        samples.append((now, cpu_seconds(pid)))
        samples = [s for s in samples if now - s[0] <= quiet]
        if len(samples) >= 2 and samples[-1][1] - samples[0][1] > busy * (now - samples[0][0]):
            last_busy = now
        elif now - last_busy >= quiet:
            return last_busy
        time.sleep(0.05)
    sys.exit("the IDE did not come to rest within %d s" % timeout)


def visible_windows(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return set(out.stdout.split())


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def main_window(pid):
    """The IDE's main window: the visible window of its own whose title names the program."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                          "^Quenlix Mavorin"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    windows = out.stdout.split()
    return windows[0] if windows else None


def focus(pid):
    """Gives the IDE's main window the keyboard focus: through the window manager when there is
    one, else straight from the X server."""
    wid = main_window(pid)
    if wid is None:
        sys.exit("the IDE shows no window")
    subprocess.run(["xdotool", "windowactivate", "--sync", wid],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=5)
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=5)
    time.sleep(0.2)


def timed_search(pid, timeout):
    """Presses Enter in the search box and Alt+H 0.3 s later; the search's time and the answer's
    (nan when the Help menu never opened)."""
    before = visible_windows(pid)
    key("Return")
    entered = time.perf_counter()
    time.sleep(0.3)
    key("alt+h")
    pressed = time.perf_counter()
    answered = None
    while time.perf_counter() - pressed < min(timeout, 60):
        if visible_windows(pid) - before:
            answered = time.perf_counter()
            break
        time.sleep(0.01)
    key("Escape")
    ended = wait_idle(pid, timeout=timeout)
    return ended - entered, (answered or float("nan")) - pressed


def search_session(ide, project, query, searches, env, timeout):
    """One IDE: the app opened, then `searches` searches; their (search, answer) times."""
    start = time.perf_counter()
    proc = start_ide(ide, project, env)
    try:
        # The progress window may come and go between two looks on a busy machine: after
        # OPEN_WAIT s without it, the IDE coming to rest tells that the app is open.
        appeared = False
        while time.perf_counter() - start < min(timeout, OPEN_WAIT):
            if proc.poll() is not None:
                sys.exit("%s ended before the app was open (exit %d)" % (ide, proc.returncode))
            shown = window_shown("Open Bench")
            if shown:
                appeared = True
            elif appeared:
                break
            time.sleep(POLL)
        wait_idle(proc.pid, timeout=timeout)
        focus(proc.pid)
        key("alt+a")
        time.sleep(0.5)
        key("h")
        time.sleep(1.0)
        wait_idle(proc.pid)
        subprocess.run(["xdotool", "type", "--delay", "20", query], check=True)
        time.sleep(0.3)
        times = []
        for _ in range(searches):
            times.append(timed_search(proc.pid, timeout))
            print("%s: search %.2f s, answer %.2f s" % (ide, *times[-1]), file=sys.stderr,
                  flush=True)
            time.sleep(0.3)
        return times
    finally:
        if proc.poll() is None:
            end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_bench_arguments(ap, timeout=300)
    ap.add_argument("--query", default="clicked")
    ap.add_argument("--searches", type=int, default=3,
                    help="searches in each IDE: the first after the app opened, then later ones")
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    views, controls = (int(n) for n in args.size.split("x"))
    with tempfile.TemporaryDirectory(prefix="mavorin-search-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = ide_env(home)
        project = genproject.generate(os.path.join(work, "p"), views, controls)
        first = {ide: [] for ide in ides}
        later = {ide: [] for ide in ides}
        for _ in range(args.repeat):
            for ide in ides:
                times = search_session(ide, project, args.query, max(1, args.searches), env,
                                       args.timeout)
                first[ide].append(times[0])
                later[ide].extend(times[1:])

        def med(values, i):
            values = [v[i] for v in values]
            return statistics.median(values) if values else float("nan")

        print("| program | size | query | first search (s) | first answer (s) "
              "| later search (s) | later answer (s) |")
        print("|---|---|---|---:|---:|---:|---:|")
        for ide in ides:
            print("| %s | %dx%d | %s | %.2f | %.2f | %.2f | %.2f |"
                  % (ide, views, controls, args.query, med(first[ide], 0), med(first[ide], 1),
                     med(later[ide], 0), med(later[ide], 1)))


if __name__ == "__main__":
    main()
