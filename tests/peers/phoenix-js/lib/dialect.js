// The framework's own JavaScript channels client, made to speak the game channel's dialect:
// every frame one binary WebSocket message holding a MessagePack map of "topic", "event",
// "payload" and "ref" (no join_ref); a reply's "response" travels as a bin holding a map; the
// heartbeat's payload is the empty string; records are decimal-key maps inside bins; game event
// payloads are LZ4-wrapped as ext 99 from 64 bytes on. Reconnects and rejoins are turned off:
// a peer that loses its connection stays down, as the game's client does.
"use strict";

const { Socket } = require("phoenix");
const WebSocket = require("ws");
const msgpack = require("@msgpack/msgpack");
const lz4 = require("lz4js");

const NEVER_MS = 2147483647; // the longest delay a timer takes
const LZ4_THRESHOLD = 64;
const LZ4_EXT_TYPE = 99;

function isPlainObject(v) {
  return v !== null && typeof v === "object" && !(v instanceof Uint8Array) && !Array.isArray(v);
}

// The frame as this dialect writes it.
function encode(msg, callback) {
  let payload = msg.payload;
  if (msg.topic === "phoenix" && msg.event === "heartbeat") payload = "";
  if (payload instanceof ArrayBuffer) payload = new Uint8Array(payload);
  const frame = { topic: msg.topic, event: msg.event, payload: payload === undefined ? null : payload, ref: msg.ref ?? null };
  callback(msgpack.encode(frame));
}

// A frame as the client expects it: the reply's response bin decoded into its map.
function decode(raw, callback) {
  const bytes = raw instanceof ArrayBuffer ? new Uint8Array(raw) : new Uint8Array(raw.buffer, raw.byteOffset, raw.byteLength);
  let frame;
  try {
    frame = msgpack.decode(bytes);
  } catch (e) {
    return; // not ours to read; the client drops it
  }
  if (!isPlainObject(frame)) return;
  let payload = frame.payload;
  if (frame.event === "phx_reply" && isPlainObject(payload)) {
    let response = payload.response;
    if (response instanceof Uint8Array) {
      try {
        response = msgpack.decode(response);
      } catch (e) {
        response = { undecodable: toHex(response) };
      }
    }
    payload = { status: payload.status, response: response ?? {} };
  }
  callback({ join_ref: null, ref: frame.ref ?? null, topic: frame.topic, event: frame.event, payload });
}

function makeSocket({ url, token, heartbeatMs = 3000, logger = null }) {
  // The client adds "/websocket" and a "vsn" query key; the server ignores the latter.
  const endPoint = url.replace(/\/+$/, "") + "/socket";
  return new Socket(endPoint, {
    transport: WebSocket,
    params: { token },
    encode,
    decode,
    binaryType: "arraybuffer",
    heartbeatIntervalMs: heartbeatMs,
    reconnectAfterMs: () => NEVER_MS,
    rejoinAfterMs: () => NEVER_MS,
    timeout: 10000,
    logger,
  });
}

// The LZ4 wrap of a game event's payload: the bytes as they are under 64, else ext 32 of type
// 99 holding 0xD2, the plain length as a big-endian int 32, and one raw LZ4 block.
function lz4Wrap(plain, force = false) {
  if (plain.length < LZ4_THRESHOLD && !force) return plain;
  const block = new Uint8Array(lz4.compressBound(plain.length));
  const hashTable = new Uint32Array(1 << 16);
  let size = lz4.compressBlock(plain, block, 0, plain.length, hashTable);
  let body = block.subarray(0, size);
  if (size === 0) {
    // Incompressible: one literal run says the same in the block format.
    body = literalBlock(plain);
    size = body.length;
  }
  const out = new Uint8Array(11 + size);
  const view = new DataView(out.buffer);
  out[0] = 0xc9;
  view.setUint32(1, size + 5);
  out[5] = LZ4_EXT_TYPE;
  out[6] = 0xd2;
  view.setInt32(7, plain.length);
  out.set(body, 11);
  return out;
}

