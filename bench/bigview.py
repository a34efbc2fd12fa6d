#!/usr/bin/env python3
"""Compile benchmark of one very large view (run by hand; not a test).

    bench/bigview.py [--cli PATH ...] [--sizes 5000,25000,100000] [--repeat 3] [--work DIR]
                     [--keep]

For each size N it copies samples/Hello (without compiled/, __cache/ and __history/), puts N more
labels into its Main view and measures, with a temporary HOME:
  full   a compile with no output folder and no cache (wall, user and system time)
  view   a compile after Main was rewritten (every cache file of the view made again)
  same   a compile right after, nothing changed
and prints one table: medians of --repeat runs, and the wall and system time of the full compile
per label in microseconds (a flat figure over the sizes is the aim). Several programs given to
--cli run in turn, one run each per round, so that a busy machine weighs on all of them alike.
--work chooses the folder of the projects: use one on a real disk (a tmpfs hides the cost of a
large folder). --keep leaves the projects there for a look with strace or perf.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
from mvrproject import CData, _write, control, el  # noqa: E402
from run import compile_once  # noqa: E402


def labels(count, marker=""):
    """The XML of `count` labels the way the IDE writes them inside a view's Controls (depth 3)."""
    lines = []
    for i in range(count):
        item = control(1010, "Big%d" % i, 300 + (i // 3) * 30, 10 + (i % 3) * 110, 100, 24,
                       [el("Text", CData("Label %d%s" % (i, marker)))])
        _write(lines, item, 3)
    return "".join(l + "\r\n" for l in lines).encode("utf-8")


def make_project(folder, count, marker=""):
    """A copy of samples/Hello whose Main view holds `count` more labels; the project file path."""
    if not os.path.isdir(folder):
        shutil.copytree(os.path.join(ROOT, "samples", "Hello"), folder,
                        ignore=shutil.ignore_patterns("compiled", "__cache", "__history"))
    main = os.path.join(folder, "__project", "views", "Main.xml")
    with open(os.path.join(ROOT, "samples", "Hello", "__project", "views", "Main.xml"), "rb") as f:
        data = f.read()
    end = data.rindex(b"    </Controls>")
    with open(main, "wb") as f:
        f.write(data[:end] + labels(count, marker) + data[end:])
    return os.path.join(folder, "Hello.mvr")


def run_cli(cli, project, env):
    """Runs one compile; returns (wall, user, system) seconds."""
    wall, usage = compile_once(cli, project, env)
    return wall, usage.ru_utime, usage.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", nargs="+", default=[os.path.join(ROOT, "build", "bin", "MavorinCLI")])
    ap.add_argument("--sizes", default="5000,25000,100000")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--work", default=None,
                    help="folder for the generated projects (default: the system's temporary folder)")
    ap.add_argument("--keep", action="store_true", help="keep the generated projects")
    args = ap.parse_args()
    clis = [os.path.abspath(c) for c in args.cli]
    for cli in clis:
        if not os.access(cli, os.X_OK):
            sys.exit("MavorinCLI not found at %s (build first, or pass --cli)" % cli)
    work = tempfile.mkdtemp(prefix="mavorin-bigview-", dir=args.work)
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        env.pop("XDG_DOCUMENTS_DIR", None)
        sizes = [int(s) for s in args.sizes.split(",")]
        runs = {(c, n): {k: [] for k in ("full", "user", "sys", "view", "view_sys", "same")}
                for c in range(len(clis)) for n in sizes}
        for n in sizes:
            for r in range(args.repeat):
                for c, cli in enumerate(clis):
                    folder = os.path.join(work, "Hello%d-%d" % (n, c))
                    shutil.rmtree(folder, ignore_errors=True)
                    project = make_project(folder, n)
                    m = runs[(c, n)]
                    wall, user, system = run_cli(cli, project, env)
                    m["full"].append(wall); m["user"].append(user); m["sys"].append(system)
                    make_project(folder, n, " #%d" % (r + 1))
                    wall, user, system = run_cli(cli, project, env)
                    m["view"].append(wall); m["view_sys"].append(system)
                    m["same"].append(run_cli(cli, project, env)[0])
                    cache = len(os.listdir(os.path.join(folder, "__cache")))
                    m["cache"] = cache
                    if not args.keep:
                        shutil.rmtree(folder, ignore_errors=True)
        med = statistics.median
        print("| program | labels | cache files | full (s) | user (s) | system (s) | us/label | system us/label "
              "| view changed (s) | its system (s) | unchanged (s) |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        for c, cli in enumerate(clis):
            for n in sizes:
                m = runs[(c, n)]
                print("| %s | %d | %d | %.2f | %.2f | %.2f | %.0f | %.0f | %.2f | %.2f | %.2f |" % (
                    cli if len(clis) > 1 else "MavorinCLI", n, m["cache"], med(m["full"]), med(m["user"]),
                    med(m["sys"]), med(m["full"]) / n * 1e6, med(m["sys"]) / n * 1e6, med(m["view"]),
                    med(m["view_sys"]), med(m["same"])))
        if args.keep:
            print("projects kept in", work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
