#!/usr/bin/env python3
"""Loopback load run against the IDE's preview server (run by hand, never as a test).

    cmake --build build --target preview_serve
    bench/previewserver/load.py [--serve build/bench/preview_serve] [--root DIR]
                                [--duration 5] [--connections 8]

Starts preview_serve on a free loopback port, drives it with wrk (Debian package `wrk`) for a
bounded time per path, then stops the server while wrk still holds open connections and prints
how long the stop took. Without --root a folder with a small page, a 1 MB script and an 8 MB file
is generated.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def make_root(folder):
    os.makedirs(os.path.join(folder, "app", "scripts"), exist_ok=True)
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><html><body>" + "x" * 2000 + "</body></html>\n")
    with open(os.path.join(folder, "app", "scripts", "app.js"), "w") as f:
        f.write("var a = 1;\n" * (1024 * 1024 // 11))
    with open(os.path.join(folder, "big.bin"), "wb") as f:
        f.write(os.urandom(8 * 1024 * 1024))


def wrk(url, duration, connections):
    out = subprocess.run(["wrk", "-t", "2", "-c", str(connections), "-d", f"{duration}s", "--latency", url],
                         capture_output=True, text=True, timeout=duration + 30).stdout
    rps = re.search(r"Requests/sec:\s+([\d.]+)", out)
    transfer = re.search(r"Transfer/sec:\s+([\d.]+\w+)", out)
    p50 = re.search(r"50%\s+([\d.]+\w+)", out)
    p99 = re.search(r"99%\s+([\d.]+\w+)", out)
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return {
        "rps": rps.group(1) if rps else "?",
        "transfer": transfer.group(1) if transfer else "?",
        "p50": p50.group(1) if p50 else "?",
        "p99": p99.group(1) if p99 else "?",
        "non2xx": errors.group(1) if errors else "0",
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--serve", default="build/bench/preview_serve")
    parser.add_argument("--root")
    parser.add_argument("--duration", type=int, default=5)
    parser.add_argument("--connections", type=int, default=8)
    args = parser.parse_args()
    duration = max(1, min(args.duration, 30))
    connections = max(1, min(args.connections, 64))
    if not shutil.which("wrk"):
        sys.exit("wrk is not installed (apt-get install wrk)")

    temp = None
    root = args.root
    if not root:
        temp = tempfile.mkdtemp(prefix="preview-load-")
        root = temp
        make_root(root)

    server = subprocess.Popen([args.serve, root, "0"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        match = re.match(r"listening (\d+)", line)
        if not match:
            sys.exit("the server did not start: " + line)
        base = f"http://127.0.0.1:{match.group(1)}"
        paths = ["/", "/app/scripts/app.js", "/big.bin", "/missing.html"] if temp else ["/"]
        print(f"| path | connections | requests/s | transfer/s | p50 | p99 | non-2xx |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for path in paths:
            r = wrk(base + path, duration, connections)
            print(f"| {path} | {connections} | {r['rps']} | {r['transfer']} | {r['p50']} | {r['p99']} | {r['non2xx']} |")

        # Stop while connections are busy.
        load = subprocess.Popen(["wrk", "-t", "2", "-c", str(connections), "-d", "10s", base + "/"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        server.stdin.close()
        print(server.stdout.read().strip())
        load.wait(timeout=30)
    finally:
        if server.poll() is None:
            server.kill()
        server.wait()
        if temp:
            shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
