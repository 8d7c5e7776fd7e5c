#!/usr/bin/python3
# A --room-client seat against the stand-in real-time server serving wss with a certificate of a
# CA made here: with --ca-file naming that CA the seat connects and makes the room; without it
# the handshake is refused (the system's CAs do not know it) and the room is never made.
#   room_client_ca.py <ovani-realtime-standin> <ovani-client>
import os, queue, shutil, subprocess, sys, tempfile, threading, time

standin, client = sys.argv[1], sys.argv[2]
GUARD_SECONDS = 30


def openssl(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_pki(d):
    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *key, "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=room-ca",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    with open(d + "/server.ext", "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    openssl("req", *key, "-keyout", d + "/server.key", "-out", d + "/server.csr", "-subj", "/CN=server")
    openssl("x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key", "-CAcreateserial",
            "-out", d + "/server.pem", "-days", "2", "-extfile", d + "/server.ext")


def reader(proc, lines):
    for line in proc.stdout:
        lines.put(line)
    lines.put(None)


def seat_makes_room(url, extra, seconds):
    """Whether seat 0 reports the room made within `seconds`; the seat is stopped either way."""
    p = subprocess.Popen([client, "--headless", "--json", "--frames", "100000", "--room", "2", "--room-client", "0",
                          "--realtime-url", url] + extra, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = queue.Queue()
    threading.Thread(target=reader, args=(p, lines), daemon=True).start()
    kept, made = [], False
    deadline = time.time() + seconds
    try:
        while time.time() < deadline and not made:
            try:
                line = lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line is None:
                break
            kept.append(line)
            made = '"step":"room made"' in line
    finally:
        p.terminate()
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return made, "".join(kept[-20:])


d = tempfile.mkdtemp(prefix="ovani-room-ca-")
server = None
try:
    make_pki(d)
    server = subprocess.Popen([standin, "--port", "0", "--tls-cert", d + "/server.pem", "--tls-key", d + "/server.key",
                               "--max-seconds", str(GUARD_SECONDS * 3)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    tls_port = None
    for line in server.stdout:
        if line.startswith("tls-port "):
            tls_port = int(line.split()[1])
            break
    if tls_port is None:
        print("the stand-in printed no tls-port")
        sys.exit(1)
    url = "wss://127.0.0.1:%d" % tls_port
    made, tail = seat_makes_room(url, ["--ca-file", d + "/ca.pem"], GUARD_SECONDS)
    if not made:
        print("with --ca-file the seat did not make the room:\n" + tail)
        sys.exit(1)
    made, tail = seat_makes_room(url, [], 8)
    if made:
        print("without --ca-file the seat made the room over an unknown CA")
        sys.exit(1)
    print("wss with a private CA: the seat connects with --ca-file and is refused without it")
finally:
    if server is not None and server.poll() is None:
        server.terminate()
        server.wait(timeout=5)
    shutil.rmtree(d, ignore_errors=True)
