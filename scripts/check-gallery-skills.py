#!/usr/bin/env python3
"""Every enemy skill that has an actuator fires in some run of the kind gallery, alone and in a
room of two: read from the coverage blocks of the gallery runs' JSON traces (scripts/test.sh
writes them as <build>/gallery-<quest>-solo.json and -room.json), whose "enemySkills" figure names
the actuators' ids with what each run reached.

Skills no gallery quest fires yet are named in STILL_SILENT with why; one of them that starts
firing, alone and in a room, fails the check too, so that the list only shrinks.

    check-gallery-skills.py BUILD_DIR
"""
import glob
import json
import os
import sys

# Enemy skill id -> why no gallery run fires it yet.
STILL_SILENT = {
}


def reached(build, kind):
    """({id reached by some run}, {id in the catalogue}, [problems]) over the runs of one kind."""
    got, catalogue, problems = set(), set(), []
    paths = sorted(glob.glob(os.path.join(build, "gallery-*-%s.json" % kind)))
    if not paths:
        problems.append("no gallery %s runs in %s" % (kind, build))
    for path in paths:
        blocks = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if '"coverage"' not in line:
                    continue
                try:
                    event = json.loads(line)
                except ValueError:
                    continue
                if event.get("event") == "coverage" and "enemySkills" in event:
                    blocks.append(event["enemySkills"])
        if len(blocks) != 1:
            problems.append("%s: %d coverage blocks with enemy skills" % (os.path.basename(path), len(blocks)))
            continue
        got |= {int(i) for i in blocks[0]["reached"]}
        catalogue |= {int(i) for i in blocks[0]["reached"] + blocks[0]["missing"]}
    return got, catalogue, problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    failures = []
    fired = {}
    for kind in ("solo", "room"):
        got, catalogue, problems = reached(build, kind)
        failures += problems
        fired[kind] = got
        silent = sorted(catalogue - got - set(STILL_SILENT))
        if silent:
            failures.append("enemy skills with an actuator that fire in no gallery %s run: %s" % (kind, silent))
        unknown = sorted(set(STILL_SILENT) - catalogue) if catalogue else []
        if unknown:
            failures.append("STILL_SILENT names skills without an actuator: %s" % unknown)
    woken = sorted(set(STILL_SILENT) & fired["solo"] & fired["room"])
    if woken:
        failures.append("enemy skills now firing alone and in a room; take them off STILL_SILENT: %s" % woken)
    for f in failures:
        print("gallery enemy skills: " + f)
    if not failures:
        both = fired["solo"] & fired["room"]
        print("gallery enemy skills: %d fire alone and in a room; %d still silent" % (len(both), len(STILL_SILENT)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
