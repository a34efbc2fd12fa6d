#!/usr/bin/env python3
"""Start-up cost of MavorinCLI: the median wall and CPU (user + system) time of runs with no
argument (start, print the usage, exit) and the number of shared libraries the dynamic loader maps
for it (`ldd`). Several programs given with --cli run in turn, one run each per round, so a busy
machine weighs on all of them alike.

    bench/startup.py [--cli build/bin/MavorinCLI ...] [--repeat 21]

With --ide, the start-up of the IDE (no project, a fresh temporary HOME each run, so the welcome
page opens as on a first start), watched from outside with xdotool inside a virtual display
(`xvfb-run -a -s "-screen 0 1600x1000x24"`): the median time from the process start until its
main window is shown, and how many different main windows were seen within --watch seconds (a
window made again would vanish and come back: 1 is right). The IDE is ended after each run.

    bench/startup.py --ide build/bin/Mavorin [OTHER ...] [--repeat 11] [--watch 3]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from idesession import end_ide, hold_display  # noqa: E402


def shown_main_windows(pid):
    out = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid), '--name',
                          '^Quenlix Mavorin '], capture_output=True, text=True).stdout
    return [w for w in out.split() if w]


def ide_once(ide, watch):
    with tempfile.TemporaryDirectory(prefix='mvr-idestart-') as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'),
                   QTWEBENGINE_DISABLE_SANDBOX='1')
        start = time.perf_counter()
        log = open(os.path.join(home, 'stderr.txt'), 'w+')
        proc = subprocess.Popen([ide], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=log, start_new_session=True)
        shown, seen = None, set()
        try:
            while time.perf_counter() - start < 60:
                if proc.poll() is not None:
                    log.seek(0)
                    sys.exit(f'{ide} ended during its start (exit {proc.returncode}):\n{log.read()}')
                windows = shown_main_windows(proc.pid)
                if windows and shown is None:
                    shown = time.perf_counter() - start
                seen.update(windows)
                if shown is not None and time.perf_counter() - start > shown + watch:
                    break
                time.sleep(0.005)
        finally:
            if proc.poll() is None:
                end_ide(proc)
            else:
                proc.wait()
        if shown is None:
            sys.exit(f'{ide} showed no main window within 60 s')
        return shown, len(seen)


def main_ide(ides, repeat, watch):
    if not os.environ.get('DISPLAY'):
        sys.exit('no DISPLAY: run inside xvfb-run -a -s "-screen 0 1600x1000x24"')
    hold_display()
    shown = {ide: [] for ide in ides}
    windows = {ide: [] for ide in ides}
    for ide in ides:  # warm the page cache
        ide_once(ide, 0.5)
    for _ in range(repeat):
        for ide in ides:
            s, w = ide_once(ide, watch)
            shown[ide].append(s)
            windows[ide].append(w)
    for ide in ides:
        print(f'{ide}: main window shown after {statistics.median(shown[ide]) * 1000:.0f} ms '
              f'(median of {repeat}, min {min(shown[ide]) * 1000:.0f}); main windows seen per run: '
              f'{max(windows[ide])} at most')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', nargs='+',
                        default=[os.path.join(here, '..', 'build', 'bin', 'MavorinCLI')])
    parser.add_argument('--repeat', type=int, default=21)
    parser.add_argument('--ide', nargs='+', help='measure the start of these IDE programs instead')
    parser.add_argument('--watch', type=float, default=3.0)
    args = parser.parse_args()
    if args.ide:
        main_ide([os.path.abspath(i) for i in args.ide], args.repeat, args.watch)
        return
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
