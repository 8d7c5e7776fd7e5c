#!/usr/bin/env python3
"""Prints what a build cost, from the build folder's .ninja_log: the slowest translation units
and the seconds spent compiling all of them. Ninja logs each job's wall time, which is its CPU
time while the machine has a core free for every job; on a busier machine both figures grow.

    build-cost.py BUILD_DIR [COUNT]

Each output counts once, at its latest build; an incremental build therefore reports what the
tree as a whole last cost, not only what this run rebuilt.
"""
import pathlib
import shutil
import subprocess
import sys


def read_log(path: pathlib.Path):
    latest = {}
    with path.open(encoding="utf-8", errors="replace") as log:
        header = log.readline()
        if not header.startswith("# ninja log v"):
            raise SystemExit(f"{path}: not a ninja log")
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            start, end, output = int(fields[0]), int(fields[1]), fields[3]
            latest[output] = (end - start) / 1000.0
    return latest


def current_outputs(build: pathlib.Path):
    """What the build graph makes today, or None when ninja cannot say; outputs of files since
    removed stay in the log and are left out."""
    ninja = shutil.which("ninja")
    if not ninja:
        return None
    done = subprocess.run([ninja, "-C", str(build), "-t", "targets", "all"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return None
    return {line.rsplit(": ", 1)[0] for line in done.stdout.splitlines()}


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    log = build / ".ninja_log"
    if not log.exists():
        print(f"build cost: no {log}")
        return 0
    steps = read_log(log)
    outputs = current_outputs(build)
    if outputs is not None:
        steps = {out: secs for out, secs in steps.items() if out in outputs}
    # The header check's units are reported apart: they are not part of the default build.
    checks = {out: secs for out, secs in steps.items() if "/header-check/" in out}
    units = {out: secs for out, secs in steps.items()
             if out.endswith((".o", ".gch", ".pch")) and out not in checks}
    print(f"build cost of {build}: {len(units)} translation units, "
          f"{sum(units.values()):.0f} job-seconds compiling, "
          f"{sum(secs for out, secs in steps.items() if out not in checks):.0f} in all build steps")
    if checks:
        print(f"header check: {len(checks)} headers, {sum(checks.values()):.0f} job-seconds")
    print(f"slowest {min(count, len(units))}:")
    for out, secs in sorted(units.items(), key=lambda item: -item[1])[:count]:
        print(f"  {secs:7.1f} s  {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
