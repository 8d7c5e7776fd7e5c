#!/usr/bin/python3
# The main job's coverage block holds its floors: what the shipping client's battles reach, as the
# client itself counted it (the director's state changes, the play snapshots written, the
# director's presentation objects, the room's events sent and handled). It plays a solo win, a
# solo defeat (a paid continue, then the game over), a battle killed mid-way and taken up by the
# next run, a room of two that wins and one that loses, each with --json, and checks that every state, save point, object and event code listed below
# was reached, and that the room's lobby pushes were heard by both members: a figure that falls fails with the names it lost. The lists grow as the battle does;
# a name is never taken out to make the test pass.
#   main_job_coverage.py <ovani-client>
import json, os, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from main_job_run import run_json  # noqa: E402

client = sys.argv[1]
failures = []

# Every state a solo win and a solo defeat reach between them.
SOLO_STATES = {
    "Wait", "Start", "OpeningProgress", "OpeningTalk", "DispInformation", "EnemyAppear", "EnemyActiveSkillTriggerSign",
    "ItemAppear", "EnemyPrank", "ServiceShot", "PlayWait", "Play", "WaitItemNextPosition", "ItemNextPosition",
    "WaitWaveResult", "PlayerChange", "EnemyAttack", "WaitNextTurn", "BossWarning", "WaitBossDead", "BossDead", "Finish",
    "Turnover", "Continue", "ContinueYes", "Gameover", "UnionVorchPerformance", "BallReturn", "SpecialShotPerformance",
}
# The save points a solo battle writes between its win and its defeat: all but ServiceShotWait,
# which only a device that is not the turn player writes (a room's, and a room writes no play
# snapshot).
SOLO_SAVE_POINTS = {
    "ServiceShot", "WaitWaveResult", "PlayerChange", "ItemAppear", "ItemNextPosition", "Continue", "ContinueYes",
    "WaitBossDead", "BossDead",
}
# The director makes all 17 of its presentation objects in every battle, solo and in a room.
OBJECTS = 17
# The presentation's pieces every battle runs, solo and in a room: the balls' back point and
# marker, the stage-start, player-change and result events; the enemies' life gauges, the boss's
# target marker, the damage flash, the attention icon, the turn skills' list and the enemies'
# renderers in their attribute's colour (the wave's red and green enemies); the character
# cut-ins the battle screen loads and lends to its cut-ins, and the lines the cut-ins say (the
# union vorch's stops and navigator in every battle).
PIECES = {"BallBackPosition", "MarkerEffect", "StageStartEvent", "PlayerChangeEvent", "ResultEvent", "EnemyLifeGauge",
          "EnemyTargetMarker", "EnemyDamageFlash", "EnemyAttentionIcon", "EnemyTurnSkillInfo", "EnemyAttributeMaterial", "CharacterCutIns",
          "CharacterCutInLent", "CutInVoices"}
# A solo battle also meets the stage's mascot, and its gauge pays for a special shot: the camera
# frames the ball made in play and the special move's cut-in shows the card's picture. The pieces
# quest 903 never meets (no death icon, heal number, skill effect flight, event move or escape,
# no enemy effect with a model in the enemy's colour) hold their floors over the kind gallery
# (gallery_coverage.py).
SOLO_PIECES = PIECES | {"CardIllustManager", "Mascot", "CameraTargetOfBallInPlay", "SpecialMoveCardIllust"}
PIECE_CATALOGUE = 24
# The room's states beyond the solo ones, and the event codes a room's win and defeat send and
# handle between them.
ROOM_STATES = {"ServiceShotWait", "TurnAnnounce", "UnionVorchPerformance", "BallReturn"}
ROOM_EVENTS = {
    "StartWaitingState", "CreateObject", "DestroyObject", "WaveTime", "WaveTurn", "AddCardChargeValue", "FinishGame",
    "GoPlay", "WaitWaveResult", "WaveResult", "BallState", "CheckNextTurn", "ShotSimulated", "ExitShot",
    "BallDispScale", "IncWaveIndex", "BallInfo", "BallPosition", "EffectCreate", "HitStopTime", "PlayerAttack",
    "PlayerStateChange", "EnemyDamage", "SSInfo", "EnemyAppearFinish", "Turnover", "Continue", "ContinueYes",
    "Gameover", "TurnAnnounce", "EnemyTurnAction", "RestoreObstacle", "BallDecTransfixCounter", "DecrementDeckHp",
    "ExitItemNextPosition", "FloorCountdown", "Stamp", "CreateChildObject", "ItemGet", "AssistInfo",
    "TeamSkillPerformance", "TeamSkillJudge", "BallReturn", "DispGuardUI",
}


LOBBIES = {}


def run(name, args):
    proc, events = run_json(client, args)
    LOBBIES[name] = [e["step"] for e in events if e.get("event") == "lobby"]
    blocks = [e for e in events if e.get("event") == "coverage"]
    if proc.returncode != 0:
        failures.append(f"{name}: exit {proc.returncode}; last lines: {proc.stdout.splitlines()[-3:]}; "
                        f"stderr: {proc.stderr[-1000:]}")
    if len(blocks) != 1:
        failures.append(f"{name}: {len(blocks)} coverage blocks")
        return {}
    block = blocks[0]
    for figure in ("states", "savePoints", "objects", "pieces") + (("eventsSent", "eventsHandled") if "--room" in args else ()):
        f = block.get(figure)
        if not f or f["of"] != len(f["reached"]) + len(f["missing"]):
            failures.append(f"{name}: figure {figure} malformed: {f}")
    reports = [e for e in events if e.get("event") == "ports"]
    if len(reports) != 1 or reports[0]["missing"]:
        failures.append(f"{name}: ports not provided: {reports}")
    return block


