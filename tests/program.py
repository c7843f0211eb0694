"""Running the program as its users do: with standard input from a pipe or a
file, or on a pseudo-terminal that is its controlling terminal."""
import ctypes
import fcntl
import os
import resource
import select
import shlex
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

PROGRAM = os.environ.get("SEVEN_THREE", os.path.join(os.path.dirname(__file__), "..", "build", "7-3"))
SOFT_PROGRAM = os.environ.get("SEVEN_THREE_SOFT")
# A cross-built program runs under an emulator, such as qemu-aarch64.
RUNNER = shlex.split(os.environ.get("SEVEN_THREE_RUNNER", ""))
# The sanitizers the program was built with, if any (address,undefined).
SANITIZED = bool(os.environ.get("SEVEN_THREE_SANITIZE"))
FIXTURES = os.environ.get("FIXTURES_DIR", os.path.join(os.path.dirname(__file__), "fixtures"))
# The Windows build, run under wine: its console is no pseudo-terminal, and
# it has no Linux descriptors, signals or locales.
WINDOWS = PROGRAM.endswith(".exe")
NOT_ON_WINDOWS = "Linux only: the Windows build has no pseudo-terminal, signals, locales or Linux devices"


def skip_all_on_windows(loader, tests, _pattern):
    """load_tests for a module whose every test needs a pseudo-terminal: on
    Windows one skipped test stands in for them."""
    if not WINDOWS:
        return tests

    class OnWindows(unittest.TestCase):
        @unittest.skip(NOT_ON_WINDOWS)
        def test_needs_a_pseudo_terminal(self):
            pass

    return loader.loadTestsFromTestCase(OnWindows)

PROMPT_COUNT = "\n Введите начальное число разбиений n\n"
PROMPT_PRECISION = "\n Введите точность \n"
CLEAR = b"\x1b[H\x1b[2J"


def cp866(text):
    """The text as the program writes it in the C locale: code page 866, each
    line feed as CR LF."""
    return text.replace("\n", "\r\n").encode("cp866")


def dialogue(answer):
    """Standard output of a whole run that writes answer."""
    return cp866(PROMPT_COUNT + PROMPT_PRECISION + "\n Ответ: i=%s \n" % answer)


def fault_report(text):
    return ("Floating point error: %s.\r\nAbnormal program termination\r\n" % text).encode()


