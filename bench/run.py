#!/usr/bin/env python3
"""Compile benchmark of MavorinCLI (run by hand; not a test).

    bench/run.py [--cli PATH [--cli PATH ...]] [--sizes 10x10,50x50,200x50,1x100000]
                 [--repeat N] [--work DIR] [--check]

For each size V x C (views x controls per view) it generates a synthetic project
(bench/genproject.py) and measures, with a temporary HOME:
  full      a compile with no output folder and no cache (wall and CPU time)
  same      a compile right after, nothing changed
  one view  a compile after one view file was rewritten
  peak      the largest resident set size of those compiles
  floor     the time `cp -a` takes to copy the produced `compiled` tree
  write floor  the time `cp -a` takes to copy `compiled` and `__cache` (the 34,000 cache files
            at 200x50): everything a full compile writes, without making any of it
and prints one table (the median of --repeat runs for each time).

Several programs given with --cli (say, one built from an older commit) run in turn, one round
each, every program on its own copy of the project, so that a busy machine weighs on all of them
alike; the table then has one row per program and size.

--check compares, with `diff -r`, the `compiled` trees of every program with the first one's
(after the full compile and after the one-view compile of the first round), and the tree after
each program's one-view compile with a full compile of the same changed project from scratch.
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


def same_tree(a, b, what):
    """diff -r of two compiled trees; prints the differences and returns False when they differ."""
    proc = subprocess.run(["diff", "-r", "-q", a, b], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if proc.returncode == 0:
        return True
    print("--check: %s differ:\n%s" % (what, proc.stdout.decode("utf-8", "replace")[-3000:]),
          file=sys.stderr)
    return False


class Figures:
    def __init__(self):
        self.full, self.cpu, self.same, self.one, self.floor, self.peak = [], [], [], [], [], 0.0
        self.wfloor = []

    def medians(self):
        med = statistics.median
        return dict(full=med(self.full), cpu=med(self.cpu), same=med(self.same), one=med(self.one),
                    floor=med(self.floor), wfloor=med(self.wfloor), peak=self.peak)


def one_round(cli, index, views, controls, round_no, env, work, figures, keep=None):
    """A full, a no-change and a one-view compile of a fresh project; `keep` (a folder) receives
    copies of the compiled tree after the full and the one-view compile."""
    folder = os.path.join(work, "p%dx%d-%d" % (views, controls, index))
    shutil.rmtree(folder, ignore_errors=True)
    project = genproject.generate(folder, views, controls)
    compiled = os.path.join(folder, "compiled")
    t, c, m = run_cli(cli, project, env)
    figures.full.append(t); figures.cpu.append(c); figures.peak = max(figures.peak, m)
    if keep:
        subprocess.run(["cp", "-a", compiled, os.path.join(keep, "full")], check=True)
    t, c, m = run_cli(cli, project, env)
    figures.same.append(t); figures.peak = max(figures.peak, m)
    time.sleep(0.01)  # a later modification time than the cache files
    genproject.change_one_view(folder, controls, round_no)
    t, c, m = run_cli(cli, project, env)
    figures.one.append(t); figures.peak = max(figures.peak, m)
    copy = os.path.join(work, "copy")
    shutil.rmtree(copy, ignore_errors=True)
    start = time.perf_counter()
    subprocess.run(["cp", "-a", compiled, copy], check=True)
    figures.floor.append(time.perf_counter() - start)
    shutil.rmtree(copy, ignore_errors=True)
    os.makedirs(copy)
    start = time.perf_counter()
    subprocess.run(["cp", "-a", compiled, os.path.join(folder, "__cache"), copy], check=True)
    figures.wfloor.append(time.perf_counter() - start)
    shutil.rmtree(copy, ignore_errors=True)
    if keep:
        subprocess.run(["cp", "-a", compiled, os.path.join(keep, "one")], check=True)
        # The same changed project compiled from scratch.
        shutil.rmtree(compiled)
        shutil.rmtree(os.path.join(folder, "__cache"))
        run_cli(cli, project, env)
        subprocess.run(["cp", "-a", compiled, os.path.join(keep, "one-full")], check=True)
    shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", action="append", default=None,
                    help="program to measure; repeat to alternate several (default: build/bin/MavorinCLI)")
    ap.add_argument("--sizes", default="10x10,50x50,200x50")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--work", default=None,
                    help="folder for the generated projects (default: the system's temporary folder)")
    ap.add_argument("--check", action="store_true",
                    help="compare the compiled trees (diff -r) between the programs and with a full compile")
    args = ap.parse_args()
    clis = [os.path.abspath(c) for c in (args.cli or [os.path.join(HERE, "..", "build", "bin", "MavorinCLI")])]
    for cli in clis:
        if not os.access(cli, os.X_OK):
            sys.exit("MavorinCLI not found at %s (build first, or pass --cli)" % cli)
    identical = True
    with tempfile.TemporaryDirectory(prefix="mavorin-bench-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        env.pop("XDG_DOCUMENTS_DIR", None)
        rows = []
        for size in args.sizes.split(","):
            v, c = (int(x) for x in size.lower().split("x"))
            figures = [Figures() for _ in clis]
            kept = []
            for r in range(args.repeat):
                for i, cli in enumerate(clis):
                    keep = None
                    if args.check and r == 0:
                        keep = os.path.join(work, "check-%s-%d" % (size, i))
                        os.makedirs(keep)
                        kept.append(keep)
                    one_round(cli, i, v, c, r, env, work, figures[i], keep)
            for i, keep in enumerate(kept):
                name = "%s, program %d" % (size, i + 1)
                identical &= same_tree(os.path.join(keep, "one"), os.path.join(keep, "one-full"),
                                       name + ": one view changed against a full compile")
                if i > 0:
                    for stage in ("full", "one"):
                        identical &= same_tree(os.path.join(kept[0], stage), os.path.join(keep, stage),
                                               "%s: %s compile against program 1" % (name, stage))
            for keep in kept:
                shutil.rmtree(keep, ignore_errors=True)
            for i, f in enumerate(figures):
                rows.append((v, c, i, f.medians()))
    print("| size | program | controls | full (s) | full CPU (s) | us/control | same (s) | same/full "
          "| one view (s) | one/full | peak RSS (MB) | cp -a floor (s) | full/floor | write floor (s) "
          "| full/write floor |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for v, c, i, m in rows:
        n = v * c
        print("| %dx%d | %d | %d | %.3f | %.3f | %.1f | %.3f | %.1f%% | %.3f | %.1f%% | %.1f | %.3f | %.1fx | %.3f | %.1fx |" % (
            v, c, i + 1, n, m["full"], m["cpu"], m["full"] / n * 1e6, m["same"], 100 * m["same"] / m["full"],
            m["one"], 100 * m["one"] / m["full"], m["peak"], m["floor"], m["full"] / m["floor"],
            m["wfloor"], m["full"] / m["wfloor"]))
    for i, cli in enumerate(clis):
        print("program %d: %s" % (i + 1, cli))
    if args.check:
        print("--check: compiled trees %s" % ("identical" if identical else "DIFFER"))
        if not identical:
            sys.exit(1)


if __name__ == "__main__":
    main()
