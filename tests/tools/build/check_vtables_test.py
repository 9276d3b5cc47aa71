#!/usr/bin/env python3
"""The build's virtual table check (tools/build/check-vtables.py) over objects compiled here: one
compiled from an older version of a class is named with the objects that disagree, while
consistent objects, classes of one name in anonymous namespaces and objects Ninja no longer builds
pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "build", "check-vtables.py")
CXX = os.environ.get("CXX", "c++")
NINJA = os.environ.get("NINJA", "ninja")

# A class with no out-of-line virtual function (its table goes into every object that builds one);
# NEWER adds a virtual, as a header edited between two compiles would.
SHAPE = """
struct Shape {
  virtual ~Shape() {}
  virtual int Corners() const { return 0; }
#ifdef NEWER
  virtual int Sides() const { return 0; }
#endif
};
Shape* %s() { return new Shape; }
"""

LOCAL_SHAPE = """
namespace {
struct Shape {
  virtual ~Shape() {}
#ifdef NEWER
  virtual int Sides() const { return 0; }
#endif
};
}
void* %s() { return new Shape; }
"""


class CheckVtablesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="check-vtables-")
        self.addCleanup(shutil.rmtree, self.dir)

    def compile(self, name, source, *flags):
        src = os.path.join(self.dir, name + ".cpp")
        with open(src, "w") as f:
            f.write(source % ("Make_" + name))
        obj = os.path.join(self.dir, name + ".o")
        subprocess.run([CXX, "-std=c++20", "-c", src, "-o", obj, *flags], check=True)
        return obj

    def check(self, *args):
        return subprocess.run([sys.executable, CHECKER, *args], capture_output=True, text=True)

    def test_objects_compiled_from_two_versions_of_a_class(self):
        cases = [  # (name, source, flags of the second object, whether the check passes)
            ("one version", SHAPE, [], True),
            ("a virtual added in between", SHAPE, ["-DNEWER"], False),
            ("same names in anonymous namespaces", LOCAL_SHAPE, ["-DNEWER"], True),
        ]
        for name, source, flags, passes in cases:
            with self.subTest(name):
                older = self.compile("older", source)
                newer = self.compile("newer", source, *flags)
                result = self.check(older, newer)
                self.assertEqual(result.returncode, 0 if passes else 1, result.stdout + result.stderr)
                if not passes:
                    self.assertIn("vtable for Shape differs", result.stderr)
                    self.assertIn("older.o", result.stderr)
                    self.assertIn("newer.o", result.stderr)

    @unittest.skipUnless(shutil.which(NINJA), "needs ninja")
    def test_a_build_folder_is_checked_by_what_its_manifest_builds(self):
        # stale.o is a leftover no rule builds any more (a removed source): it does not count.
        self.compile("stale", SHAPE, "-DNEWER")
        with open(os.path.join(self.dir, "build.ninja"), "w") as f:
            f.write("rule CXX_COMPILER__shapes\n"
                    f"  command = {CXX} -std=c++20 -c $in -o $out\n"
                    "build current.o: CXX_COMPILER__shapes current.cpp\n"
                    "build other.o: CXX_COMPILER__shapes other.cpp\n")
        for name, flags in (("current", []), ("other", [])):
            self.compile(name, SHAPE, *flags)
        self.assertEqual(self.check("--build-dir", self.dir, "--ninja", NINJA).returncode, 0)
        self.compile("other", SHAPE, "-DNEWER")
        result = self.check("--build-dir", self.dir, "--ninja", NINJA)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("current.o", result.stderr)
        self.assertIn("other.o", result.stderr)
        self.assertNotIn("stale.o", result.stderr)


if __name__ == "__main__":
    unittest.main()
