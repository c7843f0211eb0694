"""The Windows program at a console, as a person uses it: wine binds a console
program's console to the terminal that starts it, so the program runs on a
pseudo-terminal, is typed at, and its screen is read back as UTF-8.

Wine's console reads the terminal raw once it is up; bytes typed before that
would be cooked by the terminal itself (echoed, CR turned into LF), so each
answer is typed only after the terminal has left canonical mode."""
import os
import re
import signal
import subprocess
import tempfile
import termios
import time
import unittest

import needs
from program import PROGRAM, RUNNER, WINDOWS, Terminal, dialogue, environment, wait_for_raw

UNDER_WINE = WINDOWS and bool(RUNNER) and os.path.basename(RUNNER[0]).startswith("wine")
PROBE = os.environ.get("SEVEN_THREE_CONSOLE_PROBE")
# Wine's console writes to the terminal in the locale's character set.
CONSOLE = environment(LC_ALL=None, LANG="C.UTF-8")

PROMPT_COUNT = "Введите начальное число разбиений n"
PROMPT_PRECISION = "Введите точность"
ANSWER = "Ответ: i=5.420931"
# The screen as the dialogue leaves it, each line without trailing blanks.
DIALOGUE = "\n %s\n10\n\n %s\n0.01\n\n %s\n" % (PROMPT_COUNT, PROMPT_PRECISION, ANSWER)

# How a process ended by the Ctrl-C event's default handler ends: Windows
# gives STATUS_CONTROL_C_EXIT, wine 0.
CTRL_C_EXIT = 0 if UNDER_WINE else 0xC000013A


def windows_path(path):
    """A path of the machine as wine's Windows programs name it (drive Z: is
    the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def text_of(screen):
    """What the bytes written to the terminal show, as text: the UTF-8
    characters without the console's control sequences and carriage
    returns, each line without trailing blanks.  The console writes no
    blanks: it erases to the end of a line, and moves the cursor forward
    over blanks within one.  A character whose bytes have not all been read
    yet shows as U+FFFD."""
    screen = re.sub(rb"\x1b\[([0-9]*)C", lambda m: b" " * int(m.group(1) or b"1"), screen)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", screen).replace(b"\r", b"").decode("utf-8", "replace")
    return "\n".join(line.rstrip(" ") for line in text.split("\n"))


class Console(Terminal):
    """A Windows program on wine's console on a new pseudo-terminal."""

    def __init__(self, argv=None, stderr_path=None):
        super().__init__(CONSOLE, argv=argv or RUNNER + [PROGRAM], stderr_path=stderr_path)

    def text(self):
        return text_of(self.screen)

    def read_text(self, wanted, deadline=60.0):
        """Reads the screen until wanted appears in its text; the first start
        of a wine session is slow."""
        end = time.monotonic() + deadline
        while wanted not in self.text():
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("%r not seen; screen so far: %r" % (wanted, self.text()))
            self._read_some(left)

    def answer(self, prompt, line):
        """Waits for prompt, then types line and Enter into the console."""
        self.read_text(prompt)
        wait_for_raw(self, what="the console never read the terminal raw")
        self.type(line + b"\r")

    def to_the_key_wait(self):
        """Answers both questions and reads the answer line to its end."""
        self.answer(PROMPT_COUNT, b"10")
        self.answer(PROMPT_PRECISION, b"0.01")
        self.read_text(ANSWER + "\n")


def read_report(path, wanted, deadline=60.0):
    """Waits until the console probe's report has a line beginning with
    wanted, and gives the line's words."""
    end = time.monotonic() + deadline
    while True:
        if os.path.exists(path):
            with open(path) as f:
                for line in f.read().split("\n"):
                    if line.startswith(wanted + " "):
                        return line.split()
        if time.monotonic() > end:
            raise AssertionError("the probe never reported %r" % wanted)
        time.sleep(0.01)


