#!/usr/bin/env python3
"""Start-up cost of MavorinCLI: the median wall and CPU (user + system) time of runs with no
argument (start, print the usage, exit) and the number of shared libraries the dynamic loader maps
for it (`ldd`). Several programs given with --cli run in turn, one run each per round, so a busy
machine weighs on all of them alike.

    bench/startup.py [--cli build/bin/MavorinCLI ...] [--repeat 21]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', nargs='+',
                        default=[os.path.join(here, '..', 'build', 'bin', 'MavorinCLI')])
    parser.add_argument('--repeat', type=int, default=21)
    args = parser.parse_args()
    clis = [os.path.abspath(c) for c in args.cli]
    for cli in clis:
        if not os.access(cli, os.X_OK):
            sys.exit(f'no program {cli}')

    wall = {cli: [] for cli in clis}
    cpu = {cli: [] for cli in clis}
    with tempfile.TemporaryDirectory(prefix='mvr-startup-') as home:
        env = dict(os.environ, HOME=home)
        for cli in clis:  # warm the page cache
            subprocess.run([cli], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(args.repeat):
            for cli in clis:
                start = time.perf_counter()
                proc = subprocess.Popen([cli], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
                _, _, usage = os.wait4(proc.pid, 0)
                wall[cli].append(time.perf_counter() - start)
                cpu[cli].append(usage.ru_utime + usage.ru_stime)

    for cli in clis:
        ldd = subprocess.run(['ldd', cli], capture_output=True, text=True, check=True).stdout
        libraries = [line for line in ldd.splitlines() if line.strip()]
        ms = lambda xs: f'{statistics.median(xs) * 1000:.1f} ms'
        print(f'{cli}: {len(libraries)} shared libraries (ldd | wc -l); no-argument run, median of '
              f'{args.repeat}: wall {ms(wall[cli])} (min {min(wall[cli]) * 1000:.1f}), '
              f'CPU {ms(cpu[cli])}')


if __name__ == '__main__':
    main()
