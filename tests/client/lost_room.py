#!/usr/bin/python3
# A room of four client processes (`ovani-client --room-client SEAT`) against the stand-in
# real-time server in a process of its own, in which something goes wrong mid-battle: the host's
# process is killed, the turn player's process is killed, a plain member's process is killed, a
# member's connection is dropped by the server, or the server drops one while the battles are
# still loading, closes a member's channel, or loses it and refuses its rejoin, or a member is
# killed or dropped as it stands at the union vorch's timing gauge (the seat holds there on its
# own, so the harm comes at that point of the battle, not at a moment of the wall clock). Every
# client that loses its room shows the room's dialog, its player answers it,
# and its battle starts again solo and plays on to its win; every client that keeps its room
# (the host takes a plain member's slots over) plays on in the room to its win. Either way each
# surviving client ends in Finish having sent exactly one finish request. Nothing is left running.
#   lost_room.py <ovani-realtime-standin> <ovani-client> [case ...]
import json, os, re, subprocess, sys, time

from seat_processes import port_of, start_reader, stop_all, wait_for

standin, client = sys.argv[1], sys.argv[2]
wanted_cases = sys.argv[3:]
SEATS = 4
USERS = ["uA", "uB", "uC", "uD"]
ROOM = "room-run"  # the room the seats' host makes
GUARD_SECONDS = 90  # only a guard for a stuck process
FRAMES = "100000"


def events(kept, kind):
    out = []
    for line in kept:
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e.get("event") == kind:
            out.append(e)
    return out


def turn_of(digest):
    m = re.search(r"\bplayer=(\d+)", digest.get("state", ""))
    return int(m.group(1)) if m else None


