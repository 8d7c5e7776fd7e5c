// One peer of a room: a channels socket in this dialect, what it received as JSON-ready
// entries, and steps that a script or a test runs one after the other.
"use strict";

const dialect = require("./dialect");

class Peer {
  constructor({ url, token, heartbeatMs = 3000, output = null }) {
    this.socket = dialect.makeSocket({ url, token, heartbeatMs });
    this.received = [];
    this.output = output;
    this.channels = new Map();
    this.lastTopic = null;
    this.waiters = [];
    this.opened = false;
    this.closed = null;

    this.socket.onOpen(() => {
      this.opened = true;
      this.record({ type: "open" });
    });
    this.socket.onClose((e) => {
      if (this.closed) return;
      this.closed = { code: e && e.code, reason: e && e.reason };
      this.record({ type: "close", code: this.closed.code, reason: this.closed.reason });
    });
    this.socket.onError(() => this.record({ type: "error" }));
    this.socket.onMessage((msg) => this.onMessage(msg));
  }

  record(entry) {
    this.received.push(entry);
    if (this.output) this.output(entry);
    for (const w of [...this.waiters]) w();
  }

  onMessage(msg) {
    if (msg.topic === "phoenix") {
      if (msg.event === "phx_reply") this.record({ type: "heartbeat", ref: msg.ref, status: msg.payload && msg.payload.status });
      return;
    }
    if (msg.event === "phx_reply") return; // reported by the push that asked
    const entry = { type: "event", topic: msg.topic, event: msg.event };
    if (msg.payload instanceof Uint8Array) {
      try {
        const value = dialect.msgpack.decode(msg.payload);
        entry.record = dialect.toJson(value);
        if (msg.event === "game_event_binary") entry.game = dialect.readGameEvent(value);
      } catch (e) {
        entry.undecodable = dialect.toHex(msg.payload);
      }
    } else {
      entry.payload = dialect.toJson(msg.payload);
    }
    this.record(entry);
  }

  // Resolves once test() holds for what was received, or rejects after the time-out.
  waitFor(test, timeoutMs = 5000, what = "a condition") {
    return new Promise((resolve, reject) => {
      const check = () => {
        const got = test(this.received);
        if (got) {
          done();
          resolve(got);
        }
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`timed out waiting for ${what}`));
      }, timeoutMs);
      const done = () => {
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== check);
      };
      this.waiters.push(check);
      check();
    });
  }

  events(name) {
    return this.received.filter((e) => e.type === "event" && e.event === name);
  }

  connect(timeoutMs = 5000) {
    this.socket.connect();
    return this.waitFor(() => this.opened || this.closed, timeoutMs, "the connection").then(() => {
      if (!this.opened) throw new Error("the connection closed before it opened");
    });
  }

  // Resolves with the reply {status, response} of a push, recorded as `entry` says the moment
  // it arrives, so what was received stays in arrival order.
  reply(push, what, entry) {
    return new Promise((resolve, reject) => {
      const answered = (status) => (response) => {
        const answer = { status, response: dialect.toJson(response) };
        this.record({ ...entry, ...answer });
        resolve(answer);
      };
      push
        .receive("ok", answered("ok"))
        .receive("error", answered("error"))
        .receive("timeout", () => reject(new Error(`no reply to ${what}`)));
    });
  }

  join(room, player, roomRecord = null) {
    const param = { 2: player };
    if (roomRecord) param[1] = roomRecord;
    const topic = `games:${room}`;
    const channel = this.socket.channel(topic, dialect.record(param));
    this.channels.set(topic, channel);
    this.lastTopic = topic;
    return this.reply(channel.join(), `the join of ${topic}`, { type: "join", topic });
  }

  channel(room) {
    const topic = room ? `games:${room}` : this.lastTopic;
    const channel = this.channels.get(topic);
    if (!channel) throw new Error(`not joined: ${topic}`);
    return channel;
  }

  push(event, value, room = null) {
    const payload = value instanceof Uint8Array ? value : dialect.record(value ?? {});
    return this.reply(this.channel(room).push(event, payload), event, { type: "reply", event });
  }

  // One game event: its payload as MessagePack, LZ4-wrapped from 64 bytes on (or always).
  gameEvent({ code, payload = null, raw = null, group = 1, sender = "", force = false, room = null }) {
    const content = dialect.eventContent(payload, { force, raw: raw ? dialect.fromHex(raw) : null });
    return this.push("game_event_binary", dialect.msgpack.encode({ 1: sender, 2: code, 3: content, 4: group }), room);
  }

  // Several events as one code-1 message: {"events": [{"eventCode", "length"}], "bytes"}.
  batch({ events, group = 1, sender = "", force = false, room = null }) {
    const plains = events.map((e) => (e.raw ? dialect.fromHex(e.raw) : dialect.msgpack.encode(dialect.fromJson(e.payload))));
    const bytes = new Uint8Array(plains.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of plains) {
      bytes.set(p, at);
      at += p.length;
    }
    const combined = dialect.msgpack.encode({
      events: events.map((e, i) => ({ eventCode: e.code, length: plains[i].length })),
      bytes,
    });
    const content = dialect.lz4Wrap(combined, force);
    return this.push("game_event_binary", dialect.msgpack.encode({ 1: sender, 2: 1, 3: content, 4: group }), room);
  }

  leave(room = null) {
    const channel = this.channel(room);
    return this.reply(channel.leave(), "the leave", { type: "leave", topic: channel.topic });
  }

  // Closes the connection, and stops the client's reconnect and rejoin timers (set far off,
  // they would still keep the process alive).
  disconnect() {
    return new Promise((resolve) => {
      this.socket.disconnect(() => {
        for (const channel of this.socket.channels) channel.rejoinTimer.reset();
        resolve();
      });
    });
  }

  // Runs one step of a script (see peer.js).
  async step(s) {
    if (s.join) return this.join(s.join, dialect.fromJson(s.player ?? {}), s.room ? dialect.fromJson(s.room) : null);
    if (s.push) return this.push(s.push, s.record ?? {}, s.topicRoom);
    if (s.gameEvent) return this.gameEvent(s.gameEvent);
    if (s.batch) return this.batch(s.batch);
    if (s.leave) return this.leave(typeof s.leave === "string" ? s.leave : null);
    if (s.sleep !== undefined) return new Promise((r) => setTimeout(r, s.sleep));
    if (s.wait) {
      const w = s.wait;
      const timeout = w.timeoutMs ?? 5000;
      if (w.heartbeats) {
        return this.waitFor((r) => r.filter((e) => e.type === "heartbeat" && e.status === "ok").length >= w.heartbeats, timeout, `${w.heartbeats} heartbeat replies`);
      }
      if (w.closed) return this.waitFor(() => this.closed, timeout, "the close");
      const count = w.count ?? 1;
      return this.waitFor(() => this.events(w.event).length >= count, timeout, `${count} × ${w.event}`);
    }
    if (s.disconnect) return this.disconnect();
    throw new Error(`unknown step ${JSON.stringify(s)}`);
  }
}

module.exports = { Peer };
