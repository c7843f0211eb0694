"""The command line as people type it: the options, the arguments that are
ignored and those that are refused; --help, the refusal and the version in
the locale's language and character set, with the platform's line ends; and
the dialogue's bytes, which no locale's language changes."""
import os
import re
import subprocess
import unittest

import locales
from program import PROGRAM, RUNNER, WINDOWS, command, dialogue, environment, run

LINE_END = b"\r\n" if WINDOWS else b"\n"
SYNOPSIS = ("Usage: 7-3.exe [--help | /? | --version | --passes]" if WINDOWS
            else "Usage: 7-3 [--help | --version | --passes]")
SYNOPSIS_RU = SYNOPSIS.replace("Usage:", "Использование:")
ANSWER = dialogue("5.420931")


def refusal(argument, russian=False):
    words = ("7-3: неизвестный параметр '%s' (см. 7-3 --help)" if russian
             else "7-3: unknown option '%s' (see 7-3 --help)")
    return (words % argument).encode("utf-8") + LINE_END


def run_with(arguments, stdin=b"10 0.01\n", **env):
    p = subprocess.run(command() + arguments, input=stdin, capture_output=True,
                       env=environment(**env), timeout=60)
    return p.returncode, p.stdout, p.stderr


class Arguments(unittest.TestCase):
    def test_what_each_command_line_does(self):
        # The first of --help, --version and an unknown option decides;
        # "--" ends the options, and a lone "-" is none.
        usage, version = "usage", "version"
        cases = [
            (["--help"], usage),
            (["ignored", "--version", "--help"], version),
            (["--help", "--bogus"], usage),
            (["--passes", "--help"], usage),
            (["--pass"], refusal("--pass")),
            (["-x"], refusal("-x")),
            (["-h"], refusal("-h")),
            (["--help=1"], refusal("--help=1")),
            (["--Help"], refusal("--Help")),
            (["--bogus", "--help"], refusal("--bogus")),
            (["--passes", "-v", "--version"], refusal("-v")),
            (["-\x1b[2J\x07"], refusal("-?[2J?")),
            (["x", "-", "help"], ANSWER),
            (["--", "--help", "-x"], ANSWER),
            (["/?"], usage if WINDOWS else ANSWER),
            (["--", "/?"], ANSWER),
            # On Windows "/" marks an option as "-" does: its help switches
            # in any case, any other refused; a lone "/" is none.
            (["/h"], usage if WINDOWS else ANSWER),
            (["/HELP"], usage if WINDOWS else ANSWER),
            (["/Help", "--bogus"], usage if WINDOWS else refusal("--bogus")),
            (["/x"], refusal("/x") if WINDOWS else ANSWER),
            (["/help=1", "--help"], refusal("/help=1") if WINDOWS else usage),
            (["/", "x/y"], ANSWER),
        ]
        for arguments, outcome in cases:
            with self.subTest(arguments):
                status, out, err = run_with(arguments)
                if outcome == usage:
                    self.assertEqual((status, err), (0, b""))
                    self.assertTrue(out.startswith(SYNOPSIS.encode() + LINE_END), out)
                elif outcome == version:
                    self.assertEqual((status, out, err), (0, b"7-3 " + version_number() + LINE_END, b""))
                elif outcome == ANSWER:
                    self.assertEqual((status, out, err), (0, ANSWER, b""))
                else:
                    # Refused before the dialogue: nothing on standard output.
                    self.assertEqual((status, out, err), (2, b"", outcome))

    def test_the_line_ends_are_the_platforms(self):
        # The usage text, the version line, the refusal and the table of
        # passes (a note among its lines); not the dialogue, whose lines end
        # in CR LF everywhere.
        for arguments in (["--help"], ["--version"], ["--bogus"], ["--passes"]):
            with self.subTest(arguments):
                _, out, err = run_with(arguments, stdin=b"1 0.03\n")
                text = err if arguments == ["--passes"] else out + err
                self.assertIn(b"#" if arguments == ["--passes"] else b"", text)
                self.assertTrue(text.endswith(LINE_END))
                self.assertEqual(text.count(b"\n"), text.count(LINE_END))
                if not WINDOWS:
                    self.assertNotIn(b"\r", text)

    def test_the_usage_text_tells_the_platforms_ways(self):
        _, out, _ = run_with(["--help"])
        text = " ".join(out.decode("ascii").split())
        told = (["echo 10 0.01 | 7-3.exe", '"10 0.01" | .\\7-3.exe', "%ERRORLEVEL%", "$LASTEXITCODE",
                 "README.txt"] if WINDOWS else ["printf '10 0.01\\n' | 7-3", "7-3(1)"])
        for words in told + ["2 for an option that the program does not know, before any dialogue"]:
            self.assertIn(words, text)

    def test_a_refused_argument_is_shown_safely_in_every_locale(self):
        # Whatever the console's set, only its printable characters go out:
        # a C0 or C1 control (CSI, U+009B, which 8-bit terminals obey; DEL)
        # and each byte that is no character of the locale's set become "?".
        # In the C locale every byte past ASCII is one; Windows reads the
        # wide command line, which wine makes from the locale's characters.
        cases = [
            ("C.UTF-8", "--\u009b31mRED", "--?31mRED"),
            ("C.UTF-8", "--\u0085\u009f\u007f", "--???"),
            ("C.UTF-8", "--\x1b]0;x\x07", "--?]0;x?"),
            ("C.UTF-8", "--жук", "--жук"),
        ]
        if not WINDOWS:
            cases += [
                ("C.UTF-8", b"--\xff\xfe", "--??"),
                ("C.UTF-8", b"--\xd0", "--?"),
                ("C.UTF-8", b"--\xd0\xb6\xd0", "--ж?"),
                ("C.UTF-8", b"--\xed\xa0\x80", "--???"),
                ("C", b"--\x9b31m", "--?31m"),
                ("C", "--жук".encode(), "--" + "?" * 6),
                ("C", b"--\xc2\x9b", "--??"),
            ]
        for locale, argument, named in cases:
            with self.subTest(locale=locale, argument=argument):
                status, out, err = run_with([argument], LC_ALL=locale)
                codec = "utf-8" if locale == "C.UTF-8" and not WINDOWS else "cp866"
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err.decode(codec).encode(), refusal(named))

    def test_a_refusal_is_status_2_when_standard_error_cannot_be_written(self):
        # Its line is lost with standard error; the status still says which
        # end it was.  Wine gives a closed standard error no handle.
        closed = lambda: os.close(2)  # noqa: E731
        ends = [("closed", closed, None)]
        if not WINDOWS:
            ends.append(("full", None, "/dev/full"))
        for name, setup, path in ends:
            with self.subTest(name):
                err = open(path, "wb") if path else subprocess.DEVNULL
                try:
                    p = subprocess.run(command() + ["--pass"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=err, preexec_fn=setup, env=environment(), timeout=60)
                finally:
                    if path:
                        err.close()
                self.assertEqual((p.returncode, p.stdout), (2, b""))

    def test_help_to_a_full_device_is_a_failure(self):
        if WINDOWS:
            self.skipTest("Linux only: /dev/full")
        with open("/dev/full", "wb") as full:
            p = subprocess.run(command() + ["--help"], stdout=full, stderr=subprocess.PIPE,
                               env=environment(), timeout=60)
        self.assertEqual((p.returncode, p.stderr), (3, b"7-3: cannot write standard output: No space left on device\r\n"))


def version_number():
    return os.environ["SEVEN_THREE_VERSION"].encode()


# The locales' variables, the language they choose and the character set
# the texts go out in (LC_CTYPE's, or code page 866 where it has no Cyrillic).
LANGUAGES = [
    (dict(LANG="ru_RU.UTF-8"), "ru", "utf-8"),
    (dict(LC_ALL="ru_RU.KOI8-R"), "ru", "koi8-r"),
    (dict(LANG="ru_RU.CP1251"), "ru", "cp1251"),
    (dict(LANG="en_US.UTF-8"), "en", "utf-8"),
    (dict(LC_ALL="C", LC_MESSAGES="ru_RU.UTF-8"), "en", "cp866"),
    (dict(LC_MESSAGES="ru_RU.UTF-8"), "ru", "cp866"),
    (dict(LANG="ru_RU.UTF-8", LC_MESSAGES="en_US.UTF-8"), "en", "utf-8"),
    (dict(LANG="en_US.UTF-8", LC_CTYPE="ru_RU.KOI8-R", LC_MESSAGES="ru_RU.UTF-8"), "ru", "koi8-r"),
    (dict(LC_ALL="", LANG="ru_RU.KOI8-R"), "ru", "koi8-r"),
    (dict(), "en", "cp866"),
]


@unittest.skipIf(WINDOWS, "the Windows build writes code page 866 in every locale")
@unittest.skipIf(RUNNER, "a cross target's program would read the build machine's compiled locales, in "
                 "its byte order, and its gconv modules, built for its processor")
@unittest.skipUnless(locales.available(), locales.MISSING)
class Languages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.locpath = locales.directory()

    def run_in(self, variables, arguments, stdin=b""):
        env = dict(LC_ALL=None, LOCPATH=self.locpath)
        env.update(variables)
        return run_with(arguments, stdin=stdin, **env)

    def test_help_and_the_refusal_in_the_locales_language_and_set(self):
        english = run_with(["--help"])[1].decode("ascii")
        russian = self.run_in(dict(LANG="ru_RU.UTF-8"), ["--help"])[1].decode("utf-8")
        self.assertTrue(russian.startswith(SYNOPSIS_RU + "\n"), russian)
        self.assertIn("2 для параметра, которого программа не знает", " ".join(russian.split()))
        # Every Russian letter has its code in each of the sets.
        for codec in ("cp866", "koi8-r", "cp1251"):
            russian.encode(codec)
        for variables, language, codec in LANGUAGES:
            with self.subTest(variables):
                status, out, err = self.run_in(variables, ["--help"])
                self.assertEqual((status, err), (0, b""))
                self.assertEqual(out.decode(codec), russian if language == "ru" else english)
                status, out, err = self.run_in(variables, ["--bogus"])
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err.decode(codec), refusal("--bogus", language == "ru").decode("utf-8"))

    def test_the_notes_of_the_passes_in_the_locales_language_and_set(self):
        # Runs whose tables have every note: a count of 0, a count below 1
        # and one pass, a count that wraps, the rounding's error leading
        # and the count's limit, no pass, no precision read, a stop by the
        # precision and the answer's error past a precision, and past 0.
        runs = [b"0 0.01\n", b"-20000 -1\n", b"-32768 -1\n", b"1 1e-9\n", b"1 0.03\n", b"0 1e11\n", b"x\n",
                b"100 1e-9\n", b"100 0\n"]

        def tables(variables, codec):
            return [self.run_in(variables, ["--passes"], stdin=data)[2].decode(codec).split("\n")
                    for data in runs]

        english = tables(dict(LANG="en_US.UTF-8"), "utf-8")
        russian = tables(dict(LANG="ru_RU.UTF-8"), "utf-8")
        notes = [line for table in russian for line in table if line.startswith("# ") and "true value" not in line]
        self.assertEqual(len({re.sub(r"-?[0-9][0-9.e+-]*", "", note) for note in notes}), 14, notes)
        for note in notes:
            self.assertRegex(note, "^# [а-яА-Я]")
            self.assertLessEqual(len(note), 80)
        for english_table, russian_table in zip(english, russian):
            # The header, the column names and the passes are the same in
            # both languages; only the notes differ.
            self.assertEqual([line for line in english_table if not line.startswith("# ") or "true value" in line],
                             [line for line in russian_table if not line.startswith("# ") or "true value" in line])
            self.assertEqual(len(english_table), len(russian_table))
        for variables, language, codec in LANGUAGES:
            with self.subTest(variables):
                self.assertEqual(tables(variables, codec), russian if language == "ru" else english)

    def test_the_dialogue_is_the_same_in_every_language(self):
        for variables, _, codec in LANGUAGES:
            with self.subTest(variables):
                status, out, err = self.run_in(variables, [], stdin=b"10 0.01\n")
                self.assertEqual((status, err), (0, b""))
                self.assertEqual(out, ANSWER.decode("cp866").encode(codec))


