#!/usr/bin/env python3
"""Open benchmark of the IDE (run by hand; not a test).

    bench/open_app.py [--ide build/bin/Mavorin ...] [--size 200x50] [--repeat 3] [--work DIR]

Generates a synthetic project of V views with C controls each (bench/genproject.py), starts the
IDE on it under a virtual X server (run it inside `xvfb-run -a -s "-screen 0 1600x1000x24"`)
with a temporary HOME, and watches the "Open <app>" progress window from outside: it appears when
the views start loading and goes away when the app is open. Reported, as medians of --repeat runs:
  to ready   from the start of the process until the progress window closed
  loading    from the progress window's appearance until it closed
  peak RSS   the IDE's peak resident set size (VmHWM), read one second after it was ready
The IDE is ended after each run. Several programs given to --ide run in turn, one run each per
round, so that a busy machine weighs on all of them alike; each gets its own row.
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

POLL = 0.02


def window_shown(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return out.returncode == 0 and out.stdout.strip() != b""


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def open_once(ide, project, title, env, timeout):
    start = time.perf_counter()
    proc = start_ide(ide, project, env)
    appeared = None
    try:
        while time.perf_counter() - start < timeout:
            if proc.poll() is not None:
                sys.exit("%s ended before the app was open (exit %d)" % (ide, proc.returncode))
            shown = window_shown(title)
            if appeared is None and shown:
                appeared = time.perf_counter()
            elif appeared is not None and not shown:
                end = time.perf_counter()
                time.sleep(1.0)  # what the first screen of the open app makes
                return end - start, end - appeared, peak_rss_mb(proc.pid)
            time.sleep(POLL)
        sys.exit("no progress window \"%s\" came and went within %d s" % (title, timeout))
    finally:
        if proc.poll() is None:
            end_ide(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_ide_bench_arguments(ap, timeout=120)
    args = ap.parse_args()
    ides = ides_to_run(args.ide)
    views, controls = (int(n) for n in args.size.split("x"))
    with tempfile.TemporaryDirectory(prefix="mavorin-open-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = ide_env(home)
        project = genproject.generate(os.path.join(work, "p"), views, controls)
        title = "Open Bench"
        ready = {ide: [] for ide in ides}
        loading = {ide: [] for ide in ides}
        peak = {ide: [] for ide in ides}
        for _ in range(args.repeat):
            for ide in ides:
                r, l, m = open_once(ide, project, title, env, args.timeout)
                ready[ide].append(r)
                loading[ide].append(l)
                peak[ide].append(m)
        med = statistics.median
        print("| program | size | controls | to ready (s) | loading (s) | peak RSS (MB) |")
        print("|---|---|---:|---:|---:|---:|")
        for ide in ides:
            print("| %s | %dx%d | %d | %.2f | %.2f | %.0f |"
                  % (ide, views, controls, views * controls, med(ready[ide]), med(loading[ide]),
                     max(peak[ide])))


if __name__ == "__main__":
    main()
