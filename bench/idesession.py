"""Starting and ending the IDE for the benches that drive it from outside (open_app.py,
paste_app.py, events_memory.py ...): each run gets its own temporary HOME, and the IDE runs in its own process group so
that ending it ends whatever it started. Below, what those benches see of the IDE on the screen
(its tabs' close buttons, a part of the screen that stopped changing), the keys and clicks they
give it, and its memory after the C library gave back what it holds free."""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import tempfile
import time

_held_display = []


def hold_display():
    """Keeps a connection to the X display open until the bench ends. An X server whose last
    client leaves resets itself and drops a client that is connecting just then; under Xvfb the
    bench's IDE is often the only client, so an IDE started as the previous one ends could be
    dropped while its QApplication connects, and Qt ends it with a fatal error (SIGABRT, "could
    not connect to display"). A desktop's X server always has clients; this keeps one here."""
    if _held_display:
        return
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display %s" % os.environ.get("DISPLAY", "(none)"))
    _held_display.append((x11, display))


def ide_env(home):
    """The environment of an IDE run whose user folder is `home`."""
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                QTWEBENGINE_DISABLE_SANDBOX="1")


def start_ide(ide, project, env):
    return subprocess.Popen([ide, project], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env, start_new_session=True)


def end_ide(proc):
    """Ends the IDE and its process group: politely first, then by force after 10 s."""
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def add_ide_arguments(ap, timeout):
    """The IDEs to run, how long one may take, and where the generated projects go."""
    ap.add_argument("--ide", nargs="+",
                    default=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build",
                                          "bin", "Mavorin")])
    ap.add_argument("--timeout", type=int, default=timeout)
    ap.add_argument("--work", default=None,
                    help="folder for the generated projects (default: the system's temporary folder)")


def add_ide_bench_arguments(ap, timeout):
    """The arguments every bench that opens a generated app in the IDE takes."""
    add_ide_arguments(ap, timeout)
    ap.add_argument("--size", default="200x50")
    ap.add_argument("--repeat", type=int, default=3)


def main_window():
    """The IDE's main window shown on the display (an X window id), or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quenlix Mavorin"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    ids = out.stdout.split()
    return ids[0].decode() if ids else None


def window_origin(window):
    """The top-left corner of X window `window` on the screen."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    values = dict(line.split("=", 1) for line in out.stdout.split() if "=" in line)
    return int(values.get("X", 0)), int(values.get("Y", 0))


def ides_to_run(paths):
    """The programs given to --ide as absolute paths, once each is known to run and a display is
    there to run them on (held open until the bench ends)."""
    ides = [os.path.abspath(ide) for ide in paths]
    for ide in ides:
        if not os.access(ide, os.X_OK):
            sys.exit("Mavorin not found at %s (build first, or pass --ide)" % ide)
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run inside xvfb-run -a -s \"-screen 0 1600x1000x24\"")
    hold_display()
    return ides


# ---- what the benches see of the IDE on the screen, and its memory -----------------------------

POLL = 0.05


def screen():
    """The whole screen: (width, height, RGB bytes)."""
    out = subprocess.run(["xdotool", "getdisplaygeometry"], stdout=subprocess.PIPE, text=True,
                         check=True).stdout.split()
    width, height = int(out[0]), int(out[1])
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return width, height, raw