def batch_file(directory, lines_before=(), commands_after=()):
    """A batch file that echoes lines_before, runs the program, shows its
    status as cmd.exe sees it and runs commands_after.  A %ERRORLEVEL% on
    the program's own line would be expanded before the program runs, on
    Windows; on a line of its own it is the program's."""
    path = os.path.join(directory, "run.bat")
    with open(path, "w", newline="\r\n") as f:
        f.write("@echo off\n")
        for line in lines_before:
            f.write("echo %s\n" % line)
        f.write('"%s"\n' % windows_path(PROGRAM))
        f.write("echo status %ERRORLEVEL%\n")
        for command in commands_after:
            f.write(command + "\n")
    return path


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
class Dialogue(unittest.TestCase):
    def test_the_russian_texts_the_echo_and_the_answer(self):
        with Console() as con:
            con.to_the_key_wait()
            shown = len(con.screen)
            con.type(b"q")
            self.assertEqual(con.wait(), 113)
            self.assertTrue(con.text().endswith(DIALOGUE), con.text())
            self.assertEqual(text_of(con.screen[shown:]), "", "the key was echoed")
            self.assertEqual(con.settings(), con.settings_before)
            self.assertEqual(con.pending_input(), 0)


    def test_ctrl_c_at_a_question_ends_the_run_as_it_ends_any_program(self):
        # Wine's console on a terminal makes the typed Ctrl-C the console's
        # Ctrl-C event, whose default handler ends the program.
        for prompt, typed in ((PROMPT_COUNT, b""), (PROMPT_PRECISION, b"10\r")):
            with self.subTest(prompt=prompt), Console() as con:
                if typed:
                    con.answer(PROMPT_COUNT, b"10")
                con.read_text(prompt)
                wait_for_raw(con, what="the console never read the terminal raw")
                con.type(b"\x03")
                self.assertEqual(con.wait(timeout=60), CTRL_C_EXIT)
                self.assertNotIn("Floating point error", con.text())
                self.assertNotIn("Ответ", con.text())
                self.assertEqual(con.settings(), con.settings_before)


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
class HangUp(unittest.TestCase):
    def test_a_console_that_goes_at_the_key_wait_is_a_failure_of_standard_input(self):
        # The terminal that wine's console is bound to hangs up (SIGHUP
        # ignored, or wine would die of it): the console's read fails, and
        # the program reports it, as at a question, on standard error (a
        # file here) with status 3, not as a key.
        with tempfile.TemporaryDirectory() as directory:
            errors = os.path.join(directory, "errors")
            before = signal.signal(signal.SIGHUP, signal.SIG_IGN)  # inherited by wine
            try:
                con = Console(stderr_path=errors)
            finally:
                signal.signal(signal.SIGHUP, before)
            with con:
                con.to_the_key_wait()
                os.close(con.master)
                con.master = os.open(os.devnull, os.O_RDONLY)  # for close()
                self.assertEqual(con.proc.wait(timeout=60), 3)
            with open(errors, "rb") as f:
                report = f.read()
            # The reason is the system's: wine's console gives the handle as
            # gone ("Bad file descriptor").
            self.assertRegex(report, rb"\A7-3: cannot read standard input: [A-Za-z ]+\r\n\Z")


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
class CommandLine(unittest.TestCase):
    def test_options_on_the_console(self):
        # As typed at a console: the help switches that begin with "/", a
        # refusal that names the argument in the console's letters whatever
        # the ANSI code page, and a control character of it as "?".
        cases = [
            (["/h"], "Usage: 7-3.exe", 0),
            (["/HELP"], "Usage: 7-3.exe", 0),
            (["/x"], "7-3: unknown option '/x' (see 7-3 --help)", 2),
            (["--жук"], "7-3: unknown option '--жук' (see 7-3 --help)", 2),
            (["--\u009b31mRED"], "7-3: unknown option '--?31mRED' (see 7-3 --help)", 2),
        ]
        for arguments, shown, status in cases:
            with self.subTest(arguments=arguments), Console(argv=RUNNER + [PROGRAM] + arguments) as con:
                con.read_text(shown)
                self.assertEqual(con.wait(timeout=60), status)
                self.assertNotIn("Введите", con.text())


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
class Keys(unittest.TestCase):
    def test_each_key_and_its_status(self):
        cases = [
            ("q", b"q", 113), ("A", b"A", 65), ("ж", "ж".encode(), 166), ("Д", "Д".encode(), 132),
            ("Enter", b"\r", 13), ("Backspace", b"\x7f", 8), ("Tab", b"\t", 9),
            ("up arrow", b"\x1b[A", 0), ("F1", b"\x1bOP", 0), ("Esc", b"\x1b", 27),
        ]
        for name, typed, status in cases:
            with self.subTest(key=name), Console() as con:
                con.to_the_key_wait()
                shown = len(con.screen)
                con.type(typed)
                self.assertEqual(con.wait(), status)
                self.assertEqual(text_of(con.screen[shown:]), "", "the key was echoed")
                self.assertEqual(con.settings(), con.settings_before)
                self.assertEqual(con.pending_input(), 0)


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
class Cmd(unittest.TestCase):
    def run_in_cmd(self, count, key, ending):
        """The screen of a batch file's run in cmd.exe, read until it ends
        with ending, and cmd's status."""
        with tempfile.TemporaryDirectory() as directory:
            batch = batch_file(directory)
            with Console(argv=RUNNER + ["cmd", "/c", windows_path(batch)]) as con:
                con.answer(PROMPT_COUNT, count)
                con.answer(PROMPT_PRECISION, b"0.01")
                if key is not None:
                    con.read_text(ANSWER + "\n")
                    con.type(key)
                con.read_text(ending)
                status = con.wait()
                self.assertEqual(con.settings(), con.settings_before)
                return con.text(), status

    def test_the_status_as_cmd_sees_it(self):
        # The batch file's status is that of its last command to set one.
        text, status = self.run_in_cmd(b"10", "Д".encode(), "status 132\n")
        self.assertTrue(text.endswith(DIALOGUE + "status 132\n"), text)
        self.assertEqual(status, 132)

    def test_a_paste_in_pieces_at_the_key_wait_goes_whole(self):
        # The rest of the paste would be the next command's input: cmd's
        # own line read, which shows what it got.
        with tempfile.TemporaryDirectory() as directory:
            batch = batch_file(directory, commands_after=["set /p REST=", "echo rest [%REST%]"])
            with Console(argv=RUNNER + ["cmd", "/c", windows_path(batch)]) as con:
                con.to_the_key_wait()
                for byte in b"qwerty\r":
                    con.type(bytes([byte]))
                    time.sleep(0.002)  # the pieces of a paste, as they arrive
                con.read_text("status 113\n")
                con.type(b"x\r")
                con.read_text("rest [")
                con.read_text("]\n")
                con.wait()
                self.assertIn("\nstatus 113\nx\nrest [x]\n", con.text())

    def test_a_fault_reported_on_the_console(self):
        ending = "\nFloating point error: Divide by 0.\nAbnormal program termination\nstatus 3\n"
        text, status = self.run_in_cmd(b"0", None, ending)
        self.assertTrue(text.endswith(ending), text)
        self.assertNotIn("Ответ", text)
        self.assertEqual(status, 3)


