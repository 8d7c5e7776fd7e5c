#!/usr/bin/python3
# The room run as four client processes (`ovani-client --room-client SEAT`) against the stand-in
# real-time server in a process of its own, over loopback: each member starts once the one before
# it is in the room, every client must pass the same barriers with the same digests and end in
# Finish with the same score, its finish request naming all four players; once with prompt relays
# and once with every relay held back a while, and the two runs' digest streams must be equal:
# the shared state may not depend on how long a client waits for the others. Two more runs play
# the room's defeat (--defeat), prompt and held back alike: every seat goes through Continue,
# ContinueYes, Turnover again and Gameover, with equal digests, sends one retire request and no
# finish request, and leaves the room only once every member's battle has ended (an early leaver
# would show the others the lost room's dialog, which fails the seat). Every seat's scene change
# and battle order are the shipping ones, as each seat's port report names them. The frames a client spends
# waiting on the sockets follow the wall clock, so the clients get a frame budget far beyond the battle's own length:
# it only bounds a stuck run, as do the guards here. Each seat hears the room screen's lobby before the
# start as far as a seat can (its own news back, the host's before the game starts). Nothing is left running. With --keep DIR,
# every seat's whole output of every run is written to DIR (run-seatN.log), to read a failed run
# side by side with a passing one.
#   four_process_room.py <ovani-realtime-standin> <ovani-client> [--keep DIR]
import json, os, subprocess, sys, time

from seat_processes import port_of, start_reader, stop_all, wait_for

standin, client = sys.argv[1], sys.argv[2]
keep_dir = None
if len(sys.argv) == 5 and sys.argv[3] == "--keep":
    keep_dir = sys.argv[4]
elif len(sys.argv) != 3:
    sys.exit("usage: four_process_room.py <ovani-realtime-standin> <ovani-client> [--keep DIR]")
SEATS = 4
GUARD_SECONDS = 60  # only a guard for a stuck process: a run takes a second or two
FRAMES = "100000"


def events(kept):
    out = []
    for line in kept:
        try:
            out.append(json.loads(line))
        except ValueError:
            pass
    return out


def in_order(states, wanted):
    """Whether `wanted` occurs in `states` in that order (others may come between)."""
    it = iter(states)
    return all(any(s == w for s in it) for w in wanted)


SHIPPING_PORTS = {
    "Ovani::Network::Ports::ISceneTransition": "Ovani::TransitionRoomScene",
    "Ovani::Network::Ports::IBattleOrder": "Ovani::Battle::QuestDataOrder",
}


def keep(delay_ms, defeat, kept):
    """Writes each seat's output of this run to the --keep folder, when one was given."""
    if keep_dir is None:
        return
    os.makedirs(keep_dir, exist_ok=True)
    for seat, lines in enumerate(kept):
        name = "%s-%dms-seat%d.log" % ("defeat" if defeat else "win", delay_ms, seat)
        with open(os.path.join(keep_dir, name), "w") as f:
            f.writelines(lines)


