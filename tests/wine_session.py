"""The wine session that the Windows build's tests run in, started before
them and ended after them (ctest's setup and cleanup fixtures).

    wine_session.py start | stop

The prefix is $WINEPREFIX (the build directory's own).  One server is kept
up for the whole suite instead of one per run.  The first program of a
session starts wine's services, which keep that program's standard streams
open for as long as the session lasts, so that a test reading a program's
output to its end would wait for them: the session is begun by wineboot
with every stream on /dev/null, which also makes the prefix the first time
(slow, hence the fixture's long but finite timeout)."""
import os
import subprocess
import sys


def session_environment():
    # The services run without a display: the suite needs none.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.setdefault("WINEDEBUG", "-all")
    return env


def quiet(argv, timeout):
    return subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, env=session_environment(), timeout=timeout,
                          check=False).returncode


def start():
    os.makedirs(os.environ["WINEPREFIX"], exist_ok=True)
    quiet(["wineserver", "-p"], 60)  # fails only when the server is up already
    status = quiet(["wineboot", "-i"], 500)
    if status != 0:
        print("wineboot -i failed with status %d" % status, file=sys.stderr)
    return status


def stop():
    quiet(["wineserver", "-k"], 60)
    return 0


if __name__ == "__main__":
    sys.exit({"start": start, "stop": stop}[sys.argv[1]]())