class Tmux:
    """A command in a pane of a tmux server of its own, 80 by 25, whose
    screen is read back as tmux shows it."""

    def __init__(self, directory, argv):
        self.socket = os.path.join(directory, "tmux")
        conf = os.path.join(directory, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g remain-on-exit on\n")
        self.tmux("-f", conf, "new-session", "-d", "-x", "80", "-y", "25", *argv)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-S", self.socket, *args], capture_output=True, env=CONSOLE,
                              check=True, timeout=10).stdout.decode("utf-8")

    def rows(self):
        return self.tmux("capture-pane", "-p").split("\n")

    def show(self, wanted, deadline=60.0):
        """Waits until a row of the screen shows wanted; gives the rows."""
        end = time.monotonic() + deadline
        while not any(wanted in row for row in self.rows()):
            if time.monotonic() > end:
                raise AssertionError("%r not shown: %r" % (wanted, self.rows()))
            time.sleep(0.01)
        return self.rows()

    def raw(self, deadline=10.0):
        """Waits until the console reads the pane's terminal raw."""
        fd = os.open(self.tmux("display", "-p", "#{pane_tty}").strip(), os.O_RDONLY | os.O_NOCTTY)
        try:
            end = time.monotonic() + deadline
            while termios.tcgetattr(fd)[3] & termios.ICANON:
                if time.monotonic() > end:
                    raise AssertionError("the console never read the terminal raw")
                time.sleep(0.005)
        finally:
            os.close(fd)

    def answer(self, prompt, line):
        self.show(prompt)
        self.raw()
        self.tmux("send-keys", "-l", line)
        self.tmux("send-keys", "Enter")

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True, timeout=10)


