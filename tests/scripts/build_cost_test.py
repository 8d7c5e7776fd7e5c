#!/usr/bin/env python3
"""The build budget over a made-up build folder: a ninja log and the recorded costs."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "build-cost.py"

# output: (wall ms, recorded "user system peak_kb" or None)
UNITS = {
    "CMakeFiles/app.dir/app/title/TitleScene.cpp.o": (16000, "15.1 0.7 1300000"),
    "CMakeFiles/net.dir/net/api/Heavy.cpp.o": (70000, "58.0 3.0 900000"),          # CPU over
    "CMakeFiles/app_tests.dir/tests/app/Big.cpp.o": (20000, "19.0 1.0 2700000"),   # memory over
    "CMakeFiles/data.dir/data/master/MasterRegistry.cpp.o": (90000, "80.0 4.0 3000000"),  # allowed
    "CMakeFiles/engine.dir/engine/core/World.cpp.o": (3000, None),                 # not recorded
    "ovani-client": (2000, None),                                                  # a link step
}


def run(*args):
    done = subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)
    return done.returncode, done.stdout


class BuildCostTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = pathlib.Path(self.dir.name)
        lines = ["# ninja log v5"]
        for output, (wall, cost) in UNITS.items():
            lines.append(f"0\t{wall}\t0\t{output}\t0")
            if cost:
                path = self.build / (output + ".cost")
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(cost + "\n")
        (self.build / ".ninja_log").write_text("\n".join(lines) + "\n")

    def tearDown(self):
        self.dir.cleanup()

    def test_the_check_names_each_file_over_its_limit_with_its_figure(self):
        code, out = run("--check", str(self.build))
        self.assertEqual(code, 1, out)
        over = [line for line in out.splitlines() if "over the limit" in line]
        self.assertEqual(over, [
            "build budget: CMakeFiles/app_tests.dir/tests/app/Big.cpp.o: 2637 MB peak memory, over the limit of 2560 MB",
            "build budget: CMakeFiles/net.dir/net/api/Heavy.cpp.o: 61.0 CPU-s, over the limit of 60",
        ])
        self.assertIn("4 compilations measured (1 without a record)", out)

    def test_within_the_limits_and_allowances_the_check_passes(self):
        for output in ("CMakeFiles/net.dir/net/api/Heavy.cpp.o", "CMakeFiles/app_tests.dir/tests/app/Big.cpp.o"):
            (self.build / (output + ".cost")).write_text("10.0 1.0 500000\n")
        code, out = run("--check", str(self.build))
        self.assertEqual(code, 0, out)

    def test_a_build_without_records_cannot_pass_the_check_and_the_report_still_prints(self):
        for cost in self.build.rglob("*.cost"):
            cost.unlink()
        code, out = run("--check", str(self.build))
        self.assertEqual(code, 2)
        self.assertIn("-DOVANI_BUILD_COST=ON", out)
        code, out = run(str(self.build), "3")
        self.assertEqual(code, 0)
        self.assertIn("5 translation units", out)
        self.assertIn("90.0 s  CMakeFiles/data.dir/data/master/MasterRegistry.cpp.o", out)


if __name__ == "__main__":
    unittest.main()
