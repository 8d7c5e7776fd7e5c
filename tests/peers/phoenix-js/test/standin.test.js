// The framework's JavaScript client against the stand-in real-time server, run as its own
// process (OVANI_REALTIME_STANDIN names the executable): joins and replies, notifications
// decoded as decimal-key maps, heartbeats, game events relayed between two peers, and a bare
// `ws` peer whose malformed frames the server drops.
"use strict";

for (const name of ["phoenix", "ws", "@msgpack/msgpack", "lz4js"]) {
  try {
    require.resolve(name);
  } catch (e) {
    throw new Error(`${name} is not installed: run scripts/setup.sh (npm ci in tests/peers/phoenix-js)`);
  }
}

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const path = require("node:path");
const readline = require("node:readline");
const WebSocket = require("ws");

const dialect = require("../lib/dialect");
const { Peer } = require("../lib/peer");

const STANDIN = process.env.OVANI_REALTIME_STANDIN;

class StandIn {
  async start() {
    assert.ok(STANDIN, "OVANI_REALTIME_STANDIN must name the stand-in server executable");
    this.proc = spawn(STANDIN, ["--port", "0", "--controls", "--max-seconds", "120"], { stdio: ["pipe", "pipe", "inherit"] });
    this.lines = readline.createInterface({ input: this.proc.stdout });
    this.pending = [];
    const port = await new Promise((resolve, reject) => {
      this.proc.once("exit", (code) => reject(new Error(`the stand-in exited with ${code}`)));
      this.lines.on("line", (line) => {
        const m = /^port (\d+)$/.exec(line);
        if (m) return resolve(Number(m[1]));
        const next = this.pending.shift();
        if (next) next(JSON.parse(line));
      });
    });
    this.url = `ws://127.0.0.1:${port}`;
  }
  control(c) {
    return new Promise((resolve) => {
      this.pending.push(resolve);
      this.proc.stdin.write(JSON.stringify(c) + "\n");
    });
  }
  stop() {
    return new Promise((resolve) => {
      this.proc.once("exit", resolve);
      this.proc.stdin.end();
    });
  }
}

const server = new StandIn();
const peers = [];
before(() => server.start());
after(async () => {
  await Promise.all(peers.map((p) => p.disconnect()));
  await server.stop();
});

async function peer(token, options = {}) {
  const p = new Peer({ url: server.url, token, ...options });
  peers.push(p);
  await p.connect();
  return p;
}

const player = (claimed) => ({ 1: 7, 2: claimed, 3: "claimed", 4: 0, 5: { 1: 1, 2: 2, 3: 3 }, 6: "deck", 7: 1 });
const room = (id) => ({ 1: id, 2: "someone-else", 3: 4, 4: 1001, 5: false });
const ids = (players) => players.map((p) => p["2"]);

test("a join creates or enters a room, and the notifications read as decimal-key maps", async () => {
  const a = await peer("tokJ1");
  const b = await peer("tokJ2");
  assert.deepEqual(await a.join("js1", player("forged"), room("js1")), { status: "ok", response: {} });
  const [created] = await a.waitFor(() => a.events("notification:room_created").length && a.events("notification:room_created"));
  assert.equal(created.record["1"]["2"], "uJ1"); // the host is the token's user
  assert.deepEqual(ids(created.record["2"]), ["uJ1"]);

  assert.equal((await b.join("js1", player("uJ1"))).status, "ok");
  for (const p of [a, b]) await p.step({ wait: { event: "notification:player_joined" } });
  const joined = b.events("notification:player_joined")[0].record;
  assert.deepEqual(a.events("notification:player_joined")[0].record, joined);
  assert.equal(joined["1"], "uJ2");
  assert.deepEqual(ids(joined["3"]), ["uJ1", "uJ2"]);
  assert.deepEqual(joined["3"][1]["5"], { 1: 1, 2: 2, 3: 3 });
  assert.deepEqual(joined["5"], [0, 1, 0, 1]);

  const refused = await a.join("js-nowhere", player("uJ1"));
  assert.deepEqual(refused, { status: "error", response: { status: 3001 } });
});

test("game events pass between two peers with the sender bound and the bytes unchanged", async () => {
  const a = await peer("tokJ1");
  const b = await peer("tokJ2");
  await a.join("js2", player("uJ1"), room("js2"));
  await b.join("js2", player("uJ2"));
  await a.step({ wait: { event: "notification:player_joined" } });

  const payload = { PlayerId: 3, Position: { x: 15360, y: 16384, z: 47104 }, Label: "a payload long enough to be compressed" };
  assert.equal((await a.gameEvent({ code: 1036, payload, group: 1, sender: "uJ2" })).status, "ok");
  const small = { Id: 1 };
  await a.gameEvent({ code: 1049, payload: small, group: 0 });
  const events = [
    { code: 1030, payload: { BallJudgeId: 2 } },
    { code: 1031, payload: { Flag: true } },
    { code: 1036, payload: { PlayerId: 1 } },
  ];
  await a.batch({ events, group: 1 });
  await b.step({ wait: { event: "game_event_binary", count: 3 } });

  const got = b.events("game_event_binary").map((e) => e.game);
  assert.deepEqual(got.map((g) => [g.sender, g.code, g.group]), [["uJ1", 1036, 1], ["uJ1", 1049, 0], ["uJ1", 1, 1]]);
  assert.equal(got[0].wrapped, true); // 64 bytes and more go LZ4-wrapped
  assert.deepEqual(got[0].events[0].value, payload);
  assert.equal(got[0].events[0].hex, dialect.toHex(dialect.msgpack.encode(payload)));
  assert.equal(got[1].wrapped, false);
  assert.deepEqual(got[2].events.map((e) => [e.code, e.value]), events.map((e) => [e.code, e.payload]));
  // The sender hears only what was meant for everyone.
  await a.step({ wait: { event: "game_event_binary" } });
  assert.deepEqual(a.events("game_event_binary").map((e) => e.game.code), [1049]);

  // The wrap round-trips on its own, at the threshold too.
  for (const n of [63, 64, 300]) {
    const plain = new Uint8Array(n).map((_, i) => i % 7);
    const wrapped = dialect.lz4Wrap(plain);
    assert.equal(wrapped[0] === 0xc9, n >= 64, `${n} bytes`);
    assert.deepEqual(dialect.lz4Unwrap(wrapped), plain);
  }
});

