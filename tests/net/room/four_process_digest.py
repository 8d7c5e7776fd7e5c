#!/usr/bin/python3
# Four client processes run the digest script against the stand-in real-time server, a process
# of its own, over loopback sockets; every client must print the same digest at every barrier,
# with and without delayed relays. Everything stops by itself within a bounded time.
#   four_process_digest.py <ovani-realtime-standin> <ovani-room-peer>
import subprocess, sys, time

standin, peer = sys.argv[1], sys.argv[2]
USERS = [("tokA", "uA", "Alice"), ("tokB", "uB", "Bob"), ("tokC", "uC", "Carol"), ("tok+D/=", "uD", "Dave")]


def run(delay_ms):
    server = subprocess.Popen([standin, "--port", "0", "--max-seconds", "40", "--relay-delay-ms", str(delay_ms)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = None
        deadline = time.time() + 10
        while time.time() < deadline:
            line = server.stdout.readline()
            if not line:
                break
            if line.startswith("port "):
                port = int(line.split()[1])
                break
        if port is None:
            print("the stand-in printed no port")
            return False
        url = "ws://127.0.0.1:%d" % port
        peers = []
        for i, (token, uid, name) in enumerate(USERS):
            args = [peer, "--url", url, "--token", token, "--id", uid, "--name", name, "--room", "digest%d" % delay_ms,
                    "--max-seconds", "25"]
            if i == 0:
                args.append("--creator")
            peers.append(subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
            time.sleep(0.2 if i == 0 else 0.05)
        outputs = []
        ok = True
        for p in peers:
            try:
                out, err = p.communicate(timeout=35)
            except subprocess.TimeoutExpired:
                p.kill()
                out, err = p.communicate()
                ok = False
            outputs.append(out)
            if p.returncode != 0:
                ok = False
                print("peer exited %s\n%s\n%s" % (p.returncode, out, err[-2000:]))
        digests = [[l for l in o.splitlines() if l.startswith("digest ")] for o in outputs]
        if not digests[0] or any(d != digests[0] for d in digests):
            print("digests differ (relay delay %d ms):" % delay_ms)
            for d in digests:
                print(d)
            ok = False
        else:
            print("relay delay %d ms: %d barriers, all four agree" % (delay_ms, len(digests[0])))
        return ok
    finally:
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()


results = [run(0), run(120)]
passed = sum(1 for r in results if r)
print("%d passed, %d failed" % (passed, len(results) - passed))
sys.exit(0 if all(results) else 1)
