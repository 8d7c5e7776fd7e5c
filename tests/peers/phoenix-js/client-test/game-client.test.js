// The framework's JavaScript client and the game's own client (ovani-room-peer --partner, named
// by OVANI_ROOM_PEER) in one room of the stand-in real-time server (OVANI_REALTIME_STANDIN), each
// a process of its own: the JavaScript peer joins the room our client made, reads its member
// notification, its batch of three events and its heartbeats, and sends an LZ4-wrapped event and
// a barrier arrival that our client runs and counts.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const readline = require("node:readline");

const dialect = require("../lib/dialect");
const { Peer } = require("../lib/peer");

const STANDIN = process.env.OVANI_REALTIME_STANDIN;
const ROOM_PEER = process.env.OVANI_ROOM_PEER;

// Starts a process and collects its output lines; `waitLine` resolves on the first line that
// matches.
function start(command, args) {
  const proc = spawn(command, args, { stdio: ["ignore", "pipe", "inherit"] });
  const lines = [];
  const waiters = [];
  readline.createInterface({ input: proc.stdout }).on("line", (line) => {
    lines.push(line);
    for (const w of [...waiters]) w();
  });
  const exited = new Promise((resolve) => proc.once("exit", (code) => resolve(code)));
  const waitLine = (pattern, timeoutMs = 10000) =>
    new Promise((resolve, reject) => {
      const check = () => {
        const found = lines.find((l) => pattern.test(l));
        if (found) {
          clearTimeout(timer);
          waiters.splice(waiters.indexOf(check), 1);
          resolve(found);
        }
      };
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(check), 1);
        reject(new Error(`no line like ${pattern} from ${command}; got ${JSON.stringify(lines)}`));
      }, timeoutMs);
      waiters.push(check);
      check();
    });
  return { proc, lines, exited, waitLine };
}

test("the JavaScript client plays beside the game's client", { timeout: 60000 }, async () => {
  assert.ok(STANDIN && ROOM_PEER, "OVANI_REALTIME_STANDIN and OVANI_ROOM_PEER must name the executables");
  const server = start(STANDIN, ["--port", "0", "--max-seconds", "60"]);
  let ours = null;
  let js = null;
  try {
    const port = Number((await server.waitLine(/^port \d+$/)).split(" ")[1]);
    const url = `ws://127.0.0.1:${port}`;
    ours = start(ROOM_PEER, ["--url", url, "--token", "tokA", "--id", "uA", "--name", "Alice", "--partner", "--room", "r1",
                             "--max-seconds", "30"]);
    await ours.waitLine(/^created r1$/);

    js = new Peer({ url, token: "tokJ1", heartbeatMs: 500 });
    await js.connect();
    const player = { 1: 0, 2: "uJ1", 3: "Jun", 4: 1, 5: { 1: 1, 2: 0, 3: 0 }, 6: "deck-uJ1", 7: 0 };
    const joined = await js.join("r1", player);
    assert.equal(joined.status, "ok", JSON.stringify(joined));

    // The member notification, decoded as the decimal-key maps it is.
    const note = await js.waitFor((r) => r.find((e) => e.event === "notification:player_joined"), 5000, "player_joined");
    assert.equal(note.record["1"], "uJ1");
    assert.equal(note.record["2"]["2"], "uA", "the room's host");
    assert.deepEqual(note.record["3"].map((p) => p["2"]), ["uA", "uJ1"]);

    // Our client's three events arrive as one code-1 message, in order, with their bytes.
    const batch = await js.waitFor((r) => r.find((e) => e.event === "game_event_binary"), 10000, "the batch");
    assert.equal(batch.game.sender, "uA");
    assert.equal(batch.game.code, 1);
    assert.deepEqual(batch.game.events.map((e) => e.code), [1000, 1000, 1000]);
    for (let i = 1; i <= 3; i++) {
      const expected = dialect.toHex(dialect.msgpack.encode({ tag: `e${i}`, id: i, value: `v${i}` }));
      assert.equal(batch.game.events[i - 1].hex, expected, `event ${i}`);
    }
    assert.equal(js.events("game_event_binary").length, 1, "one message for the three");

    // An LZ4-wrapped event of ours to run, then a barrier arrival to count.
    const ran = await js.gameEvent({ code: 1027, payload: { tag: "js", id: 7, value: "from-js" }, force: true });
    assert.equal(ran.status, "ok");
    const arrived = await js.gameEvent({ code: 2, payload: "Ovani.GameStateID.Start" });
    assert.equal(arrived.status, "ok");
    await ours.waitLine(/^ran 1027 js 7 from-js uJ1$/);
    await ours.waitLine(/^arrived Ovani\.GameStateID\.Start uJ1$/);

    // Its heartbeats are answered.
    await js.waitFor((r) => r.filter((e) => e.type === "heartbeat" && e.status === "ok").length >= 2, 5000, "heartbeat replies");
    assert.equal(await ours.exited, 0, ours.lines.join("\n"));
  } finally {
    if (js) await js.disconnect();
    if (ours && ours.proc.exitCode === null) ours.proc.kill();
    if (server.proc.exitCode === null) server.proc.kill("SIGTERM");
    await server.exited;
  }
});
