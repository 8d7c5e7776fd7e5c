# What the room tests that run clients as processes share: a reader thread per process that
# queues its lines, a wait on those lines with a deadline, and the end of every process started.
import queue, subprocess, threading, time


def start_reader(proc):
    """Queues proc's output lines from a thread of its own; None marks their end."""
    lines = queue.Queue()

    def read():
        for line in proc.stdout:
            lines.put(line)
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    return lines


def port_of(server):
    """The port the stand-in real-time server printed it listens on, or None."""
    for line in server.stdout:
        if line.startswith("port "):
            return int(line.split()[1])
    return None


def wait_for(lines, kept, wanted, deadline):
    """Reads lines into kept until one satisfies wanted; False at their end or the deadline."""
    while time.time() < deadline:
        try:
            line = lines.get(timeout=0.2)
        except queue.Empty:
            continue
        if line is None:
            return False
        kept.append(line)
        if wanted(line):
            return True
    return False


def stop_all(procs):
    """Ends every process still running, asking first; nothing is left behind."""
    for p in procs:
        if p.poll() is None:
            p.terminate()
    for p in procs:
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
