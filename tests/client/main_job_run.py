# One run of the main job with --json, as the main job's tests make it: the process and its
# events, one decoded object per line (lines that are not JSON, such as a log, are skipped).
import json
import subprocess

GUARD_SECONDS = 240  # only a guard for a stuck run: each takes seconds


def run_json(client, args):
    proc = subprocess.run([client, "--headless", "--json"] + args, capture_output=True, text=True,
                          timeout=GUARD_SECONDS)
    events = []
    for line in proc.stdout.splitlines():
        try:
            events.append(json.loads(line))
        except ValueError:
            pass
    return proc, events
