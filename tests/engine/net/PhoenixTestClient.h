#pragma once
// A bare Phoenix-channels client for the transport's tests: frames written and read with
// nlohmann's MessagePack (neither the stand-in server's code nor the client's codec), over any
// Engine::WebSocket, each client on a world of its own stepped with a fixed frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/WebSocket.h"

namespace rt_test {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

// A record as the game channel carries it: a bin holding its MessagePack map.
inline json Bin(const json& record) { return json::binary(json::to_msgpack(record)); }

inline std::optional<json> Decode(const Bytes& bytes) {
    try {
        return json::from_msgpack(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Frame {
    std::string topic;
    std::string event;
    json payload;
    json ref;
    // The payload's bin decoded (a notification's record), or null.
    json record;
    // A reply's "status" and its "response" bin decoded.
    std::string status() const { return payload.is_object() ? payload.value("status", "") : ""; }
    json response() const {
        if (!payload.is_object() || !payload.contains("response") || !payload["response"].is_binary()) return nullptr;
        return Decode(payload["response"].get_binary()).value_or(nullptr);
    }
};

class RawClient {
public:
    explicit RawClient(std::string name = "") : name_(std::move(name)) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    }

    Engine::World& world() { return world_; }
    const std::string& name() const { return name_; }

    void Connect(Engine::WebSocketConnector& connector, Engine::WebSocketOptions options) {
        socket_ = connector.Create(std::move(options));
        Engine::WebSocket::Handlers h;
        h.onOpen = [this] { opened = true; };
        h.onMessage = [this](std::vector<uint8_t> bytes) { Receive(std::move(bytes)); };
        h.onClosed = [this](uint16_t code, std::string reason) { closed.emplace(code, std::move(reason)); ++endings; };
        h.onError = [this](Engine::WebSocketError e, std::string m) { error.emplace(e, std::move(m)); ++endings; };
        socket_->Connect(std::move(h));
    }
    void Connect(Engine::WebSocketConnector& connector, const std::string& url) {
        Engine::WebSocketOptions options;
        options.url = url;
        Connect(connector, std::move(options));
    }

    // Sends {topic, event, payload, ref} with the next ref; returns the ref.
    std::string Push(const std::string& topic, const std::string& event, json payload) {
        const std::string ref = std::to_string(++ref_);
        json frame = {{"topic", topic}, {"event", event}, {"payload", std::move(payload)}, {"ref", ref}};
        sendOk = socket_->Send(json::to_msgpack(frame));
        return ref;
    }
    std::string Heartbeat() { return Push("phoenix", "heartbeat", ""); }
    // A join of "games:<room>": the JoinParam map in a bin, with the room record when creating.
    std::string Join(const std::string& room, const json& player, const json* roomRecord = nullptr) {
        json param = json::object();
        if (roomRecord) param["1"] = *roomRecord;
        param["2"] = player;
        return Push("games:" + room, "phx_join", Bin(param));
    }
    bool SendRaw(Bytes bytes) { return socket_->Send(std::move(bytes)); }

    void Step() { world_.Get<Engine::PlayerLoop>().Step(); }

    // Frames received since the last call.
    std::vector<Frame> Take() { return std::exchange(frames, {}); }
    // Those of one event, taken out of what was received.
    std::vector<Frame> Take(const std::string& event) {
        std::vector<Frame> out, rest;
        for (Frame& f : frames) (f.event == event ? out : rest).push_back(std::move(f));
        frames = std::move(rest);
        return out;
    }
    // The reply to the frame of this ref, taken out of what was received.
    std::optional<Frame> ReplyTo(const std::string& ref) {
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (it->event == "phx_reply" && it->ref == ref) {
                Frame f = std::move(*it);
                frames.erase(it);
                return f;
            }
        }
        return std::nullopt;
    }

    Engine::WebSocket* socket() { return socket_.get(); }
    void Drop() { socket_.reset(); }

    std::vector<Frame> frames;
    std::vector<Bytes> raw;  // every message as it came
    bool opened = false;
    bool sendOk = false;
    int endings = 0;
    std::optional<std::pair<uint16_t, std::string>> closed;
    std::optional<std::pair<Engine::WebSocketError, std::string>> error;

private:
    void Receive(Bytes bytes) {
        raw.push_back(bytes);
        auto decoded = Decode(bytes);
        Frame f;
        if (!decoded || !decoded->is_object()) {
            f.event = "<undecodable>";
            frames.push_back(std::move(f));
            return;
        }
        f.topic = decoded->value("topic", "");
        f.event = decoded->value("event", "");
        f.payload = (*decoded)["payload"];
        f.ref = (*decoded)["ref"];
        if (f.payload.is_binary()) f.record = Decode(f.payload.get_binary()).value_or(nullptr);
        frames.push_back(std::move(f));
    }

    std::string name_;
    Engine::World world_;
    std::unique_ptr<Engine::WebSocket> socket_;
    int ref_ = 0;
};

}  // namespace rt_test
