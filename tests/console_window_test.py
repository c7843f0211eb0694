"""The Windows program in a console window of its own, typed at through the X
server: what only a window shows, where wine's console on a terminal
differs from Windows (there Ctrl-C at the key wait is the key 3; on a
terminal wine makes it a Ctrl-C event whatever the console's mode).

The window is wine's console (wineconsole) on a virtual display (Xvfb) of
this suite's own, in a wine session of a prefix of its own (the session's
services need the display); keys are typed with xdotool.  The console probe
(tests/platform/windows/console_probe.cpp) starts the program on the window's console and
tells when the key wait has begun and how the program ended."""
import os
import select
import subprocess
import tempfile
import time
import unittest

import needs
from console_test import PROBE, UNDER_WINE, read_report, windows_path
from program import PROGRAM, environment

# The console window's title: the program it was started with.
TITLE = "console_probe\\.exe$"
# What the window suite runs, with its Debian packages.
TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool", "wineconsole": "wine", "wineserver": "wine", "wineboot": "wine"}


def start_display():
    """A virtual display; gives the server's process and the display's name."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-nolisten", "tcp", "-screen", "0",
                               "1024x768x24"], pass_fds=(writer,), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    number = b""
    end = time.monotonic() + 30
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([reader], [], [], max(0.0, end - time.monotonic()))
            chunk = os.read(reader, 16) if ready else b""
            if not chunk:
                server.kill()
                server.wait()
                raise AssertionError("Xvfb did not start")
            number += chunk
    finally:
        os.close(reader)
    return server, ":" + number.decode().strip()


@unittest.skipUnless(UNDER_WINE and PROBE, "needs the Windows build under wine and its console probe")
@needs.unless_installed(TOOLS)
class ConsoleWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        display, name = start_display()
        cls.addClassCleanup(lambda: (display.terminate(), display.wait()))
        prefix = os.environ.get("SEVEN_THREE_WINE_X11_PREFIX") or tempfile.mkdtemp(prefix="wine-x11-")
        os.makedirs(prefix, exist_ok=True)
        cls.env = dict(environment(), DISPLAY=name, WINEPREFIX=prefix, WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=")
        # The session, begun as for the rest of the suite (wine_session.py);
        # the first start makes the prefix.
        cls.quiet(["wineserver", "-p"], 60)
        cls.addClassCleanup(cls.quiet, ["wineserver", "-k"], 60)
        cls.quiet(["wineboot", "-i"], 500)

    @classmethod
    def quiet(cls, argv, timeout):
        subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=cls.env, timeout=timeout, check=False)

    def xdotool(self, *args, timeout=10):
        return subprocess.run(["xdotool", *args], capture_output=True, env=self.env, check=True,
                              timeout=timeout).stdout.decode()

    def window_gone(self, deadline=30.0):
        """Waits until the console window has gone, so that the next run's
        window is the only one with its title."""
        end = time.monotonic() + deadline
        while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], capture_output=True,
                             env=self.env, timeout=10).stdout.strip():
            if time.monotonic() > end:
                raise AssertionError("the console window stayed")
            time.sleep(0.01)

    def key_at_the_wait(self, key):
        """Runs the program in a console window to its key wait, types key
        there and gives the probe's report: the input mode before, during
        and after the wait, and the status."""
        with tempfile.TemporaryDirectory() as directory:
            report = os.path.join(directory, "report")
            window = subprocess.Popen(
                ["wineconsole", windows_path(PROBE), windows_path(report), "watch", windows_path(PROGRAM)],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
            try:
                found = self.xdotool("search", "--sync", "--onlyvisible", "--name", TITLE, timeout=60)
                self.xdotool("windowfocus", "--sync", found.split()[0])
                for answer in ("10", "0.01"):
                    self.xdotool("type", answer)
                    self.xdotool("key", "Return")
                before = int(read_report(report, "before")[1], 16)
                during = int(read_report(report, "waiting")[1], 16)
                self.xdotool("key", key)
                ended = read_report(report, "exit")
                self.assertEqual(window.wait(timeout=60), 0)
                self.window_gone()
            finally:
                if window.poll() is None:
                    window.kill()
                    window.wait()
        return before, during, int(ended[1]), int(ended[3], 16)

    def test_keys_that_only_a_window_sends_as_windows_does(self):
        line_echo_processed = 0x7
        for key, status in (("ctrl+c", 3), ("Escape", 27)):
            with self.subTest(key=key):
                before, during, ended, after = self.key_at_the_wait(key)
                self.assertEqual(before & line_echo_processed, line_echo_processed)
                self.assertEqual(during, before & ~line_echo_processed)
                self.assertEqual(ended, status)
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
