#!/usr/bin/env python3
"""The layer check over a small tree that breaks each of its rules once, and over this tree."""
import pathlib
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-layers.py"
TREE = ROOT / "tests" / "fixtures" / "layers" / "tree"


def run(*args):
    done = subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_each_broken_rule_is_named_once_and_nothing_else(self):
        code, lines = run("--root", str(TREE))
        self.assertEqual(code, 1)
        problems = [line.split(": ", 1)[0] for line in lines[:-1]]  # the place each line names
        self.assertEqual(sorted(problems), sorted([
            "outgame/mystery/",          # a folder no order places, even with only a README
            "app/ports/Icons.h:4",       # a port reaching into another layer than engine/
            "app/system/BackKey.h:3",    # a sub-folder including a higher one
            "battle/enemy/Core.h:3",     # a nested folder has its own, higher rank
            "data/Loose.h",              # loose files where the layer has none
            "engine/Loose.h",
            "client/Run.cpp:3",          # the client including a test rig through the tests' path
            "client/Run.cpp:4",          # ... or by a relative path
            "battle/flow/Setup.cpp:2",   # a layer including a test fake
        ]))
        self.assertIn("of the higher app folder scene (this file is in system)", "\n".join(lines))
        # Allowed: a nested folder including its parent and a lower folder, a higher folder
        # including a lower one, a port including engine/.
        self.assertFalse(any(line.startswith(("battle/enemy/kinds/", "app/title/", "app/scene/")) for line in lines))
        self.assertIn("client/Run.cpp:3: includes the test header tests/battle/Rig.h", "\n".join(lines))
        # Allowed: the client's own headers and the main job's stand-in servers under
        # tests/fixtures/; benchmarks (and tests) using test rigs.
        self.assertFalse(any(line.startswith(("client/Run.cpp:1", "client/Run.cpp:2", "bench/")) for line in lines))
        self.assertEqual(lines[-1], "layer check: 9 include(s) or folder(s) out of order")

    def test_the_source_tree_passes(self):
        code, lines = run()
        self.assertEqual(code, 0, "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
