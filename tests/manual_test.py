"""The manual page renders without warnings in the C locale and in a UTF-8
one: Russian where the device has Cyrillic letters, a transliteration on an
ASCII device."""
import os
import re
import shutil
import subprocess
import unittest

# The page the build writes, with the version in its header; the source
# when run by hand.
PAGE = os.environ.get("SEVEN_THREE_MANUAL") or os.path.join(os.path.dirname(__file__), "..", "doc", "7-3.1")

RUSSIAN = ("Введите начальное число разбиений n", "Введите точность", "Ответ: i=5.420931")
TRANSLITERATED = ("Vvedite nachal'noe chislo razbienij n", "Vvedite tochnost'", "Otvet: i=5.420931")
MEANINGS = ("Enter the initial number of subdivisions n", "Enter the precision", '"Answer"')


def environment(locale):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("LC_", "MAN")) and key not in ("LANG", "LANGUAGE")}
    env.update(LC_ALL=locale, MANWIDTH="80")
    return env


def man(locale):
    """The page as man shows it in the locale, and man's warnings."""
    run = subprocess.run(["man", "--warnings", os.path.abspath(PAGE)], capture_output=True,
                         env=environment(locale), timeout=60, check=False)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8", "replace")


def groff(device):
    """The page as groff formats it for the device with every warning on."""
    with open(PAGE, "rb") as page:
        source = subprocess.run(["preconv", "-e", "utf-8"], stdin=page, capture_output=True,
                                timeout=60, check=True).stdout
    run = subprocess.run(["groff", "-man", "-T" + device, "-ww", "-rLL=78n"], input=source,
                         capture_output=True, env=environment("C"), timeout=60, check=False)
    encoding = "latin-1" if device == "latin1" else "utf-8"
    return run.returncode, run.stdout.decode(encoding), run.stderr.decode("utf-8", "replace")


def words(text):
    """The text with its formatting and line breaks gone: overstrikes,
    hyphenation at line ends, runs of blanks."""
    text = re.sub(".\b", "", text)
    text = re.sub("[-\u2010]\n *", "", text)
    return " ".join(text.split())


class Rendering(unittest.TestCase):
    def check(self, rendering, ascii):
        """The rendering (status, text, warnings) has no warnings and shows
        the dialogue in the device's form: transliterated if ascii, else in
        Russian, never both."""
        status, text, warnings = rendering
        self.assertEqual(status, 0)
        self.assertEqual(warnings, "")
        # Every line within 80 columns, the table of passes among them.
        for line in re.sub(".\b", "", text).splitlines():
            self.assertLessEqual(len(line), 80, line)
        self.assertIn("     n            sum     difference           error    method  rounding", text)
        text = words(text)
        for line in (TRANSLITERATED if ascii else RUSSIAN) + MEANINGS + ("7-3 [--help | --version | --passes]",):
            self.assertTrue(line in text, f"{line!r} is not shown")
        if not ascii:
            for line in TRANSLITERATED:
                self.assertFalse(line in text, f"{line!r} is shown")


@unittest.skipUnless(shutil.which("man"), "man is not installed")
class Man(Rendering):
    def test_c_locale(self):
        self.check(man("C"), ascii=True)

    def test_utf8_locale(self):
        self.check(man("C.UTF-8"), ascii=False)


@unittest.skipUnless(shutil.which("groff") and shutil.which("preconv"), "groff is not installed")
class Groff(Rendering):
    def test_ascii(self):
        self.check(groff("ascii"), ascii=True)

    def test_utf8(self):
        self.check(groff("utf8"), ascii=False)

    def test_latin1(self):
        # A device without Cyrillic letters gets the transliteration too.
        self.check(groff("latin1"), ascii=True)


# Rules of the terminal that the manual states, each tested on a terminal
# (terminal_test, shell_test, jobs_test): their words stay in the page.
TERMINAL_RULES = (
    "A line that is only its end gives Enter, 13; an end of input typed there",
    "A Backspace typed ahead is taken by the terminal's line editing itself, as an erase, and cannot be recovered",
    "every end of the run (the key wait, a fault report, a failure report) discards all input typed or pasted",
    "A program that is not in the terminal's foreground never changes the terminal's settings",
    "It is cleared on standard output when that is a terminal, and otherwise on the controlling terminal",
)


@unittest.skipUnless(shutil.which("groff") and shutil.which("preconv"), "groff is not installed")
class TerminalRules(unittest.TestCase):
    def test_the_rules_are_stated(self):
        status, text, _ = groff("utf8")
        self.assertEqual(status, 0)
        text = words(text).replace("\u2019", "'")
        for rule in TERMINAL_RULES:
            self.assertIn(rule, text)


if __name__ == "__main__":
    unittest.main()
