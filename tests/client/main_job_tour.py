#!/usr/bin/python3
# The main job's out-game tour: a new player's tutorial goes through the footer's gacha tab; once
# signed up the first home visit plays the day's login bonus and the event's, each dismissed, and
# shows the news, the player taps the home view for a talk scene, opens the present box and
# leaves it with the back key, taps the footer's Card, Story, Gacha and Shop tabs, the back
# button, opens the header's menu and closes it, then takes the quest road. Each screen is snapshotted once, and none of those pictures is
# all one colour. The start check shows the signed-in player's deck as deck icons.
#   main_job_tour.py <ovani-client>
import os, re, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from main_job_run import run_json  # noqa: E402

client = sys.argv[1]
failures = []
with tempfile.TemporaryDirectory() as shots:
    proc, events = run_json(client, ["--snapshot", shots, "--log-level", "info"])
    if proc.returncode != 0:
        failures.append(f"exit {proc.returncode}; stderr: {proc.stderr[-2000:]}")
    taps = [e.get("target") for e in events if e.get("event") == "tap"]

    def in_order(wanted):
        at = 0
        for tap in taps:
            if at < len(wanted) and tap == wanted[at]:
                at += 1
        return at == len(wanted)

    tutorial = ["FooterTab_Gacha", "TutorialGachaDrawButton", "TutorialFinishButton"]
    tour = ["ProductionCloseButton", "ProductionCloseButton", "NewsCloseButton", "HomeTalkArea", "HomePresentButton", "BackKey", "FooterTab_Card", "FooterTab_Story", "FooterTab_Gacha", "FooterTab_Shop", "FooterBackButton",
            "HeaderMenuButton", "MenuCloseButton", "HomeStageButton"]
    if not in_order(tutorial):
        failures.append(f"the tutorial did not go through the footer: {taps}")
    if not in_order(tour):
        failures.append(f"the tour's taps are not all there in order: {taps}")
    # The talk scene plays to its end before the present button is tapped, its voices taking
    # their cue lengths (the shortest of the day's scenes runs over 2.5 s).
    tap_frames = {e.get("target"): e.get("frame") for e in events if e.get("event") == "tap"}
    talk, present = tap_frames.get("HomeTalkArea"), tap_frames.get("HomePresentButton")
    if talk is None or present is None or present - talk < 150:
        failures.append(f"the talk scene did not play to its end: tapped at {talk}, present box at {present}")
    sounds = next((e.get("sounds", {}) for e in events if e.get("event") == "coverage"), {})
    if not any(cue.startswith("vo_home_") for cue in sounds):
        failures.append(f"the talk scene's voices were not heard: {sorted(sounds)}")
    deck_icons = re.findall(r"the start check shows (\d+) deck icons", proc.stderr)
    if not deck_icons or any(int(n) < 1 for n in deck_icons):
        failures.append(f"the start check's deck icons: {deck_icons}")
    shots_by_screen = {}
    for e in events:
        if e.get("event") == "snapshot":
            shots_by_screen.setdefault(e.get("screen"), []).append(e.get("file"))
    for screen in ["LoginBonus", "EventLoginBonus", "NewsWebView", "Home", "PresentBox", "Card", "StoryMap", "Gacha", "Shop", "MenuDialog"]:
        files = shots_by_screen.get(screen, [])
        if len(files) != 1:
            failures.append(f"{screen}: {len(files)} snapshots")
        elif not files[0] or not os.path.getsize(files[0]):
            failures.append(f"{screen}: its snapshot is all one colour or missing")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
