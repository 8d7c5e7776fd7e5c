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
    "CMakeFiles/net.dir/net/api/Heavy.cpp.o": (200000, "190.0 10.0 900000"),       # CPU over
    "CMakeFiles/app_tests.dir/tests/app/Big.cpp.o": (20000, "19.0 1.0 2700000"),   # memory over
    "CMakeFiles/data.dir/data/master/MasterRegistry.cpp.o": (90000, "80.0 4.0 3000000"),  # allowed
    "CMakeFiles/engine.dir/engine/core/World.cpp.o": (3000, None),                 # not recorded
    "ovani-client": (2000, None),                                                  # a link step
}
# Twenty light units: with them the mean project compilation is 15 CPU-s, so the CPU limit is
# 8 means, 120 CPU-s. A header-check unit does not count towards the mean.
for i in range(20):
    UNITS[f"CMakeFiles/kit.dir/kit/Light{i}.cpp.o"] = (2000, "1.8 0.2 200000")
UNITS["CMakeFiles/kit_headers.dir/header-check/kit/Huge.h.cpp.o"] = (1000, "0.5 0.1 100000")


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
            "build budget: CMakeFiles/net.dir/net/api/Heavy.cpp.o: 200.0 CPU-s, over the limit of 120",
        ])
        self.assertIn("25 compilations measured (1 without a record)", out)
        self.assertIn("mean project compilation 15.0 CPU-s", out)

    def scale_costs(self, factor):
        for cost in self.build.rglob("*.cost"):
            user, system, peak = cost.read_text().split()
            cost.write_text(f"{float(user) * factor} {float(system) * factor} {peak}\n")

    def test_the_cpu_limit_follows_the_machine_and_never_falls_below_its_floor(self):
        # A machine three times slower: every figure triples, and so does the limit.
        self.scale_costs(3.0)
        code, out = run("--check", str(self.build))
        over = [line for line in out.splitlines() if "CPU-s, over" in line]
        self.assertEqual(over, ["build budget: CMakeFiles/net.dir/net/api/Heavy.cpp.o: 600.0 CPU-s, over the limit of 360"])
        # A machine so fast that 8 means is under a minute: the floor of 60 CPU-s holds, so a
        # unit of 50 CPU-s passes and one of 61 does not.
        self.scale_costs(1.0 / 30.0)
        (self.build / "CMakeFiles/net.dir/net/api/Heavy.cpp.o.cost").write_text("58.0 3.0 900000\n")
        (self.build / "CMakeFiles/app.dir/app/title/TitleScene.cpp.o.cost").write_text("48.0 2.0 900000\n")
        code, out = run("--check", str(self.build))
        over = [line for line in out.splitlines() if "CPU-s, over" in line]
        self.assertEqual(over, ["build budget: CMakeFiles/net.dir/net/api/Heavy.cpp.o: 61.0 CPU-s, over the limit of 60"])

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
        self.assertIn("25 translation units", out)
        self.assertIn("90.0 s  CMakeFiles/data.dir/data/master/MasterRegistry.cpp.o", out)


if __name__ == "__main__":
    unittest.main()
