#!/usr/bin/env python3
"""Prints what a build cost, from the build folder's .ninja_log: the slowest translation units
and the seconds spent compiling all of them. Ninja logs each job's wall time, which is its CPU
time while the machine has a core free for every job; on a busier machine both figures grow.
A build configured with -DOVANI_BUILD_COST=ON also records each compilation's CPU seconds and
peak memory (scripts/compile-cost.sh); the report then shows those.

    build-cost.py BUILD_DIR [COUNT]      the report (always succeeds)
    build-cost.py --check BUILD_DIR      the budget: fails, naming each file and its figure, when
                                         one compilation passes its limit of CPU seconds or peak
                                         memory (needs the recorded costs)

Each output counts once, at its latest build; an incremental build therefore reports what the
tree as a whole last cost, not only what this run rebuilt.
"""
import pathlib
import shutil
import subprocess
import sys

# The budget of one compilation. A compilation's CPU seconds depend on the machine and on how
# busy it was (the same tree's heaviest test unit took 40 CPU-s on a quiet workstation and 64 on
# a loaded eight-core runner), so the CPU limit is set against the build's own mean project
# compilation (header-check units left out), measured in the same run on the same machine: a file
# fails when it costs more than CPU_LIMIT_MEANS times that mean, and never below
# CPU_FLOOR_SECONDS. Today the mean is 7-11 CPU-s and the heaviest ordinary units (the battle's
# room tests, the serialization families) 5-6 means, so only a file that really went wrong passes
# the limit. Peak memory does not change with load; its limit stays absolute.
CPU_LIMIT_MEANS = 8.0
CPU_FLOOR_SECONDS = 60.0
MEMORY_LIMIT_MB = 2560
# Files allowed more, each with its reason (CPU in means, memory in MB). The master registry
# instantiates the table codec and the lookups of every master table in one unit (about 8.5 means
# and 2.3 GB today); split it by table family before it nears its allowance.
# The three Beast units instantiate the WebSocket, HTTP and TLS stream templates for the whole
# client or stand-in in one place each, so that no other file includes Beast (about 5-8 means).
ALLOWANCES = {
    "data/master/MasterRegistry.cpp": (16.0, 3584),
    "engine/net/WebSocket.cpp": (13.0, 3072),
    "tests/fixtures/servers/RealtimeServer.cpp": (13.0, 3072),
    "tests/fixtures/servers/LoopbackServer.cpp": (13.0, 3072),
}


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


def read_cost(build: pathlib.Path, output: str):
    """(CPU seconds, peak MB) that compile-cost.sh recorded for an output, or None."""
    try:
        fields = (build / (output + ".cost")).read_text(encoding="utf-8").split()
        user, system, peak_kb = float(fields[-3]), float(fields[-2]), int(fields[-1])
    except (OSError, ValueError, IndexError):
        return None
    return user + system, peak_kb / 1024.0


def limits_for(output: str, mean_cpu: float):
    """(CPU seconds, peak MB) allowed to one output in a build whose mean compilation took
    mean_cpu CPU seconds."""
    means, memory = CPU_LIMIT_MEANS, MEMORY_LIMIT_MB
    for source, allowance in ALLOWANCES.items():
        if output.endswith("/" + source + ".o"):
            means, memory = allowance
            break
    return max(CPU_FLOOR_SECONDS, means * mean_cpu), memory


def batch_units(build: pathlib.Path, output: str) -> int:
    """How many units a batched test compilation (CMake's Unity/ sources) holds; 1 for any other."""
    if "/Unity/" not in output:
        return 1
    source = build / output[: -len(".o")]
    try:
        count = sum(1 for line in source.read_text(encoding="utf-8").splitlines() if line.startswith("#include"))
    except OSError:
        return 1
    return max(1, count)


def compiled(steps):
    return {out: secs for out, secs in steps.items() if out.endswith((".o", ".gch", ".pch"))}


def check(build: pathlib.Path, steps) -> int:
    units = compiled(steps)
    costs = {out: read_cost(build, out) for out in units}
    # A batch of test units is held to the budget of its units, CPU shared among them; its peak
    # memory is one compiler's, held to the limit of a file.
    measured = {out: (cost[0] / batch_units(build, out), cost[1]) for out, cost in costs.items() if cost is not None}
    if not measured:
        print(f"build budget: no recorded costs in {build}: configure it with -DOVANI_BUILD_COST=ON")
        return 2
    project = [cpu for out, (cpu, _) in measured.items() if "/header-check/" not in out]
    mean_cpu = sum(project) / len(project) if project else 0.0
    over = []
    for out, (cpu, peak) in sorted(measured.items()):
        cpu_limit, memory_limit = limits_for(out, mean_cpu)
        if cpu > cpu_limit:
            over.append(f"build budget: {out}: {cpu:.1f} CPU-s, over the limit of {cpu_limit:.0f}")
        if peak > memory_limit:
            over.append(f"build budget: {out}: {peak:.0f} MB peak memory, over the limit of {memory_limit} MB")
    worst_cpu = max(measured.items(), key=lambda item: item[1][0])
    worst_peak = max(measured.items(), key=lambda item: item[1][1])
    for line in over:
        print(line)
    unmeasured = len(units) - len(measured)
    print(f"build budget: {len(measured)} compilations measured" +
          (f" ({unmeasured} without a record)" if unmeasured else "") +
          f"; most CPU {worst_cpu[1][0]:.1f} s ({worst_cpu[0]}), most memory {worst_peak[1][1]:.0f} MB "
          f"({worst_peak[0]}); mean project compilation {mean_cpu:.1f} CPU-s; limits "
          f"{CPU_LIMIT_MEANS:.0f} means ({max(CPU_FLOOR_SECONDS, CPU_LIMIT_MEANS * mean_cpu):.0f} CPU-s here, "
          f"at least {CPU_FLOOR_SECONDS:.0f}) and {MEMORY_LIMIT_MB} MB a file")
    return 1 if over else 0


def main() -> int:
    arguments = sys.argv[1:]
    checking = bool(arguments) and arguments[0] == "--check"
    if checking:
        arguments = arguments[1:]
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(arguments[0])
    count = int(arguments[1]) if len(arguments) > 1 else 15
    log = build / ".ninja_log"
    if not log.exists():
        print(f"build cost: no {log}")
        return 2 if checking else 0
    steps = read_log(log)
    outputs = current_outputs(build)
    if outputs is not None:
        steps = {out: secs for out, secs in steps.items() if out in outputs}
    if checking:
        return check(build, steps)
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
        cost = read_cost(build, out)
        measured = f"  ({cost[0]:.1f} CPU-s, {cost[1]:.0f} MB)" if cost else ""
        print(f"  {secs:7.1f} s  {out}{measured}")
    costs = {out: read_cost(build, out) for out in units}
    peaks = sorted(((cost[1], out) for out, cost in costs.items() if cost), reverse=True)[:min(count, 5)]
    if peaks:
        print("most memory:")
        for peak, out in peaks:
            print(f"  {peak:7.0f} MB {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
