"""Starting and ending the IDE for the benches that drive it from outside (open_app.py,
paste_app.py): each run gets its own temporary HOME, and the IDE runs in its own process group so
that ending it ends whatever it started."""
import os
import signal
import subprocess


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
