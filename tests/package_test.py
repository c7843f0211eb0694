"""The packages as a distribution and a user take them.  The version,
written once in the build, agrees wherever a user meets it: the program's
--version, the manual page's header (its date the version's changelog
entry's), the changelog's newest entry, package.json, and the package that
the build's package target makes (the Debian package on Linux, the zip on
Windows): its name, its metadata, and the program, manual and changelog
inside it.  The Debian source package's changelog is CHANGELOG.md's, its
control file has what a distribution asks, and the build's Debian package
has its fields, copyright and changelog.  Each package carries the licence, and the zip the notices of
what is linked into its program; the Debian package's program is linked
against the shared C library, the package depends on what dpkg-shlibdeps
found, ships no lintian override, and lintian at its strictest finds
nothing; a whole run of the program from the package gives the dialogue;
SHA256SUMS beside the package holds its checksum.  A tool that is missing
skips the tests that need it, saying which."""
import gzip
import hashlib
import json
import os
import re
import shlex
import subprocess
import tempfile
import unittest
import zipfile

import needs

VERSION = os.environ["SEVEN_THREE_VERSION"]
PROGRAM = os.environ["SEVEN_THREE"]
RUNNER = shlex.split(os.environ.get("SEVEN_THREE_RUNNER", ""))
MANUAL = os.environ["SEVEN_THREE_MANUAL"]
# cpack as the package target runs it: under a fixed umask, time zone and
# locale.
CPACK = ["sh", os.environ["SEVEN_THREE_CPACK_SCRIPT"], os.environ["CPACK"]]
CPACK_CONFIG = os.environ["SEVEN_THREE_CPACK_CONFIG"]
INSTALLED_TARGET = os.environ["SEVEN_THREE_INSTALLED_TARGET"]
COMPILER = os.environ.get("SEVEN_THREE_COMPILER", "GNU")
INSTALL_MANIFEST = os.path.join(os.path.dirname(CPACK_CONFIG), "install_manifest.txt")
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CHANGELOG = os.path.join(SOURCE, "CHANGELOG.md")
WINDOWS = PROGRAM.endswith(".exe")

# A whole run, the two numbers on one line: the dialogue a UTF-8 locale
# shows, lines ending in CR LF as on the DOS console.
WHOLE_RUN_INPUT = b"10 0.01\n"
WHOLE_RUN_DIALOGUE = ("\r\n Введите начальное число разбиений n\r\n\r\n Введите точность \r\n"
                      "\r\n Ответ: i=5.420931 \r\n").encode()

# The Debian package's tools, each with the Debian package that has it.
DEBIAN_TOOLS = {"dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev", "file": "file"}