def environment(**extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C", "TERM": "xterm"}
    # wine's own settings: its prefix, its messages, its home.
    env.update({k: v for k, v in os.environ.items() if k.startswith("WINE") or (WINDOWS and k == "HOME")})
    env.update(extra)
    return {k: v for k, v in env.items() if v is not None}


def command(program=None):
    return RUNNER + [program or PROGRAM]


def run(stdin_bytes, via="pipe", env=None, timeout=60, program=None):
    """One whole run without a terminal; returns (status, stdout, stderr)."""
    env = env or environment()
    if via == "file":
        with tempfile.TemporaryFile() as f:
            f.write(stdin_bytes)
            f.seek(0)
            p = subprocess.run(command(program), stdin=f, capture_output=True, env=env,
                               timeout=timeout, start_new_session=True)
    else:
        p = subprocess.run(command(program), input=stdin_bytes, capture_output=True, env=env,
                           timeout=timeout, start_new_session=True)
    return p.returncode, p.stdout, p.stderr


# personality(2)'s flag that turns off the randomisation of the address space.
ADDR_NO_RANDOMIZE = 0x0040000


def apply_limits(limits):
    """Sets the resource limits given as (RLIMIT_..., value), in a child
    before it executes.  A limited stack also gets a fixed place: with the
    address space randomised, the start of the stack moves by up to a few
    KB from run to run, and so would the room left under the limit."""
    for which, value in limits:
        if which == resource.RLIMIT_STACK:
            ctypes.CDLL(None).personality(ADDR_NO_RANDOMIZE)
        resource.setrlimit(which, (value, resource.getrlimit(which)[1]))


class Terminal:
    """The program on a new pseudo-terminal, as its controlling terminal
    (or, with controlling false, only as its standard descriptors), with the
    resource limits given as (RLIMIT_..., value).

    The test keeps the terminal's own side open so that it can read the
    terminal's settings and its input queue before and after the run."""

    def __init__(self, env=None, stdout_path=None, setup=None, argv=None, pass_fds=(), stdout_fd=None,
                 stderr_path=None, limits=(), controlling=True):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        if setup:
            setup(self.slave)
        self.settings_before = termios.tcgetattr(self.slave)
        slave = self.slave
        out = open(stdout_path, "wb") if stdout_path else None
        err = open(stderr_path, "wb") if stderr_path else None

        def become_session_leader():
            os.setsid()
            if controlling:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            apply_limits(limits)

        self.proc = subprocess.Popen(
            argv or command(), stdin=slave, stdout=out or stdout_fd or slave, stderr=err or slave,
            env=env or environment(), preexec_fn=become_session_leader, close_fds=True,
            pass_fds=pass_fds)
        for f in (out, err):
            if f:
                f.close()
        self.screen = b""

    def read_until(self, wanted, deadline=10.0):
        """Reads the screen until wanted has appeared; returns all read."""
        end = time.monotonic() + deadline
        while wanted not in self.screen:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("%r not seen; screen so far: %r" % (wanted, self.screen))
            self._read_some(left)
        return self.screen

    def read_quiet(self, quiet=0.3):
        """Reads until the screen has been still for `quiet` seconds."""
        while self._read_some(quiet):
            pass
        return self.screen

    def _read_some(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError:
            return False
        self.screen += data
        return bool(data)

    def type(self, data):
        os.write(self.master, data)

    def wait(self, timeout=10):
        status = self.proc.wait(timeout=timeout)
        self.read_quiet(0.05)
        return status

    def settings(self):
        return termios.tcgetattr(self.slave)

    def pending_input(self):
        """Bytes still in the terminal's input queue."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def wait_for_raw(term, deadline=10.0, what="the program never waited for a key"):
    """Waits until the terminal has left canonical mode."""
    end = time.monotonic() + deadline
    while termios.tcgetattr(term.slave)[3] & termios.ICANON:
        if time.monotonic() > end:
            raise AssertionError("%s: %r" % (what, term.screen))
        time.sleep(0.005)


def wait_for_key_wait(term, deadline=10.0):
    """Waits until the program has put the terminal into its key-wait mode."""
    wait_for_raw(term, deadline)


def answered(term):
    """Types a count and a precision and waits for the answer and the wait."""
    term.read_until(b" n\r")
    term.type(b"10 0.01\r")
    term.read_until(b": i=5.420931 ")
    # The answer's line end may come in a later read of the screen; all of
    # it is read before the key, so that nothing after it counts as echo.
    end = time.monotonic() + 10.0
    while not term.screen.endswith(b"\n"):
        if time.monotonic() > end:
            raise AssertionError("the answer line never ended: %r" % term.screen)
        term.read_quiet(0.05)
    wait_for_key_wait(term)


def reference_runs():
    """Rows of runs.tsv: (stdin bytes, pass counts, answer or None, fault
    text or None); the pass counts are a list, empty for a run without
    passes."""
    rows = []
    with open(os.path.join(FIXTURES, "runs.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            stdin_text, passes, outcome = line.rstrip("\n").split("\t")
            data = stdin_text.encode().decode("unicode_escape").encode("latin-1")
            counts = [] if passes == "-" else [int(n) for n in passes.split(",")]
            # A fixture's own sense: the counts double from the count read.
            if counts and counts != [int(data.split()[0]) * 2 ** k for k in range(len(counts))]:
                raise AssertionError("runs.tsv: the counts %s of %r do not double from its count" % (passes, data))
            if outcome.startswith("fault: "):
                rows.append((data, counts, None, outcome[len("fault: "):]))
            else:
                rows.append((data, counts, outcome, None))
    if not rows:
        raise AssertionError("runs.tsv holds no runs")
    return rows


# A job-control shell in miniature, the session's leader: it runs the
# program in a process group of its own as the terminal's foreground and
# reports on a pipe the program's pid, each stop and the exit status.  (The
# kernel discards the stop signals sent to a group that has no such parent.)
JOB_SHELL = r"""
import os, signal, sys
report, program = int(sys.argv[1]), sys.argv[2:]
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvp(program[0], program)
os.write(report, b"pid %d\n" % pid)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.write(report, b"stopped\n")
    else:
        os.write(report, b"exit %d\n" % os.waitstatus_to_exitcode(status))
        break
"""


def process_state(pid):
    """The state letter of /proc/PID/stat: R, S, T (stopped), ..."""
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(") ", 1)[1][0]


# The numbers of the read system call on the machine that runs the tests:
# its own (an emulator's read of the program's standard input is one of the
# machine's own), and its 32-bit programs' (i686's on x86-64, run natively).
READ_CALLS = {"x86_64": {"0", "3"}, "aarch64": {"63", "3"}, "i686": {"3"}, "i386": {"3"}}.get(os.uname().machine, set())


def reading_standard_input(pid):
    """Whether the process is blocked in a read of its descriptor 0, as
    /proc/PID/syscall shows it: the call's number, then its arguments."""
    with open("/proc/%d/syscall" % pid) as f:
        fields = f.read().split()
    return len(fields) > 1 and fields[0] in READ_CALLS and int(fields[1], 16) == 0


def wait_reading_standard_input(term, deadline=10.0):
    """Waits until the program is blocked reading its standard input: what
    happens to the terminal from then on meets the read under way."""
    wait_until(lambda: reading_standard_input(term.proc.pid),
               "the program never read its standard input: %r" % term.screen, deadline)


def wait_until(condition, what, deadline=10.0):
    """Waits until condition() holds, looking every 5 ms."""
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(what)
        time.sleep(0.005)


class Bash:
    """An interactive bash on a new pseudo-terminal, with job control, as a
    person has it; its prompt counts the command lines it has read,
    "<1>$ " first.  PROGRAM is the command line that runs the program."""

    def __init__(self, env=None):
        self.directory = tempfile.TemporaryDirectory()
        inputrc = os.path.join(self.directory.name, "inputrc")
        with open(inputrc, "w") as f:
            f.write("set enable-bracketed-paste off\n")
        env = dict(env or environment(LC_ALL="C.UTF-8"), PS1="<$N>$ ", PROMPT_COMMAND="N=$((N+1))",
                   N="0", INPUTRC=inputrc, HISTFILE="/dev/null")
        self.term = Terminal(env, argv=["bash", "--norc", "--noprofile", "-i"])
        self.prompts = 0
        self.prompt()

    PROGRAM = " ".join(shlex.quote(word) for word in command()).encode()

    def prompt(self):
        """Waits for the next prompt: bash reads its next command line."""
        self.prompts += 1
        self.term.read_until(b"<%d>$ " % self.prompts)

    def run(self, line):
        """Types a command line and waits for the prompt after it."""
        self.term.type(line + b"\r")
        self.prompt()

    def modes(self):
        return self.term.settings()

    def foreground(self):
        """The terminal's foreground process group."""
        return os.tcgetpgrp(self.term.master)

    def close(self):
        self.term.close()
        self.directory.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
