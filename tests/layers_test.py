"""The layering check, on the real tree and on small trees that break it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "tools" / "layers.py"


def check(tree):
    return subprocess.run([sys.executable, str(SCRIPT), str(tree)], capture_output=True, text=True)


def make_tree(base, files):
    for name, text in files.items():
        path = base / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class Layers(unittest.TestCase):
    def test_the_source_tree_keeps_its_layers(self):
        result = check(ROOT / "src")
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_breach_is_found(self):
        sound = {
            "program/main.cpp": '#include "scan/scan.h"\n#include "platform/fdio.h"\n',
            "scan/scan.h": '#include "text/cp866.h"\n',
            "platform/fdio.h": "",
            "platform/linux/fdio.cpp": '#include "platform/fdio.h"\n#include "platform/linux/own.h"\n',
            "platform/linux/own.h": "",
            "text/cp866.h": "",
        }
        cases = [
            ("a lower layer includes a higher one", {"text/cp866.cpp": '#include "scan/scan.h"\n'}, "higher layer"),
            ("a twin includes another twin", {"platform/web/fdio.cpp": '#include "platform/linux/own.h"\n'}, "twin"),
            ("shared code includes a twin", {"program/7-3.cpp": '#include "platform/linux/own.h"\n'}, "twin"),
            ("two units include each other",
             {"scan/a.h": '#include "scan/b.h"\n', "scan/b.cpp": '#include "scan/a.h"\n', "scan/b.h": ""},
             "include each other"),
            ("an include names no file", {"scan/c.cpp": '#include "scan/missing.h"\n'}, "names no file"),
            ("a folder that is no layer", {"misc/d.cpp": ""}, "no layer"),
            ("the program layer chooses by the type",
             {"program/f.h": "#ifdef SEVEN_THREE_SOFT_EXT\n#endif\n"}, "#ifdef in the program layer"),
            ("the program layer names the short way",
             {"program/f.h": "// ext's own\nusing fast = ext_fast;\n"}, "names ext_fast"),
            ("the program layer writes the unit's instructions",
             {"program/f.h": 'inline void wait() { asm("fwait"); }\n'}, "names asm"),
        ]
        with tempfile.TemporaryDirectory() as base:
            make_tree(pathlib.Path(base), sound)
            self.assertEqual(check(base).returncode, 0, check(base).stdout)
        for what, extra, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as base:
                make_tree(pathlib.Path(base), {**sound, **extra})
                result = check(base)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(message, result.stdout)


if __name__ == "__main__":
    unittest.main()
