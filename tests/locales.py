"""The locales that the tests run the program in, compiled by localedef into
a directory of their own (handed to the program as LOCPATH), so that no test
depends on which locales the machine has generated."""
import atexit
import os
import shutil
import subprocess
import tempfile

import needs

# Each locale's name and the Python codec of its character set.
LOCALES = {
    "ru_RU.UTF-8": "utf-8",
    "ru_RU.KOI8-R": "koi8-r",
    "ru_RU.CP1251": "cp1251",
    "en_US.UTF-8": "utf-8",
}
SOURCES = "/usr/share/i18n"
MISSING = needs.MISSING + "localedef and the locales' sources (locales)"

_directory = None


def available():
    return shutil.which("localedef") is not None and os.path.isdir(os.path.join(SOURCES, "locales"))


def directory():
    """The directory of the compiled locales, made once for the process."""
    global _directory
    if _directory is None:
        _directory = tempfile.mkdtemp(prefix="7-3-locales-")
        atexit.register(shutil.rmtree, _directory, True)
        runs = []
        for name in LOCALES:
            language, charset = name.split(".")
            runs.append(subprocess.Popen(["localedef", "-i", language, "-f", charset,
                                          os.path.join(_directory, name)],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
        for run in runs:
            _, errors = run.communicate(timeout=120)
            # localedef warns, and exits 1, over its sources' own slips even
            # when the locale is written.
            if run.returncode not in (0, 1):
                raise RuntimeError("localedef failed: %s" % errors.decode())
    return _directory