test("heartbeats are answered, and a muted user's client gives up on the connection", async () => {
  const a = await peer("tokJ1", { heartbeatMs: 100 });
  await a.step({ wait: { heartbeats: 3 } });
  assert.equal(a.closed, null);
  await server.control({ control: "heartbeats", user: "uJ1", answer: false });
  await a.step({ wait: { closed: true }, timeoutMs: 3000 });
  await server.control({ control: "heartbeats", user: "uJ1", answer: true });
});

test("a bare peer's malformed frames are dropped and the connection goes on", async () => {
  const ws = new WebSocket(`${server.url}/socket/websocket?token=tokA`);
  const messages = [];
  ws.on("message", (data) => messages.push(dialect.toJson(dialect.msgpack.decode(new Uint8Array(data)))));
  await new Promise((resolve, reject) => {
    ws.once("open", resolve);
    ws.once("error", reject);
  });
  const frame = (f) => dialect.msgpack.encode(f);
  ws.send("a text frame");
  ws.send(Buffer.from([0xc1]));
  ws.send(frame([1, 2, 3]));
  ws.send(frame({ topic: "phoenix", event: "heartbeat", ref: "5" })); // no payload
  ws.send(frame({ topic: 7, event: "heartbeat", payload: "", ref: "6" }));
  ws.send(Buffer.from([0xdf, 0xff, 0xff, 0xff, 0xff])); // a map that claims 2^32 - 1 entries
  ws.send(frame({ topic: "phoenix", event: "heartbeat", payload: "", ref: "7" }));
  await new Promise((resolve) => {
    const check = setInterval(() => {
      if (messages.length) {
        clearInterval(check);
        resolve();
      }
    }, 5);
  });
  await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(messages, [{ topic: "phoenix", event: "phx_reply", payload: { status: "ok", response: { bin: "80" } }, ref: "7" }]);
  ws.close();

  const { log } = await server.control({ control: "log" });
  const dropped = log.filter((e) => e.dropped).map((e) => e.dropped);
  // The frame with a number for its topic is read but has nothing to be answered on.
  assert.deepEqual(dropped.slice(-5), ["text message", "not a frame", "not a frame", "not a frame", "not a frame"]);
});

test("a refused upgrade answers 400 with the status as int 32", async () => {
  const ws = new WebSocket(`${server.url}/socket/websocket?token=nobody`);
  ws.on("error", () => {}); // the refused upgrade, reported once more as it is torn down
  const response = await new Promise((resolve) => ws.once("unexpected-response", (req, res) => resolve(res)));
  assert.equal(response.statusCode, 400);
  const body = await new Promise((resolve) => {
    const chunks = [];
    response.on("data", (c) => chunks.push(c));
    response.on("end", () => resolve(Buffer.concat(chunks)));
  });
  assert.deepEqual(dialect.msgpack.decode(body), { status: 2060 });
  assert.equal(body.subarray(8).toString("hex"), "d20000080c");
  ws.terminate();
});

test("the script runner prints what it received as JSON lines", async () => {
  const steps = [
    { join: "lobby", player: { 2: "uJ2" } },
    { wait: { event: "notification:player_joined" } },
    { push: "send_stamp", record: { 1: 12 } },
    { wait: { event: "notification:send_stamp" } },
    { leave: true },
    { wait: { event: "phx_close" } },
  ];
  const out = await new Promise((resolve, reject) => {
    const proc = spawn(process.execPath, [path.join(__dirname, "..", "peer.js"), "--url", server.url, "--token", "tokJ2", "--steps", JSON.stringify(steps)]);
    let text = "";
    proc.stdout.on("data", (d) => (text += d));
    proc.on("exit", (code) => (code === 0 ? resolve(text) : reject(new Error(`peer.js exited ${code}: ${text}`))));
  });
  const lines = out.trim().split("\n").map((l) => JSON.parse(l));
  const types = lines.map((l) => l.type + (l.event ? ":" + l.event : "") + (l.status ? ":" + l.status : ""));
  assert.deepEqual(types, [
    "open",
    "join:ok",
    "event:notification:player_joined",
    "reply:send_stamp:ok",
    "event:notification:send_stamp",
    "leave:ok",
    "event:phx_close",
    "close",
  ]);
  assert.equal(lines[2].record["2"]["2"], "uJ2"); // first into the fixture's room: its host
  assert.equal(lines[4].record["2"], 12);
});
