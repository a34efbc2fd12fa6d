#!/usr/bin/env python3
"""Load benchmark without windows (run by hand; not a test).

    bench/load_app.py [--load build/bin/mavorin_bench_load ...] [--size 200x50] [--repeat 7] [--work DIR]

Build the driver first: cmake --build build --target mavorin_bench_load. It generates a
synthetic project (genproject.py) and runs the driver on it, each run a fresh process that reads
the project once with TAppData (no window, no event loop): the time of that load, as the driver
measures it, the process's wall time and its peak resident set size. Several drivers given to --load (e.g. a copy built from
an older commit) run in turn, one run each per round, so that a busy machine weighs on all of them
alike; the report gives each one's medians and their ratio to the first. With --check the last
app read by each driver is saved and the saved files are compared byte for byte.
"""
import argparse
import filecmp
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean


def run_once(load, project, save=None):
    """The driver's load time (s), the process's wall time (s) and its peak RSS (MB)."""
    start = time.perf_counter()
    args = [load, project, "1"] + ([save] if save else [])
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        raise subprocess.CalledProcessError(proc.returncode, args)
    return int(out.split()[0]) / 1000.0, wall, usage.ru_maxrss / 1024.0


def same_tree(a, b):
    cmp = filecmp.dircmp(a, b)
    if cmp.left_only or cmp.right_only or cmp.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, cmp.common_files, shallow=False)
    return not mismatch and not errors and all(
        same_tree(os.path.join(a, d), os.path.join(b, d)) for d in cmp.common_dirs)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--load", nargs="+",
                    default=[os.path.join(HERE, "..", "build", "bin", "mavorin_bench_load")])
    ap.add_argument("--size", default="200x50")
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--work", default=None)
    ap.add_argument("--check", action="store_true", help="compare what each driver saves")
    args = ap.parse_args()
    loads = [os.path.abspath(p) for p in args.load]
    for load in loads:
        if not os.access(load, os.X_OK):
            sys.exit("driver not found at %s (cmake --build build --target mavorin_bench_load)" % load)
    views, controls = (int(n) for n in args.size.split("x"))
    with tempfile.TemporaryDirectory(prefix="mavorin-load-", dir=args.work) as work:
        # Generated in a process of its own: a child's peak RSS (wait4) starts from the peak of the
        # process that forked it, and generating 2000x50 here would take this one to ~290 MB.
        project = subprocess.run(
            [sys.executable, "-B", os.path.join(HERE, "genproject.py"), os.path.join(work, "app"),
             str(views), str(controls)],
            check=True, stdout=subprocess.PIPE, text=True).stdout.strip().splitlines()[-1]
        env_home = os.path.join(work, "home")
        os.makedirs(env_home)
        os.environ["HOME"] = env_home
        times = {load: ([], [], []) for load in loads}
        for _ in range(args.repeat):
            for load in loads:
                t, w, rss = run_once(load, project)
                times[load][0].append(t)
                times[load][1].append(w)
                times[load][2].append(rss)
        first = statistics.median(times[loads[0]][0])
        first_rss = statistics.median(times[loads[0]][2])
        print("| driver | load (s) | process (s) | load / first | peak RSS (MB) | RSS / first |")
        print("|---|---:|---:|---:|---:|---:|")
        for load in loads:
            t = statistics.median(times[load][0])
            w = statistics.median(times[load][1])
            rss = statistics.median(times[load][2])
            print("| %s | %.2f | %.2f | %.2f | %.0f | %.2f |" % (load, t, w, t / first, rss,
                                                                 rss / first_rss))
        if args.check and len(loads) > 1:
            saved = []
            for i, load in enumerate(loads):
                folder = os.path.join(work, "saved%d" % i)
                run_once(load, project, folder)
                saved.append(folder)
            same = all(same_tree(saved[0], s) for s in saved[1:])
            print("saved files identical: %s" % ("yes" if same else "NO"))
            if not same:
                sys.exit(1)


if __name__ == "__main__":
    main()
