"""Starting and ending the IDE for the benches that drive it from outside (open_app.py,
paste_app.py, events_memory.py ...): each run gets its own temporary HOME, and the IDE runs in its own process group so
that ending it ends whatever it started."""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys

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
