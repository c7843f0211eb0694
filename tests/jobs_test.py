"""The program as a job of a real interactive bash: sent to the background
at its key wait and brought back, it leaves the shell's terminal modes
alone; and a paste of several lines before any end leaves nothing for bash
to run."""
import os
import signal
import termios
import unittest

from program import Bash, fault_report, process_state, wait_until
from program import skip_all_on_windows as load_tests  # noqa: F401


def with_marker(modes):
    """The modes with a control character that neither the kernel nor bash
    uses set to an odd value: modes that only the program can have put on
    the terminal."""
    marked = list(modes)
    marked[6] = list(marked[6])
    marked[6][termios.VSWTC] = b"\x1d"
    return marked


def at_key_wait(bash):
    """True once the key wait's modes are on: no signals from the keyboard
    (bash's own line editing keeps them)."""
    return not bash.modes()[3] & termios.ISIG


class Background(unittest.TestCase):
    def test_a_job_sent_to_the_background_leaves_the_shells_modes(self):
        # The program reaches its key wait with modes of its own (the marker)
        # to put back.  Stopped, then continued in the background, it must not
        # put them (or its own) on the terminal, which bash holds: it tries to
        # read its key, and the terminal stops it until it is brought back.
        for sig in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU, signal.SIGSTOP):
            with self.subTest(signal=sig), Bash() as bash:
                shell_modes = bash.modes()  # readline's, while bash reads a line
                bash.term.type(Bash.PROGRAM + b"\r")
                bash.term.read_until(b" n\r")
                termios.tcsetattr(bash.term.slave, termios.TCSANOW, with_marker(bash.modes()))
                bash.term.type(b"10 0.01\r")
                wait_until(lambda: at_key_wait(bash), "the program never waited for a key")
                job = bash.foreground()
                os.kill(job, sig)
                bash.prompt()
                self.assertIn(b"Stopped", bash.term.screen)
                bash.run(b"bg")
                wait_until(lambda: process_state(job) == "T", "the job did not stop to read its key")
                self.assertEqual(bash.modes(), shell_modes, "the job changed the modes in the background")
                shown = len(bash.term.screen)
                bash.run(b"x\x7fecho o''k")
                typed = bash.term.screen[shown:]
                self.assertEqual(typed.split(b"\r\n")[1], b"ok", typed)  # the line's output
                self.assertEqual(bash.modes(), shell_modes)
                bash.term.type(b"fg\r")
                wait_until(lambda: at_key_wait(bash), "the job did not take its key wait's modes back")
                bash.term.type(b"k")
                bash.prompt()
                bash.run(b'echo "status $?"')
                self.assertIn(b"\r\nstatus %d\r\n" % ord("k"), bash.term.screen)
                self.assertEqual(bash.modes(), shell_modes)
                # The modes the job put back as it ended are those bash gives
                # its commands: line editing and echo on.
                shown = len(bash.term.screen)
                bash.run(b"stty -a | tr ' ;' '\\n\\n' | grep -x -e '-*icanon' -e '-*echo'")
                self.assertEqual(bash.term.screen[shown:].split(b"\r\n")[1:3], [b"icanon", b"echo"])


class Pastes(unittest.TestCase):
    def test_a_paste_of_several_lines_leaves_nothing_for_bash(self):
        # Whatever ends the run, the lines pasted after the ones it read are
        # not run by bash; the key wait's key is typed ahead in the paste.
        cases = [
            (b"0 0.01\r", 3, fault_report("Divide by 0")),
            (b"10 abc\r", 3, fault_report("Domain")),
            (b"10 2e4932\r", 3, fault_report("Overflow")),
            (b"10 0.01\rk\r", ord("k"), b": i=5.420931 \r\r\n"),
        ]
        for lines, status, end in cases:
            with self.subTest(paste=lines), Bash() as bash:
                bash.term.type(Bash.PROGRAM + b"\r")
                bash.term.read_until(b" n\r")
                bash.term.type(lines + b"echo LEA''KED\recho LEA''KED\r")
                bash.prompt()
                bash.run(b'echo "status $?"')
                screen = bash.term.screen.replace(b"\r", b"")
                self.assertIn(end.replace(b"\r", b""), screen)
                self.assertIn(b"\nstatus %d\n" % status, screen)
                self.assertNotIn(b"LEAKED", screen)


class Refusals(unittest.TestCase):
    def test_a_refusal_at_the_shell(self):
        # Typed at bash in a UTF-8 locale: a C1 control (CSI) and a byte that
        # is no UTF-8 reach the terminal as "?"; with standard error closed
        # the refusal's status is still 2.
        cases = [
            (b"$'--\\xc2\\x9b31mRED'", b"7-3: unknown option '--?31mRED' (see 7-3 --help)\r\nstatus 2"),
            (b"$'--\\xff\\xd0'", b"7-3: unknown option '--??' (see 7-3 --help)\r\nstatus 2"),
            (b"--pass 2>&-", b"\r\nstatus 2"),
        ]
        for arguments, shown in cases:
            with self.subTest(arguments=arguments), Bash() as bash:
                start = len(bash.term.screen)
                bash.run(Bash.PROGRAM + b" " + arguments + b'; echo "status $?"')
                screen = bash.term.screen[start:]
                self.assertIn(shown, screen)
                self.assertNotIn(b"\xc2\x9b", screen)
                self.assertNotIn(b"unknown", screen.split(b"\r\n", 1)[1] if b"2>&-" in arguments else b"")


if __name__ == "__main__":
    unittest.main()
