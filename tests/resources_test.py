"""The papers of the Windows program, read from the built 7-3.exe as
Explorer and Windows read them: the version information (Properties,
Details) from the project's one version and the licence's copyright line,
and the application manifest, which runs it as the user who starts it and
names every Windows from Vista on as one it is written for."""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree

from needs import MISSING
from program import PROGRAM, WINDOWS

# pefile is Debian's python3-pefile, installed for Debian's own python3; a
# python3 of another make (pyenv's, a virtual environment's) is shown the
# folder where Debian keeps it, since the module is plain Python.
DEBIAN_MODULES = "/usr/lib/python3/dist-packages"
try:
    import pefile
except ImportError:
    if os.path.isdir(DEBIAN_MODULES) and DEBIAN_MODULES not in sys.path:
        sys.path.append(DEBIAN_MODULES)
    try:
        import pefile
    except ImportError:
        pefile = None

LICENSE = os.path.join(os.path.dirname(__file__), "..", "LICENSE")
RT_VERSION = 16
RT_MANIFEST = 24
# The supportedOS identifiers of Vista, 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def copyright_line():
    with open(LICENSE, encoding="utf-8") as f:
        return next(line.strip() for line in f if line.startswith("Copyright "))


def version_numbers():
    parts = [int(p) for p in os.environ["SEVEN_THREE_VERSION"].split(".")]
    return tuple((parts + [0, 0, 0, 0])[:4])


@unittest.skipUnless(WINDOWS, "the Windows program's resources")
@unittest.skipIf(pefile is None, MISSING + "pefile (python3-pefile)")
class Resources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(PROGRAM)

    def resource(self, kind):
        """The data of the one resource of kind: its name 1, US English."""
        for entry in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if entry.id == kind:
                names = entry.directory.entries
                self.assertEqual([name.id for name in names], [1])
                languages = names[0].directory.entries
                self.assertEqual([language.id for language in languages], [0x0409])
                data = languages[0].data.struct
                return self.pe.get_data(data.OffsetToData, data.Size)
        self.fail("no resource of type %d" % kind)

    def test_the_version_information(self):
        self.resource(RT_VERSION)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        major, minor, patch, build = version_numbers()
        for high, low in ((fixed.FileVersionMS, fixed.FileVersionLS),
                          (fixed.ProductVersionMS, fixed.ProductVersionLS)):
            self.assertEqual((high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF), (major, minor, patch, build))
        strings = {}
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    self.assertEqual(table.LangID, b"040904B0")  # US English, Unicode
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        version = os.environ["SEVEN_THREE_VERSION"]
        self.assertEqual(strings, {
            "FileDescription": "7-3: the integral of a fixed function by the right-rectangle rule",
            "FileVersion": version,
            "InternalName": "7-3",
            "LegalCopyright": copyright_line(),
            "OriginalFilename": "7-3.exe",
            "ProductName": "7-3",
            "ProductVersion": version,
        })

    def test_the_manifest(self):
        manifest = ElementTree.fromstring(self.resource(RT_MANIFEST))
        asm3 = "{urn:schemas-microsoft-com:asm.v3}"
        levels = manifest.findall(".//%srequestedExecutionLevel" % asm3)
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in levels], [("asInvoker", "false")])
        compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
        supported = [e.get("Id") for e in manifest.findall(".//%ssupportedOS" % compatibility)]
        self.assertEqual(len(supported), len(set(supported)))
        self.assertEqual(set(supported), SUPPORTED_OS)
        # Nothing that a Windows before 10 would refuse to start on.
        self.assertIsNone(re.search(rb"windowsSettings|dpiAware|longPathAware", self.resource(RT_MANIFEST)))


if __name__ == "__main__":
    unittest.main()
