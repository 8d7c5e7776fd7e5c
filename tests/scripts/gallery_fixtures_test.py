#!/usr/bin/env python3
"""The kind gallery's fixture scripts over made-up family folders: master/make_fixtures.py joins
the families' rows (refusing an id met twice) and chains each quest's waves in family order;
waves/write_wave.py refuses a wave two families write."""
import io
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

FIXTURES = pathlib.Path(__file__).resolve().parents[1] / "fixtures"
sys.path.insert(0, str(FIXTURES / "master"))
import make_fixtures  # noqa: E402

PARAMETER_KEYS = {"Id": 1, "EnemyTableId": 2, "MinLife": 5, "MaxLife": 6}
WAVE_KEYS = {"Id": 1, "QuestId": 2, "EnemyPositionId": 5}


def table(name, keys, rows):
    return json.dumps({"table": name, "keys": keys, "rows": rows})


class GalleryMasterTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.gallery = pathlib.Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def family(self, name, quest, waves, parameters=(), deck=None):
        folder = self.gallery / name
        folder.mkdir()
        info = {"quest": quest, "waves": waves}
        if deck is not None:
            info["deck"] = deck
        (folder / "gallery.json").write_text(json.dumps(info))
        (folder / "quest_waves.json").write_text(table("quest_waves", WAVE_KEYS, [
            {"Id": w, "QuestId": quest, "EnemyPositionId": w} for w in waves]))
        if parameters:
            (folder / "enemy_parameters.json").write_text(table("enemy_parameters", PARAMETER_KEYS, [
                {"Id": i, "EnemyTableId": 501, "MinLife": 800, "MaxLife": 800} for i in parameters]))

    def refused(self):
        with self.assertRaises(SystemExit) as stop:
            make_fixtures.build(self.gallery)
        return str(stop.exception)

    def rows(self, served, name):
        return json.loads(served[name + ".json"])["rows"]

    def test_families_join_and_their_waves_chain_in_family_order(self):
        # Folder order is alphabetical ("bases" before "core"); play order is the families' own.
        self.family("bases", 9000, [92001, 92002], parameters=[92001])
        self.family("core", 9000, [90001], parameters=[90001])
        self.family("bullets1", 9001, [95001], deck=[9501, 9502])
        served, quests = make_fixtures.build(self.gallery)
        self.assertEqual(json.loads(quests), {"9000": {"waves": [90001, 92001, 92002], "deck": []},
                                              "9001": {"waves": [95001], "deck": [9501, 9502]}})
        ids = [r["Id"] for r in self.rows(served, "enemy_parameters")]
        self.assertIn(9011, ids)  # the battle's rows stay
        self.assertEqual(ids[-2:], [90001, 92001])
        routes = {r["QuestWaveId"]: r["NextQuestWaveId"] for r in self.rows(served, "quest_wave_routes")}
        self.assertEqual((routes[90001], routes[92001], routes[92002], routes[95001]), (92001, 92002, 0, 0))
        openings = {r["QuestId"] for r in self.rows(served, "quest_opening_settings")}
        self.assertTrue({903, 9000, 9001} <= openings)

    def test_an_id_met_twice_is_refused(self):
        cases = {
            "two families": (("core", [90001]), ("simple", [90001])),
            "a family and the battle's rows": (("core", [9011]),),
        }
        for case, families in cases.items():
            with self.subTest(case):
                for child in self.gallery.iterdir():
                    for f in child.iterdir():
                        f.unlink()
                    child.rmdir()
                for n, (name, parameters) in enumerate(families):
                    self.family(name, 9000, [90001 + 1000 * n], parameters=parameters)
                self.assertIn("row id %d is met twice" % families[-1][1][0], self.refused())

    def test_a_quest_that_cannot_start_is_refused(self):
        cases = {
            "a wave of another quest": lambda: (self.family("core", 9000, [90001]),
                                                (self.gallery / "core" / "gallery.json").write_text(
                                                    json.dumps({"quest": 9001, "waves": [90001]}))),
            "a card that does not exist": lambda: self.family("bullets1", 9001, [95001], deck=[95999]),
            "a folder that is not a family": lambda: self.family("extra", 9000, [90001]),
        }
        for case, make in cases.items():
            with self.subTest(case):
                self.tearDown()
                self.setUp()
                make()
                self.assertTrue(self.refused().startswith("gallery"))


class ServedCheckTest(unittest.TestCase):
    def run_check(self, gallery):
        saved = (make_fixtures.GALLERY, sys.argv, sys.stdout)
        make_fixtures.GALLERY, sys.argv, sys.stdout = gallery, ["make_fixtures.py", "--check"], io.StringIO()
        try:
            make_fixtures.main()
            return 0, sys.stdout.getvalue()
        except SystemExit as stop:
            return stop.code, sys.stdout.getvalue()
        finally:
            make_fixtures.GALLERY, sys.argv, sys.stdout = saved

    def test_the_check_passes_on_the_tree_and_names_what_a_changed_family_leaves_stale(self):
        self.assertEqual(self.run_check(make_fixtures.GALLERY), (0, ""))
        with tempfile.TemporaryDirectory() as d:
            gallery = pathlib.Path(d)
            shutil.copytree(make_fixtures.GALLERY, gallery, dirs_exist_ok=True)
            core = gallery / "core"
            info = json.loads((core / "gallery.json").read_text())
            info["waves"].append(90002)
            (core / "gallery.json").write_text(json.dumps(info))
            waves = json.loads((core / "quest_waves.json").read_text())
            waves["rows"].append({"Id": 90002, "QuestId": 9000, "EnemyPositionId": 90001})
            (core / "quest_waves.json").write_text(json.dumps(waves))
            code, said = self.run_check(gallery)
        self.assertEqual(code, 1)
        for stale in ("quest_waves.json", "quest_wave_routes.json", "api/gallery_quests.json"):
            self.assertIn(stale, said)


class GalleryWavesTest(unittest.TestCase):
    def test_a_wave_two_families_write_is_refused(self):
        python = "/usr/bin/python3"  # the one with lz4 and msgpack
        with tempfile.TemporaryDirectory() as d:
            gallery = pathlib.Path(d) / "gallery"
            gallery.mkdir()
            for family in ("core", "simple"):
                (gallery / (family + ".py")).write_text(
                    "import write_wave\n\ndef waves():\n    return [(90001, write_wave.wave(1, 0, []))]\n")
            script = ("import sys; sys.path.insert(0, %r); import write_wave; write_wave.GALLERY = %r; "
                      "write_wave.main()" % (str(FIXTURES / "waves"), str(gallery)))
            done = subprocess.run([python, "-c", script, d, "gallery"], capture_output=True, text=True)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("wave 90001 is both core's and simple's", done.stderr)


if __name__ == "__main__":
    unittest.main()
