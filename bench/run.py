#!/usr/bin/env python3
"""Compile benchmark of MavorinCLI (run by hand; not a test).

    bench/run.py [--cli PATH] [--sizes 10x10,50x50,200x50] [--repeat N] [--work DIR]

For each size V x C (views x controls per view) it generates a synthetic project
(bench/genproject.py) and measures, with a temporary HOME:
  full      a compile with no output folder and no cache (wall and CPU time)
  same      a compile right after, nothing changed
  one view  a compile after one view file was rewritten
  peak      the largest resident set size of those compiles
  floor     the time `cp -a` takes to copy the produced `compiled` tree
and prints one table (the median of --repeat runs for each time).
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
import genproject  # noqa: E402


def compile_once(cli, project, env):
    """Runs one compile that must succeed; returns (wall seconds, resource usage)."""
    start = time.perf_counter()
    proc = subprocess.Popen([cli, project], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, env=env)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0 or b":: Success." not in out:
        sys.exit("compile failed:\n" + out.decode("utf-8", "replace")[-3000:])
    return seconds, usage


def run_cli(cli, project, env):
    """Runs one compile; returns (wall seconds, CPU seconds, peak RSS in MB)."""
    seconds, usage = compile_once(cli, project, env)
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def measure(cli, views, controls, repeat, env, work):
    full, cpu, same, one, floor, peak = [], [], [], [], [], 0.0
    for r in range(repeat):
        folder = os.path.join(work, "p%dx%d" % (views, controls))
        shutil.rmtree(folder, ignore_errors=True)
        project = genproject.generate(folder, views, controls)
        t, c, m = run_cli(cli, project, env)
        full.append(t); cpu.append(c); peak = max(peak, m)
        t, c, m = run_cli(cli, project, env)
        same.append(t); peak = max(peak, m)
        time.sleep(0.01)  # a later modification time than the cache files
        genproject.change_one_view(folder, controls, r)
        t, c, m = run_cli(cli, project, env)
        one.append(t); peak = max(peak, m)
        copy = os.path.join(work, "copy")
        shutil.rmtree(copy, ignore_errors=True)
        start = time.perf_counter()
        subprocess.run(["cp", "-a", os.path.join(folder, "compiled"), copy], check=True)
        floor.append(time.perf_counter() - start)
    med = statistics.median
    return dict(full=med(full), cpu=med(cpu), same=med(same), one=med(one), floor=med(floor), peak=peak)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", default=os.path.join(HERE, "..", "build", "bin", "MavorinCLI"))
    ap.add_argument("--sizes", default="10x10,50x50,200x50")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--work", default=None,
                    help="folder for the generated projects (default: the system's temporary folder)")
    args = ap.parse_args()
    cli = os.path.abspath(args.cli)
    if not os.access(cli, os.X_OK):
        sys.exit("MavorinCLI not found at %s (build first, or pass --cli)" % cli)
    with tempfile.TemporaryDirectory(prefix="mavorin-bench-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        env.pop("XDG_DOCUMENTS_DIR", None)
        rows = []
        for size in args.sizes.split(","):
            v, c = (int(x) for x in size.lower().split("x"))
            rows.append((v, c, measure(cli, v, c, args.repeat, env, work)))
    print("| size | controls | full (s) | full CPU (s) | us/control | same (s) | same/full | one view (s) | one/full "
          "| peak RSS (MB) | cp -a floor (s) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for v, c, m in rows:
        n = v * c
        print("| %dx%d | %d | %.3f | %.3f | %.1f | %.3f | %.1f%% | %.3f | %.1f%% | %.1f | %.3f |" % (
            v, c, n, m["full"], m["cpu"], m["full"] / n * 1e6, m["same"], 100 * m["same"] / m["full"],
            m["one"], 100 * m["one"] / m["full"], m["peak"], m["floor"]))


if __name__ == "__main__":
    main()