def close_buttons(shot, top=0, bottom=None):
    """The red close buttons between the rows `top` and `bottom`, as (left, top, right, bottom)
    boxes sorted top to bottom, left to right."""
    width, height, raw = shot
    bottom = height if bottom is None else min(bottom, height)
    red = set()
    for y in range(max(0, top), bottom):
        row = raw[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r > 180 and g < 110 and b < 110:
                red.add((x, y))
    boxes, seen = [], set()
    for start in red:
        if start in seen:
            continue
        seen.add(start)
        stack, points = [start], []
        while stack:
            x, y = stack.pop()
            points.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in red and n not in seen:
                    seen.add(n)
                    stack.append(n)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        # A filled square with a white cross: about a quarter to a half of it red.
        if 12 <= w <= 16 and w == h and w * h // 5 <= len(points) <= w * h // 2:
            boxes.append((min(xs), min(ys), max(xs), max(ys)))
    return sorted(boxes, key=lambda b: (b[1], b[0]))


def tab_row_button(shot, row):
    """The current tab's close button in the tab row around `row` (its top), or None."""
    buttons = close_buttons(shot, row - 4, row + 20)
    return buttons[0] if buttons else None


def app_and_designer_tabs():
    """The close buttons of the app's tab and of its current document's (the designer) once both
    are shown, else None."""
    buttons = close_buttons(screen(), 0, 400)
    return buttons if len(buttons) >= 2 else None


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def row_pixels(shot, row, height=28):
    """The pixels of the screen's rows from a little above `row` down, `height` rows in all."""
    width, _, raw = shot
    return raw[(row - 6) * width * 3:(row - 6 + height) * width * 3]


def pixel(shot, x, y):
    """The (red, green, blue) of one pixel of the screen."""
    width, _, raw = shot
    i = (y * width + x) * 3
    return raw[i], raw[i + 1], raw[i + 2]


def wait_for(what, timeout, probe):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got = probe()
        if got:
            return got
        time.sleep(POLL)
    sys.exit("%s did not happen within %d s" % (what, timeout))


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def trim_env(env, work):
    """`env` with the trim hook (trimhook.c, built here into a folder under `work`) loaded into
    the IDE, for trimmed_memory(). A debugger that calls malloc_trim in the process would do as
    well, but on some virtual machines it cannot write the process's registers back (gdb: "Couldn't
    write extended state status") and the process breaks."""
    folder = tempfile.mkdtemp(prefix="trim-", dir=work)
    library = os.path.join(folder, "trimhook.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-pthread", "-o", library,
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "trimhook.c")],
                   check=True)
    request, reply = os.path.join(folder, "trim"), os.path.join(folder, "trimmed")
    os.mkfifo(request)
    os.mkfifo(reply)
    return dict(env, LD_PRELOAD=library, MAVORIN_BENCH_TRIM=request, MAVORIN_BENCH_TRIMMED=reply)


def trimmed_memory(pid, env, timeout=60):
    """VmRSS and RssAnon in MB after the C library gave back its free memory (the IDE started
    with trim_env())."""
    end = time.monotonic() + timeout
    answer = os.open(env["MAVORIN_BENCH_TRIMMED"], os.O_RDONLY | os.O_NONBLOCK)
    try:
        while True:  # the hook's thread has the pipe open once the program started
            try:
                ask = os.open(env["MAVORIN_BENCH_TRIM"], os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:
                if time.monotonic() > end:
                    sys.exit("the IDE's trim hook does not answer (was it started with trim_env?)")
                time.sleep(POLL)
        os.write(ask, b"t")
        os.close(ask)
        while True:
            try:
                if os.read(answer, 1) == b"1":
                    break
            except BlockingIOError:
                pass
            if time.monotonic() > end:
                sys.exit("the IDE did not trim its memory within %d s" % timeout)
            time.sleep(0.01)
    finally:
        os.close(answer)
    values = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon"):
                values[key] = int(rest.split()[0]) / 1024.0
    return values["VmRSS"], values["RssAnon"]


def settle(row, timeout, interval=0.5, height=28):
    """Waits until the tab row (or `height` rows from it down) looks the same twice, `interval`
    seconds apart (the IDE is idle)."""
    end = time.monotonic() + timeout
    before = row_pixels(screen(), row, height)
    while time.monotonic() < end:
        time.sleep(interval)
        now = row_pixels(screen(), row, height)
        if now == before:
            return
        before = now
    sys.exit("the IDE did not settle within %d s" % timeout)