@unittest.skipUnless(UNDER_WINE, "needs the Windows build under wine")
@needs.unless_installed({"tmux": "tmux"})
class Screen(unittest.TestCase):
    def test_the_window_is_cleared_and_the_dialogue_starts_at_its_top(self):
        with tempfile.TemporaryDirectory() as directory:
            batch = batch_file(directory, ["line one", "line two"])
            screen = Tmux(directory, RUNNER + ["cmd", "/c", windows_path(batch)])
            try:
                screen.show("line two")
                screen.answer(PROMPT_COUNT, "10")
                screen.answer(PROMPT_PRECISION, "0.01")
                rows = screen.show(ANSWER)
                # Row by row from the top: the dialogue, then blank rows.
                dialogue = DIALOGUE.split("\n")
                self.assertEqual([row.rstrip() for row in rows],
                                 dialogue + [""] * (len(rows) - len(dialogue)))
                screen.tmux("send-keys", "-l", "k")
                screen.show("status 107")
            finally:
                screen.close()


@unittest.skipUnless(UNDER_WINE and PROBE, "needs the Windows build under wine and its console probe")
class ControlEvent(unittest.TestCase):
    def test_a_ctrl_c_event_at_the_key_wait_puts_the_input_mode_back(self):
        with tempfile.TemporaryDirectory() as directory:
            report = os.path.join(directory, "report")
            argv = RUNNER + [PROBE, windows_path(report), "ctrl-c", windows_path(PROGRAM)]
            with Console(argv=argv) as con:
                con.to_the_key_wait()
                self.assertEqual(con.wait(timeout=60), 0, con.text())
                self.assertEqual(con.settings(), con.settings_before)
            before = int(read_report(report, "before")[1], 16)
            during = int(read_report(report, "waiting")[1], 16)
            _, status, _, after = read_report(report, "exit")
        line_echo_processed = 0x7
        self.assertEqual(before & line_echo_processed, line_echo_processed)
        self.assertEqual(during, before & ~line_echo_processed)
        self.assertEqual(int(status), CTRL_C_EXIT)
        self.assertEqual(int(after, 16), before)

    def test_a_ctrl_c_event_at_the_key_wait_lets_the_buffered_answer_out(self):
        # Standard output a file, where the answer waits in the program's
        # buffer for the end of the run; the questions go there too, so the
        # numbers are typed as soon as the console reads the terminal.
        with tempfile.TemporaryDirectory() as directory:
            report = os.path.join(directory, "report")
            out = os.path.join(directory, "out.txt")
            argv = RUNNER + [PROBE, windows_path(report), "ctrl-c", windows_path(PROGRAM), windows_path(out)]
            with Console(argv=argv) as con:
                wait_for_raw(con, what="the console never read the terminal raw")
                con.type(b"10 0.01\r")
                read_report(report, "waiting")
                self.assertEqual(con.wait(timeout=60), 0, con.text())
            _, status, _, _ = read_report(report, "exit")
            with open(out, "rb") as f:
                written = f.read()
        self.assertEqual(int(status), CTRL_C_EXIT)
        self.assertEqual(written, dialogue("5.420931"))


if __name__ == "__main__":
    unittest.main()
