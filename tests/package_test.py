"""The version, written once in the build, agrees wherever a user meets it:
the program's --version, the manual page's header, the changelog's newest
entry, and the package that the build's package target makes (the Debian
package on Linux, the zip on Windows): its name, its metadata, and the
program, manual and changelog inside it."""
import gzip
import os
import re
import shlex
import subprocess
import tempfile
import unittest
import zipfile

VERSION = os.environ["SEVEN_THREE_VERSION"]
PROGRAM = os.environ["SEVEN_THREE"]
RUNNER = shlex.split(os.environ.get("SEVEN_THREE_RUNNER", ""))
MANUAL = os.environ["SEVEN_THREE_MANUAL"]
CPACK = os.environ["CPACK"]
CPACK_CONFIG = os.environ["SEVEN_THREE_CPACK_CONFIG"]
CHANGELOG = os.path.join(os.path.dirname(__file__), "..", "CHANGELOG.md")
WINDOWS = PROGRAM.endswith(".exe")


def version_line(program):
    """What program --version writes."""
    run = subprocess.run(RUNNER + [program, "--version"], capture_output=True, timeout=60, check=True)
    return run.stdout.decode("ascii")


def manual_header(text):
    """The .TH line of a manual page's source."""
    return text.splitlines()[0]


def make_package(folder):
    """Makes the build's package in folder, as the package target does;
    returns its path."""
    generator = "ZIP" if WINDOWS else "DEB"
    subprocess.run([CPACK, "-G", generator, "--config", CPACK_CONFIG, "-B", folder],
                   capture_output=True, timeout=300, check=True)
    made = [name for name in os.listdir(folder) if name.endswith((".zip", ".deb"))]
    if len(made) != 1:
        raise AssertionError(f"cpack made {made}")
    return os.path.join(folder, made[0])


class Version(unittest.TestCase):
    def test_version_option(self):
        self.assertEqual(version_line(PROGRAM).replace("\r\n", "\n"), f"7-3 {VERSION}\n")

    def test_manual_header(self):
        with open(MANUAL, encoding="utf-8") as page:
            self.assertRegex(manual_header(page.read()), rf'^\.TH 7-3 1 \S+ "7-3 {re.escape(VERSION)}" ')

    def test_changelog_newest_entry(self):
        with open(CHANGELOG, encoding="utf-8") as changelog:
            newest = re.search(r"^## (\S+) \(\d{4}-\d\d-\d\d\)$", changelog.read(), re.M)
        self.assertIsNotNone(newest)
        self.assertEqual(newest.group(1), VERSION)


@unittest.skipIf(WINDOWS, "the Windows build makes a zip")
class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.package = make_package(cls.folder.name)
        cls.root = os.path.join(cls.folder.name, "root")
        subprocess.run(["dpkg-deb", "--extract", cls.package, cls.root], timeout=60, check=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "--field", self.package, name], capture_output=True,
                              timeout=60, check=True).stdout.decode().strip()

    def test_name_and_metadata(self):
        architecture = self.field("Architecture")
        self.assertEqual(os.path.basename(self.package), f"7-3_{VERSION}_{architecture}.deb")
        self.assertEqual(self.field("Package"), "7-3")
        self.assertEqual(self.field("Version"), VERSION)

    def test_installed_program(self):
        self.assertEqual(version_line(os.path.join(self.root, "usr/bin/7-3")), f"7-3 {VERSION}\n")

    def test_installed_manual(self):
        for path in ("usr/share/man/man1/7-3.1.gz", "usr/share/man/ru/man1/7-3.1.gz"):
            with self.subTest(path), gzip.open(os.path.join(self.root, path), "rt", encoding="utf-8") as page:
                self.assertRegex(manual_header(page.read()), rf'^\.TH 7-3 1 \S+ "7-3 {re.escape(VERSION)}" ')

    def test_installed_changelog(self):
        with gzip.open(os.path.join(self.root, "usr/share/doc/7-3/changelog.gz"), "rt", encoding="utf-8") as log:
            self.assertEqual(log.readline(), f"7-3 ({VERSION}) unstable; urgency=medium\n")


@unittest.skipUnless(WINDOWS, "the Linux build makes a Debian package")
class WindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.package = make_package(cls.folder.name)
        with zipfile.ZipFile(cls.package) as archive:
            archive.extractall(cls.folder.name)
            cls.names = sorted(archive.namelist())
        cls.top = os.path.join(cls.folder.name, f"7-3-{VERSION}-win64")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_name_and_contents(self):
        self.assertEqual(os.path.basename(self.package), f"7-3-{VERSION}-win64.zip")
        top = f"7-3-{VERSION}-win64/"
        self.assertEqual([name for name in self.names if not name.endswith("/")],
                         [top + "7-3.exe", top + "7-3.txt", top + "README.ru.txt", top + "README.txt"])

    def test_program(self):
        self.assertEqual(version_line(os.path.join(self.top, "7-3.exe")).replace("\r\n", "\n"),
                         f"7-3 {VERSION}\n")

    def test_texts(self):
        # The manual's footer and the README's title name the version.
        with open(os.path.join(self.top, "7-3.txt"), "rb") as text:
            self.assertRegex(text.read().decode("ascii"), rf"\r\n7-3 {re.escape(VERSION)} +\S+ +7-3\(1\)\r\n")
        with open(os.path.join(self.top, "README.txt"), "rb") as text:
            self.assertTrue(text.read().startswith(f"7-3 {VERSION} for 64-bit Windows\r\n".encode()))
        # The Russian one in UTF-8 with a byte order mark, which Notepad
        # reads as UTF-8, every line ended by CR LF.
        with open(os.path.join(self.top, "README.ru.txt"), "rb") as text:
            russian = text.read()
        self.assertTrue(russian.startswith(f"\ufeff7-3 {VERSION} для 64-битной Windows\r\n".encode()))
        self.assertEqual(russian.count(b"\n"), russian.count(b"\r\n"))
        russian.decode("utf-8")


if __name__ == "__main__":
    unittest.main()
