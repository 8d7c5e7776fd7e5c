#!/usr/bin/python3
# The presentation pieces the main job's own quest never meets run in the shipping client over
# the kind gallery, solo and in a room of two: the death icon, the heal number and the skill
# effects' flights (9000), the enemies' event moves and escape (9013's walkers and runner), the
# camera framing a ball made in play and the special move's lines (9020's special shots), and the
# card's picture in the special move's cut-in (9020 solo: a room's seats start their battles
# without the title's card illustration service), and the return shot that calls the ball back
# (9029's player taps the bullet-time button whenever the gauge pays), and the daruma's restack,
# whose lift of the standing bodies is the room's reappear event (9030, sent by the turn player's
# seat and run on both), and the wood's drop of its nuts, which the turn player's seat asks of the
# room (9031), and the obstacles the spider's legs and the walkers place, each made through the
# room by the turn player's seat alone (9034), and the underground boss's sink, which the turn
# player's seat sends and which takes the boss's group off the field until boss B's revive brings it
# up again (9037), and the baku's summoned hat (9004) and the bomb bumpos' bombs (9011) wearing
# their enemy's colour on their models. Every port is provided in each run. A piece, a state or a
# room event that falls fails with the quest and the run.
#   gallery_coverage.py <ovani-client>
import os, sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from main_job_run import run_json  # noqa: E402

client = sys.argv[1]
# The pieces each quest reaches in both runs, and in its solo run only.
FLOORS = {
    "9000": {"EnemyDeathIcon", "EnemyHealNumber", "EnemyEffectFlight"},
    "9004": {"EnemyEffectAttributeMaterial"},
    "9011": {"EnemyEffectAttributeMaterial"},
    "9013": {"EnemyEventMove", "EnemyEventEscape"},
    "9020": {"CameraTargetOfBallInPlay", "CutInVoices", "CharacterCutInLent"},
    "9029": set(),
    "9030": set(),
    "9031": set(),
    "9034": set(),
    "9037": set(),
}
# The battle states each quest enters in both runs.
STATES = {"9029": {"ReturnShotEvent"}}
SOLO_ONLY = {"9020": {"SpecialMoveCardIllust"}}
# The room events each quest's room of two sends and handles.
ROOM_EVENTS = {"9030": {"ReappearChild"}, "9031": {"EliminationMultiEnemyGroup"}, "9034": {"CreateChildObject", "StashObstacle"},
               "9037": {"UndergroundBossSink", "EliminationEnemyGroup", "ReviveEnemyGroup"}}
RUNS = [(quest, room) for quest in FLOORS for room in (False, True)]


def run(quest, room):
    # The gallery's own bounds (scripts/test.sh): its quests are longer than the main job's.
    args = ["--quest", quest] + (["--room", "2", "--frames", "54000"] if room else ["--frames", "3600", "--battle-frames", "54000"])
    proc, events = run_json(client, args)
    name = f"quest {quest} {'in a room of two' if room else 'solo'}"
    failures = []
    if proc.returncode != 0:
        failures.append(f"{name}: exit {proc.returncode}; last lines: {proc.stdout.splitlines()[-3:]}")
    blocks = [e for e in events if e.get("event") == "coverage"]
    if len(blocks) != 1:
        return failures + [f"{name}: {len(blocks)} coverage blocks"]
    pieces = blocks[0].get("pieces", {})
    if pieces.get("of") != 24:
        failures.append(f"{name}: {pieces.get('of')} presentation pieces in the catalogue, not 24")
    want = FLOORS[quest] | (set() if room else SOLO_ONLY.get(quest, set()))
    lost = sorted(want - set(pieces.get("reached", [])))
    if lost:
        failures.append(f"{name}: presentation pieces not run: {', '.join(lost)}")
    lost_states = sorted(STATES.get(quest, set()) - set(blocks[0].get("states", {}).get("reached", [])))
    if lost_states:
        failures.append(f"{name}: battle states not entered: {', '.join(lost_states)}")
    if room:
        for figure in ("eventsSent", "eventsHandled"):
            lost_events = sorted(ROOM_EVENTS.get(quest, set()) - set(blocks[0].get(figure, {}).get("reached", [])))
            if lost_events:
                failures.append(f"{name}: room events not in {figure}: {', '.join(lost_events)}")
    reports = [e for e in events if e.get("event") == "ports"]
    if len(reports) != 1 or reports[0]["missing"]:
        failures.append(f"{name}: ports not provided: {reports}")
    return failures


with ThreadPoolExecutor(max_workers=3) as pool:
    failures = [f for fs in pool.map(lambda r: run(*r), RUNS) for f in fs]
for f in failures:
    print(f)
print("gallery presentation pieces:", "FAILED" if failures else f"every floor met over {len(RUNS)} runs")
sys.exit(1 if failures else 0)