def run(delay_ms, defeat=False):
    """The room played once; returns seat 0's digest stream, or None when the run failed."""
    deadline = time.time() + GUARD_SECONDS
    procs = []
    server = subprocess.Popen([standin, "--port", "0", "--max-seconds", str(GUARD_SECONDS + 10),
                               "--relay-delay-ms", str(delay_ms)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    procs.append(server)
    try:
        port = port_of(server)
        if port is None:
            print("the stand-in printed no port")
            return None
        url = "ws://127.0.0.1:%d" % port
        clients, queues, kept = [], [], []
        for seat in range(SEATS):
            p = subprocess.Popen([client, "--headless", "--json", "--frames", FRAMES, "--room-client", str(seat),
                                  "--realtime-url", url] + (["--defeat"] if defeat else []),
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            procs.append(p)
            q = start_reader(p)
            clients.append(p)
            queues.append(q)
            kept.append([])
            # The next member joins once this one is in: the seats follow the order of joining.
            step = "room made" if seat == 0 else "joined"
            if not wait_for(q, kept[seat], lambda l: '"step":"%s"' % step in l, deadline):
                print("seat %d never reported %r:\n%s" % (seat, step, "".join(kept[seat])))
                return None
        ok = True
        for seat, p in enumerate(clients):
            wait_for(queues[seat], kept[seat], lambda l: False, deadline)
            try:
                p.wait(timeout=max(1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                print("seat %d did not end in time" % seat)
                keep(delay_ms, defeat, kept)
                return None
            if p.returncode != 0:
                print("seat %d exited %s:\n%s" % (seat, p.returncode, "".join(kept[seat][-40:])))
                ok = False
        keep(delay_ms, defeat, kept)
        per_seat = [events(k) for k in kept]
        digests = [[(e["index"], e["barrier"], e["digest"]) for e in ev if e.get("event") == "digest"] for ev in per_seat]
        outcomes = [[e for e in ev if e.get("event") == "outcome"] for ev in per_seat]
        if len(digests[0]) < 3 or digests[0][0][1] != "Ovani.GameStateID.Wait":
            print("seat 0 passed too few barriers: %s" % digests[0])
            ok = False
        for seat in range(1, SEATS):
            if digests[seat] != digests[0]:
                print("seat %d's digests differ from seat 0's:\n%s\n%s" % (seat, digests[0], digests[seat]))
                # The shared state each held at the first barrier where they parted.
                lines = [[e.get("state", "") for e in ev if e.get("event") == "digest"] for ev in (per_seat[0], per_seat[seat])]
                for k, (mine, theirs) in enumerate(zip(digests[0], digests[seat])):
                    if mine != theirs:
                        print("barrier %d: seat 0 holds %s\nseat %d holds %s" % (k, lines[0][k], seat, lines[1][k]))
                        break
                ok = False
        for seat, o in enumerate(outcomes):
            if len(o) != 1:
                print("seat %d gave no outcome" % seat)
                ok = False
                continue
            if defeat:
                states = o[0]["states"].split(",")
                fine = (o[0]["state"] == "Gameover" and states[-1:] == ["Gameover"] and o[0]["finishPlayers"] == ""
                        and o[0]["retires"] == 1 and in_order(states, ["Continue", "ContinueYes", "Turnover", "Gameover"]))
            else:
                fine = o[0]["state"] == "Finish" and o[0]["finishPlayers"] == "uA,uB,uC,uD" and o[0]["retires"] == 0
            # Every member ends its battle before any leaves, and an ended battle is no lost room.
            fine = fine and o[0]["dialogs"] == 0
            if not fine:
                print("seat %d ends %s" % (seat, o[0]))
                ok = False
        # Each seat's scene change and battle order are the shipping ones (its battle order read
        # from the quest data of the game info the room announced), never a stand-in of the run's.
        for seat, ev in enumerate(per_seat):
            ports = [e for e in ev if e.get("event") == "ports"]
            served = {p["port"]: p["provider"] for p in (ports[0].get("providers", []) if len(ports) == 1 else [])}
            for port, shipping in SHIPPING_PORTS.items():
                if served.get(port) != shipping:
                    print("seat %d: %s served by %s, not %s" % (seat, port, served.get(port, "nothing reported"), shipping))
                    ok = False
        # The room screen's part before the start: the host's privacy change, deck order, player
        # and stamp heard back; each other seat's player and stamp heard back as it joined, and
        # the host's part heard before the start.
        users = ["uA", "uB", "uC", "uD"]
        for seat, ev in enumerate(per_seat):
            steps = [e["step"] for e in ev if e.get("event") == "lobby"]
            if seat == 0:
                wanted = ["room private,open heard by uA", "deck order ", "players of uA heard by uA",
                          "stamps sent; uA heard "]
                # Its own stamp among those heard (the others' may come before it, or after).
                stamps = [s for s in steps if s.startswith("stamps sent; uA heard ")]
                if not stamps or "uA:0" not in stamps[0].split(" ")[4:]:
                    print("seat 0 did not hear its own stamp: %s" % steps)
                    ok = False
            else:
                wanted = ["player and stamp %s:%d heard back by %s" % (users[seat], seat % 2, users[seat]),
                          "host's lobby heard by %s: room private,open" % users[seat]]
            for w in wanted:
                if not any(s.startswith(w) for s in steps):
                    print("seat %d: no lobby step %r in %s" % (seat, w, steps))
                    ok = False
        scores = {o[0]["score"] for o in outcomes if len(o) == 1}
        if len(scores) != 1:
            print("the scores differ: %s" % [o[0]["score"] for o in outcomes if o])
            ok = False
        if ok:
            print("relay delay %d ms: four processes pass %d barriers with equal digests, every seat in %s with "
                  "score %s" % (delay_ms, len(digests[0]), "Gameover" if defeat else "Finish", scores.pop()))
        return digests[0] if ok else None
    finally:
        stop_all(procs)


def same(prompt, held, what):
    if held == prompt:
        print("the prompt and the held-back %s pass the same %d barriers with equal digests" % (what, len(prompt)))
        return True
    # The first barrier where the runs part, with both digests.
    first = next((i for i, (a, b) in enumerate(zip(prompt, held)) if a != b), min(len(prompt), len(held)))
    print("the held-back %s's digests differ from the prompt one's from barrier %d:\n%s\n%s"
          % (what, first, prompt[first:first + 3], held[first:first + 3]))
    return False


prompt, held, lost, lost_held = run(0), run(40), run(0, defeat=True), run(40, defeat=True)
if None in (prompt, held, lost, lost_held):
    sys.exit(1)
sys.exit(0 if same(prompt, held, "wins") and same(lost, lost_held, "defeats") else 1)
