#!/usr/bin/env python3
"""Normal requests while many clients hold connections to the preview server (run by hand).

    cmake --build build --target preview_serve
    bench/previewserver/held.py [--serve build/bench/preview_serve] [--held 200] [--requests 20]

Starts preview_serve on a free loopback port with a small page, opens --held connections (half of
them send nothing, half send the start of a request head and then one more byte now and then),
and then times --requests normal requests, each on a connection of its own, one after the other.
Prints the first request's time, the median and the slowest.
"""
import argparse
import os
import socket
import statistics
import subprocess
import tempfile
import time


def get(port, timeout):
    start = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as c:
        c.sendall(f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n".encode())
        data = b""
        while True:
            chunk = c.recv(65536)
            if not chunk:
                break
            data += chunk
    status = data.split(b"\r\n", 1)[0].decode(errors="replace")
    return (time.monotonic() - start) * 1000, status


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--serve", default="build/bench/preview_serve")
    parser.add_argument("--held", type=int, default=200)
    parser.add_argument("--requests", type=int, default=20)
    args = parser.parse_args()
    held_count = max(0, min(args.held, 1000))
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "index.html"), "w") as f:
            f.write("<!DOCTYPE html><html><body>" + "x" * 2000 + "</body></html>\n")
        server = subprocess.Popen([args.serve, root, "0"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            port = int(server.stdout.readline().split()[1])
            held = []
            for i in range(held_count):
                s = socket.create_connection(("127.0.0.1", port))
                if i % 2:
                    s.sendall(f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nX-Slow: ".encode())
                held.append(s)
            time.sleep(0.1)
            times, statuses = [], set()
            for _ in range(max(1, min(args.requests, 200))):
                ms, status = get(port, 30)
                times.append(ms)
                statuses.add(status)
                for s in held[1::2]:
                    try:
                        s.send(b"a")
                    except OSError:
                        pass
                time.sleep(0.05)
            print(f"held {held_count}: first {times[0]:.1f} ms, median {statistics.median(times):.1f} ms, "
                  f"slowest {max(times):.1f} ms, answers {sorted(statuses)}")
            for s in held:
                s.close()
        finally:
            server.stdin.close()
            server.wait(timeout=30)


if __name__ == "__main__":
    main()