def needed_libraries(program):
    """The shared libraries that program names as needed, in its order."""
    dynamic = subprocess.run(["readelf", "--dynamic", program], capture_output=True, text=True,
                             timeout=60, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", dynamic)


def version_line(program):
    """What program --version writes."""
    run = subprocess.run(RUNNER + [program, "--version"], capture_output=True, timeout=60, check=True)
    return run.stdout.decode("ascii")


def manual_header(text):
    """The .TH line of a manual page's source."""
    return text.splitlines()[0]


def changelog_date(version):
    """The date of version's entry in the changelog."""
    with open(CHANGELOG, encoding="utf-8") as changelog:
        entry = re.search(rf"^## {re.escape(version)} \((\d{{4}}-\d\d-\d\d)\)$", changelog.read(), re.M)
    if entry is None:
        raise AssertionError(f"CHANGELOG.md has no entry for {version}")
    return entry.group(1)


def expected_header():
    return f'.TH 7-3 1 {changelog_date(VERSION)} "7-3 {VERSION}" "User Commands"'


def source_text(name):
    with open(os.path.join(SOURCE, name), encoding="utf-8") as text:
        return text.read()


def read_if_there(path):
    """The text of the file at path, or None when there is none."""
    try:
        with open(path, encoding="utf-8") as text:
            return text.read()
    except FileNotFoundError:
        return None


def control_paragraphs():
    """The paragraphs of the source package's debian/control, each as a
    dictionary of its fields, continuation lines kept as dpkg keeps them."""
    paragraphs = []
    for text in source_text("debian/control").strip().split("\n\n"):
        fields = {}
        for line in text.splitlines():
            if line.startswith(" "):
                fields[name] += "\n" + line
            else:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def make_package(folder):
    """Makes the build's package in folder, as the package target does;
    returns its path.  When cpack fails, the failure is what cpack said."""
    generator = "ZIP" if WINDOWS else "DEB"
    made = subprocess.run(CPACK + ["-G", generator, "--config", CPACK_CONFIG, "-B", folder],
                          capture_output=True, text=True, timeout=300)
    if made.returncode != 0:
        raise AssertionError(f"cpack failed with status {made.returncode}:\n{made.stdout}{made.stderr}")
    packages = [name for name in os.listdir(folder) if name.endswith((".zip", ".deb"))]
    if len(packages) != 1:
        raise AssertionError(f"cpack made {packages}:\n{made.stdout}{made.stderr}")
    return os.path.join(folder, packages[0])


class MadePackage:
    """A test case's package, made once for its tests in a folder of its own."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.manifest_before = read_if_there(INSTALL_MANIFEST)
        cls.package = make_package(cls.folder.name)
        cls.manifest_after = read_if_there(INSTALL_MANIFEST)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_install_manifest_left_as_it_was(self):
        # It lists what `cmake --install` put under its prefix, which the
        # README removes by it: never the package's own paths.
        self.assertEqual(self.manifest_after, self.manifest_before)

    def test_checksums_beside_the_package(self):
        with open(os.path.join(self.folder.name, "SHA256SUMS"), encoding="ascii") as sums:
            listed = sums.read()
        with open(self.package, "rb") as package:
            digest = hashlib.sha256(package.read()).hexdigest()
        self.assertEqual(listed, f"{digest}  {os.path.basename(self.package)}\n")


class Version(unittest.TestCase):
    def test_version_option(self):
        self.assertEqual(version_line(PROGRAM).replace("\r\n", "\n"), f"7-3 {VERSION}\n")

    def test_manual_header(self):
        with open(MANUAL, encoding="utf-8") as page:
            self.assertEqual(manual_header(page.read()), expected_header())

    def test_changelog_newest_entry(self):
        newest = re.search(r"^## (\S+) \(\d{4}-\d\d-\d\d\)$", source_text("CHANGELOG.md"), re.M)
        self.assertIsNotNone(newest)
        self.assertEqual(newest.group(1), VERSION)

    def test_package_json(self):
        # npm's versions have three numbers: the project's, with a .0 patch.
        package = json.loads(source_text("package.json"))
        self.assertEqual(package["version"], VERSION if VERSION.count(".") == 2 else VERSION + ".0")
        self.assertEqual(package["license"], "MIT")


class SourcePackage(unittest.TestCase):
    def test_debian_changelog_is_made_from_the_changelog(self):
        # debian/changelog, which dpkg-buildpackage reads, is CHANGELOG.md
        # in Debian's format, as cmake/debian_changelog.cmake writes it.
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, "changelog")
            subprocess.run([os.environ["CMAKE"], f"-DOUTPUT={made}", "-P",
                            os.path.join(SOURCE, "cmake/debian_changelog.cmake")], timeout=60, check=True)
            self.assertEqual(source_text("debian/changelog"), read_if_there(made),
                             "debian/changelog is not CHANGELOG.md's: cmake -P cmake/debian_changelog.cmake")

    def test_source_package_version(self):
        newest = source_text("debian/changelog").splitlines()[0]
        self.assertEqual(newest, f"7-3 ({VERSION}) unstable; urgency=medium")

    def test_source_package_fields(self):
        # What a distribution asks of a source package's control file: the
        # policy it keeps to, builds as a user, its home and its source
        # tree; the binary package's dependencies from what it links.
        source, binary = control_paragraphs()
        self.assertEqual(source["Source"], "7-3")
        self.assertEqual(source["Standards-Version"], "4.6.2")
        self.assertEqual(source["Rules-Requires-Root"], "no")
        self.assertIn("debhelper-compat (= 13)", source["Build-Depends"])
        for field in ("Homepage", "Vcs-Browser", "Vcs-Git"):
            self.assertRegex(source.get(field, ""), r"^https://", field)
        self.assertEqual(binary["Package"], "7-3")
        self.assertIn("${shlibs:Depends}", binary["Depends"])


class Licence(unittest.TestCase):
    def test_licence_and_the_readme(self):
        self.assertTrue(source_text("LICENSE").startswith("MIT License\n\nCopyright (c) 2026 the 7-3 authors\n"))
        self.assertRegex(source_text("README.md"), r"\n7-3 is released under the MIT licence \(\[LICENSE\]\(LICENSE\)\)")

    def test_static_program_names_the_c_library(self):
        # build/7-3, linked statically, holds the C library's code: the
        # README's line on the licence and the copyright file name it.
        readme = " ".join(source_text("README.md").split())
        self.assertIn("The static `build/7-3` also holds parts of the GNU C Library (LGPL 2.1 or later)", readme)
        self.assertIn("`debian/copyright` names them", readme)
        copyright = " ".join(source_text("debian/copyright").split())
        self.assertIn("The build's own program, build/7-3, which no package ships, is linked statically", copyright)
        self.assertIn("the GNU C Library (glibc) that it uses, under the GNU Lesser General Public License "
                      "version 2.1 or later", copyright)

    def test_copyright_file_names_the_licence_for_every_file(self):
        # DEP-5: the first Files paragraph covers every file, under Expat,
        # the MIT licence's name there, whose text follows word for word;
        # the later ones name files of others' that the source holds, each
        # one there.
        copyright = source_text("debian/copyright")
        self.assertRegex(copyright, r"\n\nFiles: \*\nCopyright: 2026 the 7-3 authors\nLicense: Expat\n")
        paragraphs = re.findall(r"^Files: (.*(?:\n +\S.*)*)", copyright, re.M)
        self.assertEqual(paragraphs[0], "*")
        for path in " ".join(paragraphs[1:]).split():
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(SOURCE, path)))
        licence = source_text("LICENSE").split("\n\n", 2)[2]
        stated = copyright.split("\nLicense: Expat\n", 2)[2].split("\n\n")[0]
        self.assertEqual([line[1:] if line != " ." else "" for line in stated.splitlines()],
                         licence.splitlines())


@unittest.skipIf(WINDOWS, "the Windows build makes a zip")
@needs.unless_installed(DEBIAN_TOOLS)
class DebianPackage(MadePackage, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.root = os.path.join(cls.folder.name, "root")
        subprocess.run(["dpkg-deb", "--extract", cls.package, cls.root], timeout=60, check=True)
        cls.program = os.path.join(cls.root, "usr/bin/7-3")

    def field(self, name):
        return subprocess.run(["dpkg-deb", "--field", self.package, name], capture_output=True,
                              timeout=60, check=True).stdout.decode().strip()

    def test_name_and_metadata(self):
        architecture = self.field("Architecture")
        self.assertEqual(os.path.basename(self.package), f"7-3_{VERSION}_{architecture}.deb")
        self.assertEqual(self.field("Package"), "7-3")
        self.assertEqual(self.field("Version"), VERSION)

    def test_installed_program(self):
        self.assertEqual(version_line(self.program), f"7-3 {VERSION}\n")

    def test_whole_run_of_the_installed_program(self):
        run = subprocess.run(RUNNER + [self.program], input=WHOLE_RUN_INPUT, capture_output=True, timeout=60,
                             env={"LC_ALL": "C.UTF-8", "TERM": "dumb"})
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, WHOLE_RUN_DIALOGUE, b""))

    def test_linked_against_the_shared_c_library(self):
        # The libraries the program needs, and the package's dependencies,
        # as dpkg-shlibdeps names them with the versions the program's
        # symbols need.  The program linked for installing has the C++
        # runtime inside and needs only the C library's package; a build
        # that installs its own program (with the sanitizers, say) ships
        # what it links.
        needed = needed_libraries(self.program)
        self.assertIn("libc.so.6", needed)
        if INSTALLED_TARGET == "installed_program":
            self.assertEqual([library for library in needed if "stdc++" in library or "gcc_s" in library], [])
            self.assertRegex(self.field("Depends"), r"^libc6 \(>= [0-9.]+\)$")
        else:
            self.assertEqual(needed, needed_libraries(PROGRAM))
            self.assertRegex(self.field("Depends"), r"(^|, )libc6 \(>= [0-9.]+\)(,|$)")

    def test_installed_files(self):
        # The program, its manuals in English and Russian, its copyright
        # and changelog: no lintian override, nothing else.
        files = sorted(os.path.relpath(os.path.join(folder, name), self.root)
                       for folder, _, names in os.walk(self.root) for name in names)
        self.assertEqual(files, ["usr/bin/7-3", "usr/share/doc/7-3/changelog.gz", "usr/share/doc/7-3/copyright",
                                 "usr/share/man/man1/7-3.1.gz", "usr/share/man/ru/man1/7-3.1.gz"])

    def test_installed_copyright(self):
        with open(os.path.join(self.root, "usr/share/doc/7-3/copyright"), encoding="utf-8") as copyright:
            self.assertEqual(copyright.read(), source_text("debian/copyright"))

    def test_installed_manual(self):
        for path in ("usr/share/man/man1/7-3.1.gz", "usr/share/man/ru/man1/7-3.1.gz"):
            with self.subTest(path), gzip.open(os.path.join(self.root, path), "rt", encoding="utf-8") as page:
                header = manual_header(page.read())
                expected = expected_header()
                if "/ru/" in path:
                    expected = expected.replace('"User Commands"', '"Пользовательские команды"')
                self.assertEqual(header, expected)

    def test_installed_changelog(self):
        # The source package's changelog, as dpkg-buildpackage's package
        # installs it too.
        with gzip.open(os.path.join(self.root, "usr/share/doc/7-3/changelog.gz"), "rt", encoding="utf-8") as log:
            self.assertEqual(log.read(), source_text("debian/changelog"))

    def test_fields_of_the_source_package(self):
        # The fields that the Debian source package's control file gives
        # its binary package, the same in this one.
        source, binary = control_paragraphs()
        for field, value in [("Maintainer", source["Maintainer"]), ("Section", source["Section"]),
                             ("Priority", source["Priority"]), ("Homepage", source["Homepage"]),
                             ("Description", binary["Description"])]:
            with self.subTest(field=field):
                self.assertEqual(self.field(field), value)

    @needs.unless_installed({"lintian": "lintian"})
    def test_lintian_at_its_strictest(self):
        # Every tag, informational, pedantic and experimental ones too.  The
        # package is made with GCC; a build with another compiler (clang's,
        # which CI also tests) has other machine code, where lintian may read
        # a run of bytes as a misspelt word: that one tag is not its verdict.
        others = [] if COMPILER == "GNU" else ["--suppress-tags", "spelling-error-in-binary"]
        checked = subprocess.run(["lintian", "-I", "-E", "--pedantic", "--display-experimental", *others,
                                  self.package], capture_output=True, text=True, timeout=600)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))


@unittest.skipUnless(WINDOWS, "the Linux build makes a Debian package")
class WindowsZip(MadePackage, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with zipfile.ZipFile(cls.package) as archive:
            archive.extractall(cls.folder.name)
            cls.names = sorted(archive.namelist())
        cls.top = os.path.join(cls.folder.name, f"7-3-{VERSION}-win64")

    def text(self, name):
        with open(os.path.join(self.top, name), "rb") as text:
            return text.read().decode("ascii")

    def test_name_and_contents(self):
        self.assertEqual(os.path.basename(self.package), f"7-3-{VERSION}-win64.zip")
        top = f"7-3-{VERSION}-win64/"
        self.assertEqual([name for name in self.names if not name.endswith("/")],
                         [top + name for name in ("7-3.exe", "7-3.txt", "LICENSE.txt", "NOTICES.txt",
                                                  "README.ru.txt", "README.txt")])

    def test_program(self):
        self.assertEqual(version_line(os.path.join(self.top, "7-3.exe")).replace("\r\n", "\n"),
                         f"7-3 {VERSION}\n")

    def test_texts(self):
        # The manual's footer and the README's title name the version.
        self.assertRegex(self.text("7-3.txt"), rf"\r\n7-3 {re.escape(VERSION)} +\S+ +7-3\(1\)\r\n")
        self.assertTrue(self.text("README.txt").startswith(f"7-3 {VERSION} for 64-bit Windows\r\n"))
        # The Russian one in UTF-8 with a byte order mark, which Notepad
        # reads as UTF-8, every line ended by CR LF.
        with open(os.path.join(self.top, "README.ru.txt"), "rb") as text:
            russian = text.read()
        self.assertTrue(russian.startswith(f"\ufeff7-3 {VERSION} для 64-битной Windows\r\n".encode()))
        self.assertEqual(russian.count(b"\n"), russian.count(b"\r\n"))
        russian.decode("utf-8")

    def test_licence_and_notices(self):
        # The licence as LICENSE states it, and the notice of winpthreads,
        # which the program is linked with; both with CR LF.
        self.assertEqual(self.text("LICENSE.txt"), source_text("LICENSE").replace("\n", "\r\n"))
        notices = self.text("NOTICES.txt")
        self.assertEqual(notices, source_text("doc/NOTICES-windows.txt").replace("\n", "\r\n"))
        self.assertIn("\r\nwinpthreads, the POSIX threads library of mingw-w64\r\n", notices)
        self.assertIn("\r\nCopyright (c) 2011-2016 mingw-w64 project\r\n", notices)
        for name in ("README.txt", "LICENSE.txt", "NOTICES.txt"):
            with self.subTest(name=name):
                self.assertIn(name, self.text("README.txt"))


if __name__ == "__main__":
    unittest.main()