def windows_path(path):
    """A path as wine's Windows programs name it (drive Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


@unittest.skipUnless(WINDOWS, "Windows only")
class WindowsLanguage(unittest.TestCase):
    def test_help_in_russian_in_code_page_866(self):
        status, out, err = run_with(["/?"], LC_ALL="ru_RU.UTF-8")
        self.assertEqual((status, err), (0, b""))
        text = out.decode("cp866")
        self.assertTrue(text.startswith(SYNOPSIS_RU + "\r\n"), text)
        self.assertIn("README.ru.txt", text)

    def test_the_display_language_alone_decides(self):
        # Wine shows its texts in the language of the Unix LC_ALL; the
        # variables that cmd then sets for the program change nothing.
        cases = [
            ("ru_RU.UTF-8", "set LANG=en_US&& set LC_ALL=C&&", SYNOPSIS_RU),
            ("ru_RU.UTF-8", "", SYNOPSIS_RU),
            ("C", "set LC_ALL=ru_RU.UTF-8&& set LANG=ru_RU&&", SYNOPSIS),
            ("C", "", SYNOPSIS),
        ]
        for display, settings, synopsis in cases:
            with self.subTest(display=display, settings=settings):
                # No quotes: wine would escape them for cmd (the path has no blank).
                line = "%s %s /h" % (settings, windows_path(PROGRAM))
                p = subprocess.run(RUNNER + ["cmd", "/c", line], stdin=subprocess.DEVNULL, capture_output=True,
                                   env=environment(LC_ALL=display), timeout=60)
                self.assertEqual((p.returncode, p.stderr), (0, b""))
                self.assertTrue(p.stdout.decode("cp866").startswith(synopsis + "\r\n"), p.stdout)
        # The argument named in the console's set, whatever the ANSI code
        # page it came in.
        # Wine takes the arguments' characters from the Unix locale, which
        # must exist.
        if not locales.available():
            self.skipTest(locales.MISSING)
        for argument in ("--pass", "-жЁ"):
            status, out, err = run_with([argument], LC_ALL="ru_RU.UTF-8", LOCPATH=locales.directory())
            self.assertEqual((status, out, err.decode("cp866").encode()), (2, b"", refusal(argument, True)))


if __name__ == "__main__":
    unittest.main()
