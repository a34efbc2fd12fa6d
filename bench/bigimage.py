#!/usr/bin/env python3
"""Image benchmark of MavorinCLI: the icon and splash sets from one large source (run by hand;
not a test).

    bench/bigimage.py [--cli PATH [--cli PATH ...]] [--side 10000] [--repeat 3] [--work DIR]
                      [--check]

It copies the sample Hello, writes a SIDE x SIDE PNG (16-bit RGB, a vertical red-to-blue
gradient, as `convert -size 10000x10000 gradient:red-blue` writes it) and makes it the app icon
(`App/Icon`) and the splash image (`Cordova/Splash/Image`) with the Cordova config and Android on
(`Cordova/General/CreateConfig`, `Cordova/Platforms/Android`). Each run is a compile from scratch
(no `compiled`, no `__cache`), which makes every platform icon set and the splash screens, light
and dark. It prints, per program, the median wall and CPU time and the largest peak
resident set size (`wait4`, what `/usr/bin/time -v` calls "Maximum resident set size"), with the
load average of the machine before and after.

Several programs given with --cli run in turn, one run each per round. --check compares the
`res` and `www/app/images` trees of every program with the first one's, byte for byte (`cmp`),
and names the files that differ: with an ordinary source (say --side 2732) the programs must make
the same bytes.
"""
import argparse
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import run  # noqa: E402  (the compile helper of the compile bench)


def write_gradient_png(path, side):
    """A side x side 16-bit RGB PNG whose rows go from red (top) to blue (bottom)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 16, 2, 0, 0, 0)))
        packer = zlib.compressobj(6)
        data = []
        size = 0
        for y in range(side):
            t = y * 65535 // max(1, side - 1)
            row = b"\x00" + struct.pack(">HHH", 65535 - t, 0, t) * side
            data.append(packer.compress(row))
            size += len(data[-1])
            if size > (1 << 20):
                f.write(chunk(b"IDAT", b"".join(data)))
                data, size = [], 0
        data.append(packer.flush())
        f.write(chunk(b"IDAT", b"".join(data)))
        f.write(chunk(b"IEND", b""))


def make_project(folder, image):
    shutil.copytree(os.path.join(ROOT, "samples", "Hello"), folder)
    project = os.path.join(folder, "Hello.mvr")
    with open(project, "r", encoding="utf-8-sig") as f:
        text = f.read()
    name = os.path.basename(image)
    replacements = [
        (r"(<Version>[^<]*</Version>)", r"\1\n    <Icon>%s</Icon>" % name),
        (r"<General />", "<General>\n        <CreateConfig>1</CreateConfig>\n      </General>"),
        (r"<Platforms />", "<Platforms>\n        <Android>1</Android>\n      </Platforms>"),
        (r"<Splash>", "<Splash>\n        <Image>%s</Image>" % name),
    ]
    for pattern, repl in replacements:
        text, n = re.subn(pattern, repl, text, count=1)
        if n != 1:
            sys.exit("the sample Hello has no %s" % pattern)
    with open(project, "w", encoding="utf-8-sig") as f:
        f.write(text)
    shutil.copy2(image, os.path.join(folder, name))
    return project


def compile_once(cli, project, env):
    """One compile from scratch that must succeed: (wall seconds, CPU seconds, peak RSS in MB)."""
    folder = os.path.dirname(project)
    for sub in ("compiled", "__cache"):
        shutil.rmtree(os.path.join(folder, sub), ignore_errors=True)
    seconds, usage = run.compile_once(cli, project, env)
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def differing_files(a, b):
    """Relative paths of the files that are not the same bytes in both trees."""
    names = set()
    for root in (a, b):
        for dirpath, _, files in os.walk(root):
            names.update(os.path.relpath(os.path.join(dirpath, n), root) for n in files)
    differ = []
    for name in sorted(names):
        pa, pb = os.path.join(a, name), os.path.join(b, name)
        if not (os.path.isfile(pa) and os.path.isfile(pb)) or \
                subprocess.run(["cmp", "-s", pa, pb]).returncode != 0:
            differ.append(name)
    return differ, len(names)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", action="append", default=None,
                    help="program to measure; repeat to alternate several (default: build/bin/MavorinCLI)")
    ap.add_argument("--side", type=int, default=10000, help="width and height of the source image")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--work", default=None,
                    help="folder for the projects (default: the system's temporary folder)")
    ap.add_argument("--check", action="store_true",
                    help="compare the images every program made with the first program's")
    args = ap.parse_args()
    clis = [os.path.abspath(c) for c in (args.cli or [os.path.join(ROOT, "build", "bin", "MavorinCLI")])]
    for cli in clis:
        if not os.access(cli, os.X_OK):
            sys.exit("MavorinCLI not found at %s (build first, or pass --cli)" % cli)
    load_before = os.getloadavg()
    identical = True
    with tempfile.TemporaryDirectory(prefix="mavorin-bigimage-", dir=args.work) as work:
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        env.pop("XDG_DOCUMENTS_DIR", None)
        image = os.path.join(work, "big.png")
        write_gradient_png(image, args.side)
        projects = [make_project(os.path.join(work, "p%d" % i), image) for i in range(len(clis))]
        wall = [[] for _ in clis]
        cpu = [[] for _ in clis]
        peak = [0.0 for _ in clis]
        for r in range(args.repeat):
            for i, cli in enumerate(clis):
                t, c, m = compile_once(cli, projects[i], env)
                wall[i].append(t)
                cpu[i].append(c)
                peak[i] = max(peak[i], m)
                print("round %d, program %d: %.1f s, CPU %.1f s, peak %.0f MB, load %.1f" % (
                    r + 1, i + 1, t, c, m, os.getloadavg()[0]), file=sys.stderr)
        if args.check:
            for i in range(1, len(clis)):
                for sub in ("res", os.path.join("www", "app", "images")):
                    a = os.path.join(os.path.dirname(projects[0]), "compiled", sub)
                    b = os.path.join(os.path.dirname(projects[i]), "compiled", sub)
                    differ, total = differing_files(a, b)
                    print("--check: program %d against 1, %s: %d of %d files differ%s" % (
                        i + 1, sub, len(differ), total,
                        (": " + ", ".join(differ[:12]) + (" ..." if len(differ) > 12 else "")) if differ else ""))
                    identical &= not differ
    load_after = os.getloadavg()
    print("| source | program | wall (s) | CPU (s) | peak RSS (MB) |")
    print("|---|---:|---:|---:|---:|")
    for i in range(len(clis)):
        print("| %dx%d | %d | %.1f | %.1f | %.0f |" % (
            args.side, args.side, i + 1, statistics.median(wall[i]), statistics.median(cpu[i]), peak[i]))
    for i, cli in enumerate(clis):
        print("program %d: %s" % (i + 1, cli))
    print("load average (1, 5, 15 min): before %.1f %.1f %.1f, after %.1f %.1f %.1f" % (
        load_before + load_after))
    if args.check:
        print("--check: images %s" % ("identical" if identical else "DIFFER"))
        if not identical:
            sys.exit(1)


if __name__ == "__main__":
    main()