def run(name, act, lost_by, hold=None):
    """One room; `act(server_control, seats)` does the harm once the battles are under way and
    returns the seats it killed; `lost_by(killed)` names the survivors that must lose their room;
    `hold`, when given, is (seat, barrier): that seat holds once it has arrived at the barrier,
    so that the harm is done there. True when every survivor ends as it should."""
    deadline = time.time() + GUARD_SECONDS
    procs = []
    server = subprocess.Popen([standin, "--port", "0", "--controls", "--max-seconds", str(GUARD_SECONDS + 10)],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    procs.append(server)
    try:
        port = port_of(server)
        if port is None:
            print("%s: the stand-in printed no port" % name)
            return False

        def control(c):
            server.stdin.write(json.dumps(c) + "\n")
            server.stdin.flush()
            return json.loads(server.stdout.readline())

        url = "ws://127.0.0.1:%d" % port
        seats = []
        for seat in range(SEATS):
            held = ["--hold-at", hold[1]] if hold and hold[0] == seat else []
            p = subprocess.Popen([client, "--headless", "--json", "--frames", FRAMES, "--room-client", str(seat),
                                  "--realtime-url", url] + held,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            procs.append(p)
            q = start_reader(p)
            s = {"proc": p, "lines": q, "kept": [], "seat": seat}
            seats.append(s)
            step = "room made" if seat == 0 else "joined"
            if not wait_for(q, s["kept"], lambda l: '"step":"%s"' % step in l, deadline):
                print("%s: seat %d never reported %r:\n%s" % (name, seat, step, "".join(s["kept"][-20:])))
                return False
        killed = act(control, seats, deadline)
        if killed is None:
            print("%s: the harm could not be done" % name)
            return False
        must_lose = lost_by(killed)
        ok = True
        for s in seats:
            if s["seat"] in killed:
                continue
            p = s["proc"]
            wait_for(s["lines"], s["kept"], lambda l: False, deadline)
            try:
                p.wait(timeout=max(1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                print("%s: seat %d did not end in time:\n%s" % (name, s["seat"], "".join(s["kept"][-20:])))
                return False
            outcome = events(s["kept"], "outcome")
            if p.returncode != 0 or len(outcome) != 1:
                print("%s: seat %d exited %s:\n%s" % (name, s["seat"], p.returncode, "".join(s["kept"][-30:])))
                ok = False
                continue
            o = outcome[0]
            lost = s["seat"] in must_lose
            fine = o["state"] == "Finish" and o["finishes"] == 1 and o["retires"] == 0 and o["solo"] == lost
            fine = fine and (o["dialogs"] >= 1 if lost else o["dialogs"] == 0)
            # A solo battle starts again from its opening.
            fine = fine and (not lost or o["states"].split(",")[:1] == ["Wait"])
            if not fine:
                print("%s: seat %d (%s) ends %s" % (name, s["seat"], "must go solo" if lost else "keeps its room", o))
                ok = False
        if ok:
            print("%s: seats %s played on solo, seats %s in the room, each to its win with one finish request"
                  % (name, sorted(must_lose), sorted(set(range(SEATS)) - set(killed) - set(must_lose))))
        return ok
    finally:
        stop_all(procs)


def digests_seen(seat, count, deadline, where=lambda d: True):
    """Waits until `seat` has recorded `count` digests meeting `where`; the last of them, or None."""
    found = []

    def wanted(line):
        try:
            e = json.loads(line)
        except ValueError:
            return False
        if e.get("event") == "digest" and where(e):
            found.append(e)
        return len(found) >= count

    if not wait_for(seat["lines"], seat["kept"], wanted, deadline):
        return None
    return found[-1]


def kill(seat):
    seat["proc"].kill()
    seat["proc"].wait()


def kill_host(control, seats, deadline):
    if digests_seen(seats[1], 6, deadline) is None:
        return None
    kill(seats[0])
    return {0}


def kill_turn_player(control, seats, deadline):
    # The turn player of a turn whose slot is not the host's: its slot's owner is named by the
    # room's deck order, which every seat shares; the slot's own client is the one serving it, so
    # the seat whose own serves go out then is found from the room's order of joining (slot k
    # belongs to seat k in the fixtures' deck order).
    d = digests_seen(seats[1], 1, deadline, lambda e: turn_of(e) not in (None, 0) and "Play" in e.get("barrier", ""))
    if d is None:
        d = digests_seen(seats[1], 1, deadline, lambda e: turn_of(e) not in (None, 0))
    if d is None:
        return None
    seat = turn_of(d)
    kill(seats[seat])
    return {seat}


def kill_member(control, seats, deadline):
    # A plain member, once the second member's slot has the turn (after the first turn's union
    # vorch, whose gauge has named cases of its own).
    if digests_seen(seats[0], 1, deadline, lambda e: turn_of(e) == 1) is None:
        return None
    kill(seats[2])
    return {2}


# The union vorch's timing gauge: each member's turn at it waits at this barrier for every client.
GAUGE = "Ovani.InGameUITeamSkillGaugeController+WaitFor.CursorMove"


def held_at(seat, deadline):
    return wait_for(seat["lines"], seat["kept"], lambda l: '"step":"holding"' in l, deadline)


def kill_member_at_gauge(control, seats, deadline):
    # A plain member (not the third seat, whose turn the first wave's union vorch is), once it
    # stands at the timing gauge with its own stop still to come.
    if not held_at(seats[1], deadline):
        return None
    kill(seats[1])
    return {1}


def drop_at_gauge(control, seats, deadline):
    # The server drops a plain member's connection while it stands at the timing gauge: that
    # member loses its room there and plays on solo; the others keep theirs.
    if not held_at(seats[3], deadline):
        return None
    if not control({"control": "drop", "user": USERS[3]}).get("ok"):
        return None
    return set()


def drop_connection(control, seats, deadline):
    # The server drops a plain member's connection once the second member's slot has the turn:
    # that member loses its room, the others keep theirs.
    if digests_seen(seats[0], 1, deadline, lambda e: turn_of(e) == 1) is None:
        return None
    if not control({"control": "drop", "user": USERS[3]}).get("ok"):
        return None
    return set()


def drop_while_loading(control, seats, deadline):
    # As soon as the game has started, before any battle has passed its first barrier.
    if not wait_for(seats[3]["lines"], seats[3]["kept"], lambda l: '"step":"game started"' in l, deadline):
        return None
    if not control({"control": "drop", "user": USERS[3]}).get("ok"):
        return None
    return set()


def channel_closed(control, seats, deadline):
    # The server closes a plain member's channel while the host's slot has the turn.
    if digests_seen(seats[0], 6, deadline, lambda e: turn_of(e) == 0) is None:
        return None
    if not control({"control": "channel", "user": USERS[3], "room": ROOM, "event": "phx_close"}).get("ok"):
        return None
    return set()


def channel_errored(control, seats, deadline):
    # The server loses a plain member's channel and refuses its rejoin.
    if digests_seen(seats[0], 6, deadline, lambda e: turn_of(e) == 0) is None:
        return None
    if not control({"control": "fail", "event": "phx_join", "status": 1}).get("ok"):
        return None
    if not control({"control": "channel", "user": USERS[3], "room": ROOM, "event": "phx_error"}).get("ok"):
        return None
    return set()


CASES = {
    # name: (the harm, the survivors that lose their room given the killed seats[, the hold])
    "host killed": (kill_host, lambda killed: {1, 2, 3}),
    "turn player killed": (kill_turn_player, lambda killed: set(range(SEATS)) - killed),
    "plain member killed": (kill_member, lambda killed: set()),
    "connection dropped": (drop_connection, lambda killed: {3}),
    "connection dropped while loading": (drop_while_loading, lambda killed: {3}),
    "channel closed by the server": (channel_closed, lambda killed: {3}),
    "channel errored, rejoin refused": (channel_errored, lambda killed: {3}),
    # A plain member killed, or its connection dropped, as it stands at the timing gauge: the host
    # stops for it, and the others leave the gauge together whichever of them began it before
    # hearing of the departure.
    "connection dropped at the timing gauge": (drop_at_gauge, lambda killed: {3}, (3, GAUGE)),
    "plain member killed at the timing gauge": (kill_member_at_gauge, lambda killed: set(), (1, GAUGE)),
}

results = []
for name, (act, lost_by, *hold) in CASES.items():
    if wanted_cases and name not in wanted_cases:
        continue
    results.append(run(name, act, lost_by, *hold))
sys.exit(0 if results and all(results) else 1)