function literalBlock(plain) {
  const n = plain.length;
  const head = [];
  if (n < 15) {
    head.push(n << 4);
  } else {
    head.push(0xf0);
    let rest = n - 15;
    while (rest >= 255) {
      head.push(255);
      rest -= 255;
    }
    head.push(rest);
  }
  const out = new Uint8Array(head.length + n);
  out.set(head, 0);
  out.set(plain, head.length);
  return out;
}

// Either form back to the plain bytes; null when an ext 99 does not decompress to its length.
function lz4Unwrap(bytes) {
  if (bytes.length < 11 || bytes[0] !== 0xc9 || bytes[5] !== LZ4_EXT_TYPE || bytes[6] !== 0xd2) return bytes;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const extLength = view.getUint32(1);
  const n = view.getInt32(7);
  if (extLength !== bytes.length - 6 || n < 0 || n > 1 << 20) return null;
  const out = new Uint8Array(n);
  const got = lz4.decompressBlock(bytes, out, 11, bytes.length - 11, 0);
  return got === n ? out : null;
}

// A game event's content for a payload value: MessagePack, then the LZ4 wrap.
function eventContent(payload, { force = false, raw = null } = {}) {
  const plain = raw ?? msgpack.encode(payload);
  return lz4Wrap(plain, force);
}

// Reads a received GameEventBinaryTurnData: sender, code, group and the events it carries
// (a code-1 batch split into its events, each with its plain bytes and decoded value).
function readGameEvent(record) {
  const sender = record["1"];
  const code = record["2"];
  const group = record["4"];
  const content = record["3"] instanceof Uint8Array ? record["3"] : null;
  const out = { sender, code, group, wrapped: !!content && content[0] === 0xc9, events: [] };
  if (!content) return out;
  const plain = lz4Unwrap(content);
  if (!plain) {
    out.error = "bad LZ4 wrap";
    return out;
  }
  const one = (eventCode, bytes) => {
    let value;
    try {
      value = toJson(msgpack.decode(bytes));
    } catch (e) {
      value = { undecodable: true };
    }
    return { code: eventCode, hex: toHex(bytes), value };
  };
  if (code !== 1) {
    out.events.push(one(code, plain));
    return out;
  }
  let batch;
  try {
    batch = msgpack.decode(plain);
  } catch (e) {
    out.error = "bad batch";
    return out;
  }
  let offset = 0;
  for (const entry of batch.events ?? []) {
    const end = offset + entry.length;
    if (!(batch.bytes instanceof Uint8Array) || end > batch.bytes.length) {
      out.error = "batch overrun";
      break;
    }
    out.events.push(one(entry.eventCode, batch.bytes.subarray(offset, end)));
    offset = end;
  }
  return out;
}

function toHex(bytes) {
  return Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString("hex");
}

function fromHex(hex) {
  return new Uint8Array(Buffer.from(hex, "hex"));
}

// JSON of a decoded value: bins as {"bin": hex}, exts as {"ext", "hex"}, bigints as numbers.
function toJson(v) {
  if (v instanceof Uint8Array) return { bin: toHex(v) };
  if (v instanceof msgpack.ExtData) return { ext: v.type, hex: toHex(v.data) };
  if (typeof v === "bigint") return Number(v);
  if (Array.isArray(v)) return v.map(toJson);
  if (isPlainObject(v)) {
    const out = {};
    for (const [k, x] of Object.entries(v)) out[k] = toJson(x);
    return out;
  }
  return v;
}

// The reverse for values given in a script: {"bin": hex} becomes bytes.
function fromJson(v) {
  if (Array.isArray(v)) return v.map(fromJson);
  if (isPlainObject(v)) {
    const keys = Object.keys(v);
    if (keys.length === 1 && keys[0] === "bin" && typeof v.bin === "string") return fromHex(v.bin);
    const out = {};
    for (const [k, x] of Object.entries(v)) out[k] = fromJson(x);
    return out;
  }
  return v;
}

// A record as the game channel carries it: its MessagePack map in a bin.
function record(value) {
  return msgpack.encode(fromJson(value));
}

module.exports = {
  encode,
  decode,
  makeSocket,
  lz4Wrap,
  lz4Unwrap,
  eventContent,
  readGameEvent,
  record,
  toJson,
  fromJson,
  toHex,
  fromHex,
  msgpack,
};
