#!/usr/bin/python3
# Every port the shipping client asks for has a provider: the main job's solo battle (the session,
# then the battle of the fixture quest) and its room battle (--room 2) each end with the report of
# the ports their worlds asked for while nothing provided them, and it must be empty. A run with a
# port missing fails (exit 1) and lists the port, which this test prints.
#   port_report.py <ovani-client>
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from main_job_run import run_json  # noqa: E402

client = sys.argv[1]
failures = []


def run(name, args):
    proc, events = run_json(client, args)
    reports = [e for e in events if e.get("event") == "ports"]
    if len(reports) != 1:
        failures.append(f"{name}: {len(reports)} port reports (exit {proc.returncode}); stderr: {proc.stderr[-2000:]}")
        return events
    missing = reports[0]["missing"]
    if missing:
        listed = ", ".join(f"{p['port']} ({p['asked']})" for p in missing)
        failures.append(f"{name}: ports asked for and not provided: {listed}")
    if proc.returncode != 0:
        failures.append(f"{name}: exit {proc.returncode}; last lines: {proc.stdout.splitlines()[-3:]}")
    return events


solo = run("solo battle", [])
ends = [e for e in solo if e.get("event") == "battle-end"]
if not ends or not ends[-1].get("won") or ends[-1].get("finishRequests") != 1:
    failures.append(f"solo battle: not won with one finish request: {ends[-1:] }")

room = run("room of two", ["--room", "2"])
outcomes = [e for e in room if e.get("event") == "outcome"]
if len(outcomes) != 2 or any(o.get("state") != "Finish" for o in outcomes):
    failures.append(f"room of two: not every client ends in Finish: {outcomes}")

# The room's scene change and its battle order are the shipping ones in every seat: the room
# scene change over the application's scene switcher, and the order the battle's quest data
# gives (the card slots' owners of the room's game info). A run that put its own in their place
# would be served by another type, or by more than one.
SHIPPING = {
    "Ovani::Network::Ports::ISceneTransition": "Ovani::TransitionRoomScene",
    "Ovani::Network::Ports::IBattleOrder": "Ovani::Battle::QuestDataOrder",
    "Ovani::Network::Ports::IRoomDialogs": "Ovani::SystemRoomDialogs",
    "Ovani::IRoomConnection": "Ovani::RoomConnectionOfWorld",
}
reports = [e for e in room if e.get("event") == "ports"]
providers = reports[0].get("providers", []) if len(reports) == 1 else []
for port, shipping in SHIPPING.items():
    served = sorted({p["provider"] for p in providers if p.get("port") == port})
    if served != [shipping]:
        failures.append(f"room of two: {port} served by {served or 'nothing reported'}, not {shipping}")

for f in failures:
    print(f)
print("port report:", "FAILED" if failures else "every port asked for was provided, solo and in a room of two")
sys.exit(1 if failures else 0)
