"""The manual page renders without warnings in the C locale and in a UTF-8
one: Russian where the device has Cyrillic letters, a transliteration on an
ASCII device.  The Russian page renders without warnings in UTF-8 locales,
man shows it to a Russian locale, and it keeps in step with the English one:
the same sections, options and numbers; so does the Windows README's Russian
twin with the English README."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import locales
import needs

# The page the build writes, with the version in its header; the source
# when run by hand.
PAGE = os.environ.get("SEVEN_THREE_MANUAL") or os.path.join(os.path.dirname(__file__), "..", "doc", "7-3.1")
RUSSIAN_PAGE = (os.environ.get("SEVEN_THREE_MANUAL_RU")
                or os.path.join(os.path.dirname(__file__), "..", "doc", "7-3.ru.1"))

RUSSIAN = ("Введите начальное число разбиений n", "Введите точность", "Ответ: i=5.420931")
TRANSLITERATED = ("Vvedite nachal'noe chislo razbienij n", "Vvedite tochnost'", "Otvet: i=5.420931")
MEANINGS = ("Enter the initial number of subdivisions n", "Enter the precision", '"Answer"')


def environment(locale):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("LC_", "MAN")) and key not in ("LANG", "LANGUAGE")}
    env.update(LC_ALL=locale, MANWIDTH="80")
    return env


def man(locale, page=PAGE, **extra):
    """The page as man shows it in the locale, and man's warnings."""
    env = environment(locale)
    env.update(extra)
    run = subprocess.run(["man", "--warnings", os.path.abspath(page)], capture_output=True,
                         env=env, timeout=60, check=False)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8", "replace")


def groff(device, page=PAGE):
    """The page as groff formats it for the device with every warning on."""
    with open(page, "rb") as page:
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
        self.assertIn("     n          sum  difference    method  rounding order predicted extrapolated", text)
        text = words(text)
        for line in (TRANSLITERATED if ascii else RUSSIAN) + MEANINGS + ("7-3 [--help | --version | --passes]",):
            self.assertTrue(line in text, f"{line!r} is not shown")
        if not ascii:
            for line in TRANSLITERATED:
                self.assertFalse(line in text, f"{line!r} is shown")


@needs.unless_installed({"man": "man-db"})
class Man(Rendering):
    def test_c_locale(self):
        self.check(man("C"), ascii=True)

    def test_utf8_locale(self):
        self.check(man("C.UTF-8"), ascii=False)


@needs.unless_installed({"groff": "groff-base", "preconv": "groff-base"})
class Groff(Rendering):
    def test_ascii(self):
        self.check(groff("ascii"), ascii=True)

    def test_utf8(self):
        self.check(groff("utf8"), ascii=False)

    def test_latin1(self):
        # A device without Cyrillic letters gets the transliteration too.
        self.check(groff("latin1"), ascii=True)


RUSSIAN_SHOWN = RUSSIAN + ("7-3 [--help | --version | --passes]", "ИМЯ", "КОД ВОЗВРАТА",
                           "7-3: неизвестный параметр 'параметр' (см. 7-3 --help)")


class RussianRendering(unittest.TestCase):
    def check(self, rendering):
        status, text, warnings = rendering
        self.assertEqual((status, warnings), (0, ""))
        text = words(text)
        for line in RUSSIAN_SHOWN:
            self.assertIn(line, text)


@needs.unless_installed({"man": "man-db"})
class RussianMan(RussianRendering):
    def test_utf8_locales(self):
        self.check(man("C.UTF-8", RUSSIAN_PAGE))
        if not locales.available():
            self.skipTest(locales.MISSING)
        self.check(man("ru_RU.UTF-8", RUSSIAN_PAGE, LOCPATH=locales.directory()))

    def test_man_shows_it_to_a_russian_locale(self):
        # The two pages where they are installed, share/man/man1 and
        # share/man/ru/man1.
        with tempfile.TemporaryDirectory() as tree:
            for folder, page in (("man1", PAGE), ("ru/man1", RUSSIAN_PAGE)):
                os.makedirs(os.path.join(tree, folder))
                shutil.copy(page, os.path.join(tree, folder, "7-3.1"))
            choices = [(["-L", "ru"], {}, "ru/man1"), (["-L", "en"], {}, "man1"), ([], {"LANG": "en_US.UTF-8"}, "man1")]
            if locales.available():
                choices.append(([], {"LANG": "ru_RU.UTF-8", "LOCPATH": locales.directory()}, "ru/man1"))
            for arguments, variables, folder in choices:
                with self.subTest(arguments=arguments, variables=variables):
                    env = {key: value for key, value in environment("C").items() if key != "LC_ALL"}
                    env.update(variables, MANPATH=tree)
                    run = subprocess.run(["man", "-w"] + arguments + ["7-3"], capture_output=True, env=env,
                                         timeout=60, check=True)
                    self.assertEqual(run.stdout.decode().strip(), os.path.join(tree, folder, "7-3.1"))
            if not locales.available():
                self.skipTest(locales.MISSING)