def reached(blocks, figure):
    out = set()
    for b in blocks:
        out |= set(b.get(figure, {}).get("reached", []))
    return out


def floor(what, want, got):
    lost = sorted(set(want) - got)
    if lost:
        failures.append(f"{what}: fell below its floor, not reached: {', '.join(lost)}")


win = run("solo win", [])
defeat = run("solo defeat", ["--defeat"])
with tempfile.TemporaryDirectory() as device:
    run("solo battle killed", ["--data-root", device, "--interrupt-at", "300"])
    resumed = run("solo battle resumed", ["--data-root", device])
room_win = run("room of two", ["--room", "2"])
room_defeat = run("room of two, lost", ["--room", "2", "--defeat"])

for name, block, catalogue in (("solo win", win, 35), ("solo defeat", defeat, 35), ("room of two", room_win, 35),
                                ("room of two, lost", room_defeat, 35)):
    if block and block["states"]["of"] != catalogue:
        failures.append(f"{name}: the director has {block['states']['of']} states, not {catalogue}")
    if block and len(block["objects"]["reached"]) < OBJECTS:
        failures.append(f"{name}: presentation objects made {len(block['objects']['reached'])} of 17; "
                        f"not made: {', '.join(block['objects']['missing'])}")
    if block and block["savePoints"]["of"] != 10:
        failures.append(f"{name}: {block['savePoints']['of']} save points, not 10")
    if block and block["pieces"]["of"] != PIECE_CATALOGUE:
        failures.append(f"{name}: {block['pieces']['of']} presentation pieces, not {PIECE_CATALOGUE}")
for name, block in (("solo win", win), ("room of two", room_win)):
    floor(f"{name}: presentation pieces", PIECES, reached([block], "pieces"))
# A solo battle comes through the title, which starts the card illustration service; the room
# run's seats start their battles directly.
floor("solo win: presentation pieces", SOLO_PIECES, reached([win], "pieces"))
floor("solo states (a win and a defeat)", SOLO_STATES, reached([win, defeat], "states"))
floor("solo save points (a win and a defeat)", SOLO_SAVE_POINTS, reached([win, defeat], "savePoints"))
if win and "Finish" not in win["states"]["reached"]:
    failures.append("solo win: never reached Finish")
if defeat and not {"Continue", "ContinueYes", "Gameover"} <= set(defeat["states"]["reached"]):
    failures.append("solo defeat: no continue before the game over")
# The shot's release sound, which the release's room event names, plays through the application's
# sound manager (its cue is in the packaged sound catalogue) at every release.
if win and "se_vorch_shot" not in win.get("sounds", {}):
    failures.append(f"solo win: the shot's release sound was not heard: {sorted(win.get('sounds', {}))}")
# The aim's guide sound plays as the scripted player turns its aim through the guide's steps.
if win and "se_serve_shot_guide" not in win.get("sounds", {}):
    failures.append(f"solo win: the aim's guide sound was not heard: {sorted(win.get('sounds', {}))}")
# The first waves' kinds sound as they act: the shield bumpo's guard (se_no_damage), the bumper's
# spring and the bubble's drift.
for cue, what in (("50000", "the shield's guard"), ("60003", "the bumper's spring"), ("50044", "the bubble's drift")):
    if win and cue not in win.get("sounds", {}):
        failures.append(f"solo win: {what} ({cue}) was not heard: {sorted(win.get('sounds', {}))}")
# The card-get sound plays as a ball takes a skill panel (the scripted player aims at them).
if win and "se_btl_card_get" not in win.get("sounds", {}):
    failures.append(f"solo win: the card-get sound was not heard: {sorted(win.get('sounds', {}))}")
# In a room the release is the room event's sound, played on every member through the room's
# sound port by each seat's own application sound manager: both seats hear every release.
if room_win and room_win.get("sounds", {}).get("se_vorch_shot", 0) < 2:
    failures.append(f"room of two: the shot's release sound was not heard on both seats: {room_win.get('sounds', {})}")
# The room screen's pushes before the start (the room's privacy, the deck order, the players'
# updates, the stamps), each heard by both members of a room of two.
for name in ("room of two", "room of two, lost"):
    steps = LOBBIES.get(name, [])
    for wanted in ("room private,open heard by uA,uB", "deck order ", "players of uA,uB heard by uA,uB",
                   "stamps sent; uA heard "):
        if not any(s.startswith(wanted) for s in steps):
            failures.append(f"{name}: no lobby step {wanted!r}: {steps}")
    for s in steps:
        if s.startswith("stamps sent;"):
            for heard in s.split("; ")[1:]:
                if sorted(heard.split(" ")[2:]) != ["uA:0", "uB:1"]:
                    failures.append(f"{name}: a member did not hear both stamps: {s}")
floor("resumed states", {"Resume", "Finish"}, reached([resumed], "states"))
floor("room states", ROOM_STATES, reached([room_win, room_defeat], "states"))
for figure in ("eventsSent", "eventsHandled"):
    floor(f"room event codes ({figure})", ROOM_EVENTS, reached([room_win, room_defeat], figure))
    for block in (room_win, room_defeat):
        if block and block[figure]["of"] != 83:
            failures.append(f"room: the event catalogue has {block[figure]['of']} codes, not 83")

for f in failures:
    print(f)
summary = {name: {k: len(b[k]["reached"]) for k in ("states", "savePoints", "objects", "pieces", "eventsSent", "eventsHandled")
                  if k in b} for name, b in (("solo win", win), ("solo defeat", defeat), ("room", room_win),
                                             ("room defeat", room_defeat)) if b}
print("coverage:", json.dumps(summary))
print("main job coverage:", "FAILED" if failures else "every floor met")
sys.exit(1 if failures else 0)
