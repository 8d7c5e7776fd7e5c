#!/usr/bin/env node
// A room peer driven by a small JSON script, for tests that run it as a process beside the
// game's own clients:
//
//   node peer.js --url ws://127.0.0.1:PORT --token TOKEN [--heartbeat-ms N]
//                (--script FILE | --steps JSON) [--linger-ms N]
//
// Steps, run in order (values written as JSON; a bin as {"bin": "<hex>"}):
//   {"join": "r1", "player": {...}, "room": {...}}      join, creating the room when "room" is given
//   {"push": "update_player_game_state", "record": {"1": 4}}
//   {"gameEvent": {"code": 1036, "payload": {...}, "group": 1, "force": false, "raw": "<hex>"}}
//   {"batch": {"events": [{"code": 1036, "payload": {...}}, ...], "group": 1}}
//   {"wait": {"event": "notification:player_joined", "count": 1, "timeoutMs": 5000}}
//   {"wait": {"heartbeats": 2}}   {"wait": {"closed": true}}
//   {"sleep": 100}   {"leave": true}   {"disconnect": true}
// Everything it receives and every answer it gets is written to standard output as one JSON
// line each ({"type": "open" | "join" | "reply" | "event" | "heartbeat" | "leave" | "close" ...});
// game events come with "game": sender, code, group and the events unwrapped and split. It
// exits 0 when the script ran through, 1 when a step failed or timed out, 2 on bad arguments.
"use strict";

const fs = require("fs");
const { Peer } = require("./lib/peer");

function parseArgs(argv) {
  const args = { heartbeatMs: 3000, lingerMs: 0 };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i];
    const value = argv[i + 1];
    if (key === "--url") args.url = value;
    else if (key === "--token") args.token = value;
    else if (key === "--heartbeat-ms") args.heartbeatMs = Number(value);
    else if (key === "--linger-ms") args.lingerMs = Number(value);
    else if (key === "--script") args.steps = JSON.parse(fs.readFileSync(value, "utf8"));
    else if (key === "--steps") args.steps = JSON.parse(value);
    else throw new Error(`unknown argument ${key}`);
    i++;
  }
  if (!args.url || !args.token || !Array.isArray(args.steps)) throw new Error("--url, --token and a script are needed");
  return args;
}

async function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`peer.js: ${e.message}\n`);
    process.exit(2);
  }
  const write = (entry) => process.stdout.write(JSON.stringify(entry) + "\n");
  const peer = new Peer({ url: args.url, token: args.token, heartbeatMs: args.heartbeatMs, output: write });
  let code = 0;
  try {
    await peer.connect();
    for (const step of args.steps) await peer.step(step);
    if (args.lingerMs > 0) await new Promise((r) => setTimeout(r, args.lingerMs));
  } catch (e) {
    write({ type: "failed", error: e.message });
    code = 1;
  }
  await peer.disconnect();
  process.exit(code);
}

main();