@needs.unless_installed({"groff": "groff-base", "preconv": "groff-base"})
class RussianGroff(RussianRendering):
    def test_utf8(self):
        self.check(groff("utf8", RUSSIAN_PAGE))


# The Russian page's sections, in the English page's order.
SECTIONS = {
    "NAME": "ИМЯ", "SYNOPSIS": "ОБЗОР", "DESCRIPTION": "ОПИСАНИЕ", "OPTIONS": "ПАРАМЕТРЫ",
    "DIALOGUE": "ДИАЛОГ", "PASSES": "ПРОХОДЫ", "THE KEY": "КЛАВИША", "EXIT STATUS": "КОД ВОЗВРАТА",
    "DIAGNOSTICS": "ДИАГНОСТИКА", "NOTES": "ЗАМЕЧАНИЯ", "ENVIRONMENT": "ОКРУЖЕНИЕ",
    "SEE ALSO": "СМОТРИТЕ ТАКЖЕ",
}


def sections(path):
    """The page's sections in order: (name, source), the source without the
    English page's transliterated dialogue (the branch for an ASCII device)
    and without the comments."""
    with open(path, encoding="utf-8") as page:
        source = page.read()
    source = re.sub(r"^\.el \\\{\\\n.*?^\.\\\}\n", "", source, flags=re.M | re.S)
    source = re.sub(r"^\.\\\".*\n", "", source, flags=re.M)
    parts = re.split(r'^\.SH "?([^"\n]*)"?\n', source, flags=re.M)
    return list(zip(parts[1::2], parts[2::2]))


def numbers(source):
    """The numbers a section names, in order: counts, codes, statuses,
    values."""
    return re.findall(r"(?<![\w.])\d+(?:\.\d+)?", source)


class InStep(unittest.TestCase):
    """The Russian page says what the English one says: the same sections in
    the same order, the same options in each, the same numbers in each (the
    key codes, the exit statuses, the limits and the values), the same list
    entries and the same minus signs."""

    def test_the_pages_keep_in_step(self):
        english, russian = sections(PAGE), sections(RUSSIAN_PAGE)
        self.assertEqual([SECTIONS.get(name, name) for name, _ in english], [name for name, _ in russian])
        for (name, source), (_, translation) in zip(english, russian):
            with self.subTest(name):
                self.assertEqual(sorted(set(re.findall(r"\\-\\-[a-z]+", source))),
                                 sorted(set(re.findall(r"\\-\\-[a-z]+", translation))))
                self.assertEqual(sorted(numbers(source)), sorted(numbers(translation)))
                self.assertEqual(source.count(".TP"), translation.count(".TP"))
                # Minus signs, the dashes of options and of standard input:
                # the translation's own dashes are \(em.
                self.assertEqual(source.count("\\-"), translation.count("\\-"))


DOC = os.path.join(os.path.dirname(__file__), "..", "doc")


class ReadmeInStep(unittest.TestCase):
    """The Windows README in Russian says what the English one says: the
    same numbers (codes, statuses, limits) and the same commands and files."""

    COMMANDS = r"\S*7-3\.exe\S*|%ERRORLEVEL%|\$LASTEXITCODE|chcp \d+|README(?:\.ru)?\.txt|7-3\.txt|[A-Z]+\.txt"

    def test_the_readmes_keep_in_step(self):
        with open(os.path.join(DOC, "README-windows.txt"), encoding="ascii") as readme:
            english = readme.read()
        with open(os.path.join(DOC, "README-windows.ru.txt"), "rb") as readme:
            russian = readme.read()
        # The byte order mark by which Notepad knows UTF-8.
        self.assertTrue(russian.startswith(b"\xef\xbb\xbf"))
        russian = russian.decode("utf-8-sig")
        self.assertEqual(sorted(numbers(english)), sorted(numbers(russian)))
        self.assertEqual(set(re.findall(self.COMMANDS, english)), set(re.findall(self.COMMANDS, russian)))


# Rules of the terminal that the manual states, each tested on a terminal
# (terminal_test, shell_test, jobs_test, options_test): their words stay in
# the page.
TERMINAL_RULES = (
    "A line that is only its end gives Enter, 13; an end of input typed there",
    "A Backspace typed ahead is taken by the terminal's line editing itself, as an erase, and cannot be recovered",
    "every end of the run (the key wait, a fault report, a failure report) discards all input typed or pasted",
    "A program that is not in the terminal's foreground never changes the terminal's settings",
    "It is cleared on standard output when that is a terminal, and otherwise on the controlling terminal",
    "with SIGHUP ignored (as under nohup), is such a failure of standard input, never a key",
    "2 when an unknown option is refused, before any dialogue, also when its line cannot be written",
)


@needs.unless_installed({"groff": "groff-base", "preconv": "groff-base"})
class TerminalRules(unittest.TestCase):
    def test_the_rules_are_stated(self):
        status, text, _ = groff("utf8")
        self.assertEqual(status, 0)
        text = words(text).replace("\u2019", "'")
        for rule in TERMINAL_RULES:
            self.assertIn(rule, text)


if __name__ == "__main__":
    unittest.main()
