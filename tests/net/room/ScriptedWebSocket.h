/*
 * Keeps both directions of a connection in memory. Messages the client sends are stored undecoded
 * in a list, and traffic towards the client is injected by calling the handlers that Connect
 * stored, synchronously on the test's stack. A close by the client only reaches Closing; Closed
 * comes from ServerClose or Fail, the latter also behind Abort. The connector gives ownership of
 * each connection to its caller, keeps a raw pointer for the test, and shares one journal among
 * them, so close and abort calls stay readable after a connection is destroyed.
 */
#pragma once
// A scripted stand-in for the WebSocket client: the test opens, answers, closes and fails each
// connection by hand and reads every frame the client sent, decoded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebSocket.h"
#include "net/room/PhoenixChannels.h"
#include "serialization/MsgObject.h"
#include "serialization/MsgPackWriter.h"

namespace OvaniTest {

using PhoenixChannels::Payload;
namespace MP = Ovani::MessagePack;

class ScriptedWebSocket final : public Engine::WebSocket {
public:
    explicit ScriptedWebSocket(Engine::WebSocketOptions o) : options(std::move(o)) {}

    void Connect(Handlers h) override {
        handlers = std::move(h);
        state_ = Engine::WebSocketState::Connecting;
    }
    bool Send(std::vector<uint8_t> message) override {
        // A refused message is not recorded, so the sent list holds just what was accepted.
        // Setting failSends makes an open connection refuse as well.
        if (state_ != Engine::WebSocketState::Open || failSends) return false;
        sent.push_back(message);
        return true;
    }
    void Close() override {
        if (journal) journal->push_back("close#" + std::to_string(number) + " without code");
        CloseState();
    }
    void Close(uint16_t code, std::string reason) override {
        if (journal) journal->push_back("close#" + std::to_string(number) + " " + std::to_string(code) + " " + reason);
        closeCalls.emplace_back(code, reason);
        CloseState();
    }
    void Abort() override {
        if (journal) journal->push_back("abort#" + std::to_string(number));
        // Unlike Close, this calls onError before it returns, and the default arguments of Fail
        // reset the upgrade status to 0 and the body to empty.
        Fail(Engine::WebSocketError::Aborted, "aborted");
    }
    void CloseState() {
        // An idle or closed connection keeps its state, so a late Close cannot turn Closed back
        // into Closing. No handler runs here.
        if (state_ == Engine::WebSocketState::Open || state_ == Engine::WebSocketState::Connecting) state_ = Engine::WebSocketState::Closing;
    }
    Engine::WebSocketState state() const override { return state_; }
    int upgradeStatus() const override { return status_; }
    const std::vector<uint8_t>& upgradeBody() const override { return body_; }

    // --- the test's side
    void Open() {
        // The state changes before the handler runs, because a client that sends from within
        // onOpen would otherwise be refused by Send.
        state_ = Engine::WebSocketState::Open;
        if (handlers.onOpen) handlers.onOpen();
    }
    void Deliver(const std::vector<uint8_t>& bytes) {
        // The state is not checked, so a frame can still arrive while the connection is Closing.
        if (handlers.onMessage) handlers.onMessage(bytes);
    }
    void DeliverFrame(const std::string& topic, const std::string& event, Payload payload, std::optional<std::string> ref) {
        Framework::MsgPackWriter w;
        // The header promises four pairs, which is why a missing ref is written as nil and not
        // left out.
        w.WriteMapHeader(4);
        w.Write(std::string_view("topic"));
        w.Write(std::string_view(topic));
        w.Write(std::string_view("event"));
        w.Write(std::string_view(event));
        w.Write(std::string_view("payload"));
        w.Write(payload);
        w.Write(std::string_view("ref"));
        if (ref) w.Write(std::string_view(*ref));
        else w.WriteNil();
        Deliver(w.ToArray());
    }
    // A "phx_reply" to `ref` with the status and, when given, the response map's bytes as a bin.
    void Reply(const std::string& topic, const std::string& ref, const std::string& status,
               std::optional<std::vector<uint8_t>> response = std::vector<uint8_t>{0x80}) {
        // Passing nullopt omits the "response" key altogether, while the default sends an empty
        // map.
        MP::MsgMap m;
        m.push_back({Payload("status"), Payload(status)});
        if (response) m.push_back({Payload("response"), Payload(*response)});
        DeliverFrame(topic, "phx_reply", Payload(std::move(m)), ref);
    }
    void ServerClose(uint16_t code, const std::string& reason) {
        state_ = Engine::WebSocketState::Closed;
        if (handlers.onClosed) handlers.onClosed(code, reason);
    }
    void Fail(Engine::WebSocketError error, const std::string& message, int status = 0, std::vector<uint8_t> body = {}) {
        state_ = Engine::WebSocketState::Closed;
        // Status and body are stored before onError, so the handler can already read them from the
        // connection.
        status_ = status;
        body_ = std::move(body);
        if (handlers.onError) handlers.onError(error, message);
    }

    std::vector<PhoenixChannels::Frame> Frames() const {
        std::vector<PhoenixChannels::Frame> out;
        for (const auto& s : sent) {
            // Frames that do not decode are skipped, so the result can be shorter than the sent
            // list.
            if (auto f = PhoenixChannels::DecodeFrame(s)) out.push_back(*f);
        }
        return out;
    }
    // The frames of one event, in send order.
    std::vector<PhoenixChannels::Frame> FramesOf(const std::string& event) const {
        std::vector<PhoenixChannels::Frame> out;
        for (const auto& f : Frames()) {
            if (f.event == event) out.push_back(f);
        }
        return out;
    }

    Engine::WebSocketOptions options;
    Handlers handlers;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::pair<uint16_t, std::string>> closeCalls;
    bool failSends = false;
    // What the connections were asked, kept by the connector beyond their lives.
    std::shared_ptr<std::vector<std::string>> journal;
    int number = 0;

private:
    Engine::WebSocketState state_ = Engine::WebSocketState::Idle;
    int status_ = 0;
    std::vector<uint8_t> body_;
};

class ScriptedConnector final : public Engine::WebSocketConnector {
public:
    std::unique_ptr<Engine::WebSocket> Create(Engine::WebSocketOptions options) override {
        auto socket = std::make_unique<ScriptedWebSocket>(std::move(options));
        socket->journal = journal;
        // Counted before the pointer is added, so the first connection is number 1 and its journal
        // lines start with "close#1".
        socket->number = static_cast<int>(made.size()) + 1;
        made.push_back(socket.get());
        return socket;
    }
    ScriptedWebSocket& last() { return *made.back(); }
    // Raw pointers: a test reads a connection only while the socket that made it keeps it.
    std::vector<ScriptedWebSocket*> made;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

}  // namespace OvaniTest
