"""What a case needs of the machine that runs it, beyond the build: a tool
(gdb, man, lintian, ...) or the locales' sources.  A case that cannot run
for want of one is skipped with a reason that begins with MISSING, and
suite.py then reports its whole suite to ctest as skipped, so that ctest's
summary shows that something did not run.  A case that does not apply to
the build at hand (the Windows build, a cross target) is skipped with any
other reason and leaves its suite passed."""
import shutil
import unittest

MISSING = "cannot run here, for want of "


def missing(wanted):
    """Why a case cannot run here: the commands of wanted, {command: its
    Debian package}, that are not installed; empty when all are."""
    lacking = [f"{command} ({package})" for command, package in wanted.items() if not shutil.which(command)]
    return MISSING + ", ".join(lacking) if lacking else ""


def unless_installed(wanted):
    """Skips a case or a class unless every command of wanted is installed."""
    reason = missing(wanted)
    return unittest.skipIf(reason, reason)


def lacking(result):
    """The reasons of the cases of result that were skipped for want of
    something."""
    return [reason for _, reason in result.skipped if reason.startswith(MISSING)]
