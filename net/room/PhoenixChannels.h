#pragma once
// The client end of the real-time server's Phoenix channels protocol, spoken in MessagePack over
// one WebSocket connection: every frame, both ways, is one binary message holding the map
// {"topic", "event", "payload", "ref"}.
//
// Socket: frame refs, the heartbeat on topic "phoenix" and the loss of it, frames held back
// while not connected, the open, close and error paths, and the hand-over of every incoming
// frame to the channels of its topic. It never reconnects by itself.
// Channel: one topic joined over a socket, its bindings by event name, replies routed to their
// pushes by ref, and the rejoin timer. Push: one frame that waits for its reply.
//
// Threads: everything here runs on the main thread of the socket's world. The heartbeat and
// rejoin timers are the world's timers on its wait clock (they fire in the frame loop, but by
// the time the player waits, so a run of fast or slow frames neither kills nor keeps alive a
// connection; tests give the world a wait clock of their own), and the WebSocket client
// delivers its notifications there too. The state
// the timers share with the frame code is still guarded (one lock for the held-back frames and
// every send; atomic flags), so a later move of the timers to a strand needs no change here.
//
// Errors of the WebSocket client and what the error path makes of them:
//   - WebSocketError::Io after this socket had itself begun closing the connection: the
//     socket-shutdown error (code 10058), ignored;
//   - WebSocketError::Aborted: reported once per connection as a close with 1000 "Aborted!";
//   - everything else, and a send that fails on an open connection: the error callbacks with
//     the error, then every channel Errored. Heartbeat loss takes the same path with code 10058.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/WaitTimer.h"
#include "engine/net/WebSocket.h"
#include "net/room/events/RoomLog.h"
#include "serialization/MsgObject.h"

namespace Engine {
class World;
}

namespace PhoenixChannels {

using Payload = Ovani::MessagePack::MsgObject;
using Ref = std::optional<std::string>;

enum class ChannelState : int32_t { Closed = 0, Errored = 1, Joined = 2, Joining = 3 };

namespace ChannelEvents {
inline constexpr const char* Close = "phx_close";
inline constexpr const char* Error = "phx_error";
inline constexpr const char* Join = "phx_join";
inline constexpr const char* Reply = "phx_reply";
inline constexpr const char* Leave = "phx_leave";
}  // namespace ChannelEvents

// The socket-shutdown code that heartbeat loss and a connection shut down on this side carry.
inline constexpr int kSocketShutdownCode = 10058;

// What the error callbacks receive.
struct SocketError {
    int code = 0;  // kSocketShutdownCode for heartbeat loss, else 0
    Engine::WebSocketError error = Engine::WebSocketError::None;
    std::string message;  // without any query string
    std::string ToString() const;
};

// One outgoing frame.
struct Envelope {
    std::string topic;
    std::string event;
    Payload payload;
    std::string ref;
};

// Encodes a frame: the four entries in the order topic, event, payload, ref.
std::vector<uint8_t> EncodeFrame(const Envelope& envelope);
// Decodes a frame; none when the bytes are not a map holding all four keys.
struct Frame {
    std::optional<std::string> topic;  // none when not a string
    std::optional<std::string> event;
    Payload payload;
    Ref ref;
};
std::optional<Frame> DecodeFrame(std::span<const uint8_t> bytes);
// The bytes of a "response" bin read as a map with string keys; none for anything else.
std::optional<Payload> DecodeResponse(const Payload* response);
// `text` with every query string ("?..." up to white space or a quote) cut out.
std::string RedactQueries(std::string_view text);

class Channel;
class Push;

class Socket : public std::enable_shared_from_this<Socket> {
public:
    struct EventObject {
        std::string Eve;
        PhoenixChannels::Payload Payload;
        Ref Reference;
    };
    using ChannelEventHandler = std::function<void(const std::shared_ptr<Channel>&, const EventObject&)>;
    using CloseCallback = std::function<void(uint16_t code, const std::string& message)>;
    using ErrorCallback = std::function<void(const SocketError& error)>;

    Socket(Engine::World& world, std::string endPoint, int connectTimeoutMs, int timeoutMs, int heartbeatIntervalMs,
           int heartbeatCount, int reconnectAfterMs);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Opens a new connection (closing and detaching the one there is first, without a code).
    void Connect();
    // Stops the heartbeat and closes the connection with the code; its close still arrives.
    void Quit(uint16_t code, const std::string& message);
    // Closes the connection (with the code and reason, or without a code when `reason` is
    // empty), detaches it so nothing of it arrives any more, then runs `callback`.
    void Disconnect(const std::function<void()>& callback, uint16_t code, const std::string& reason);

    Socket& OnOpen(std::function<void()> callback);
    Socket& OnClose(CloseCallback callback);
    Socket& OnError(ErrorCallback callback);
    void AddChannelEventHandler(ChannelEventHandler handler);

    std::shared_ptr<Channel> Chan(const std::string& topic, Payload joinParam,
                                  std::function<bool(const std::optional<Payload>&)> joinErrored);
    // Drops every channel of that channel's topic.
    void Remove(const Channel& channel);
    std::vector<std::shared_ptr<Channel>> channels() const { return channels_; }

    // Sends the frame now when connected, else holds it back until the next open.
    void Push(const Envelope& envelope);
    // "1", "2", ... "2147483646", then "0".
    std::string MakeRef();
    // The counter continues after `last` (the wrap of a long-lived socket, in tests).
    void ContinueRefsAfter(int32_t last) { reference_ = last; }
    bool IsConnected() const;
    // Whether the connection is open, heartbeat loss aside.
    bool IsOpen() const;
    void IgnoreAsystole(bool ignore);
    int ReconnectAfterMs() const { return reconnectAfterMs_; }
    void SetReconnectAfterMs(int ms) { reconnectAfterMs_ = ms; }
    const std::string& endPoint() const { return endPoint_; }
    // The current connection (its upgrade answer), or null.
    const Engine::WebSocket* connection() const { return conn_.get(); }
    size_t heldBack() const;
    bool heartbeatRunning() const { return heartbeatRunning_.load(); }

    // PEM of an extra CA to trust beside the system's (a test CA) for the next connections.
    void SetTrustedCaFile(std::string file) { trustedCaFile_ = std::move(file); }

    // Present for completeness; the room does not use them.
    void SetEndpoint(std::string url) { endPoint_ = std::move(url); }
    void ChangeHeartbeatInterval(int ms);
    void PauseHeartbeat(bool pause);
    void TriggerChanError();
    void TriggerChanClose();
    // Tears the connection down (it is reported as an abort).
    void ErrorTest() {
        if (conn_) conn_->Abort();
    }

private:
    void OnConnOpen(uint64_t generation);
    void OnConnMessage(uint64_t generation, std::vector<uint8_t> bytes);
    void OnConnClosed(uint64_t generation, uint16_t code, std::string reason);
    void OnConnError(uint64_t generation, Engine::WebSocketError error, std::string message);
    void Flush();
    void SendNow(const Envelope& envelope);
    void StartHeartbeat();
    void StopHeartbeat();
    void SendHeartbeat();
    void NoHeartbeat();
    void ErrorPath(const SocketError& error);
    void ClosePath(uint16_t code, const std::string& message);
    void SetAllChannels(ChannelState state);

    Engine::World& world_;
    // Lines about what the server sent that could not be read, rate-limited as a peer's are.
    Ovani::RoomLog frameLog_{world_};
    mutable std::recursive_mutex sendBufferLockObject_;
    std::vector<ChannelEventHandler> onChannelEvent_;
    std::vector<std::function<void()>> openCallbacks_;
    std::vector<CloseCallback> closeCallbacks_;
    std::vector<ErrorCallback> errorCallbacks_;
    std::vector<std::shared_ptr<Channel>> channels_;
    std::vector<Envelope> sendBuffer_;
    std::atomic<int32_t> reference_{0};
    int heartbeatIntervalMs_;
    std::string endPoint_;
    std::unique_ptr<Engine::WebSocket> conn_;
    // A connection asked to close by Quit, kept until its close arrives.
    std::unique_ptr<Engine::WebSocket> quitting_;
    uint64_t connGeneration_ = 0;
    uint64_t quittingGeneration_ = 0;
    bool closeRequested_ = false;
    std::unique_ptr<Engine::WaitTimer> heartbeatTimer_;
    std::atomic<bool> heartbeatRunning_{false};
    std::map<std::string, std::function<void(const std::string& event, const Payload* payload)>> phxEveCallback_;
    int heartbeatCount_;
    std::atomic<bool> heartbeating_{false};
    std::atomic<int32_t> alreadyHearbeatCount_{0};
    double heartbeatDueAt_ = 0.0;  // wait clock seconds the running heartbeat period ends at
    std::atomic<bool> ignoreAsystole_{false};
    // An abort is reported once per connection (cleared by each Connect).
    std::atomic<bool> alreadyAborted_{false};
    int connectTimeoutMs_;
    int timeoutMs_;
    std::atomic<bool> isAsystole_{false};
    int reconnectAfterMs_;
    std::string trustedCaFile_;
};

class Channel : public std::enable_shared_from_this<Channel> {
public:
    using Callback = std::function<void(const Payload& payload, const Ref& ref)>;
    // The decoded "response" of a reply (none when there was none).
    using ResponseCallback = std::function<void(const std::optional<Payload>& response)>;
    using ReceiveMap = std::map<std::string, ResponseCallback>;

    Channel(std::string topic, Payload joinParam, const std::shared_ptr<Socket>& socket,
            std::function<bool(const std::optional<Payload>&)> joinErrored);
    ~Channel();

    // Once per channel; a second call throws.
    std::shared_ptr<PhoenixChannels::Push> Join();
    // Throws before Join. Sent only when the channel can push; otherwise neither sent nor kept.
    std::shared_ptr<PhoenixChannels::Push> PushEvent(const std::string& event, Payload payload, const ReceiveMap* receive);
    std::shared_ptr<PhoenixChannels::Push> Leave();

    void On(const std::string& event, Callback callback);
    void OnClose(Callback callback) { On(ChannelEvents::Close, std::move(callback)); }
    void OnError(Callback callback) { On(ChannelEvents::Error, std::move(callback)); }
    void Off(const std::string& event);
    void Trigger(const std::string& event, const Payload& payload, const Ref& ref);
    bool HasBinding(const std::string& event) const { return bindings_.count(event) != 0; }
    size_t bindingCount() const { return bindings_.size(); }

    bool CanPush() const;
    static std::string ReplyEventName(const std::string& ref) { return "chanthis.replythis." + ref; }

    void AddOnJoinSucceeded(std::function<void(const std::optional<Payload>&)> callback) {
        onJoinSucceeded_.push_back(std::move(callback));
    }
    void ClearOnJoinSucceeded() { onJoinSucceeded_.clear(); }

    ChannelState state() const { return state_.load(); }
    void set_state(ChannelState state) { state_.store(state); }
    const std::string& Topic() const { return topic_; }
    std::shared_ptr<PhoenixChannels::Socket> socket() const { return socket_.lock(); }

    void Retry(Payload rejoinParam);
    // Sends the join again now, with `rejoinParam` in place of the first join's payload (the
    // server lost its end of a joined channel). False, and nothing sent, while the socket is not
    // connected or a join is already on its way.
    bool RejoinNow(Payload rejoinParam);
    bool IsMember(const std::string& topic) const { return topic == topic_; }
    // Stops the rejoin timer for good: the channel is no longer used.
    void StopRejoin();
    bool rejoinPending() const { return rejoinArmed_; }

private:
    friend class Push;
    void SendJoin();
    bool SendRejoin();
    void StartRejoinTimer();
    void Rejoin();

    std::atomic<ChannelState> state_{ChannelState::Closed};
    std::string topic_;
    std::weak_ptr<PhoenixChannels::Socket> socket_;
    std::vector<std::function<void(const std::optional<Payload>&)>> onJoinSucceeded_;
    std::map<std::string, std::vector<Callback>> bindings_;
    bool alreadyJoinedOnce_ = false;
    std::shared_ptr<PhoenixChannels::Push> joinPush_;
    std::unique_ptr<Engine::WaitTimer> rejoinTimer_;
    bool rejoinArmed_ = false;
    bool rejoinStopped_ = false;
    std::optional<Payload> rejoinParam_;
    std::function<bool(const std::optional<Payload>&)> joinErrored_;
};

class Push : public std::enable_shared_from_this<Push> {
public:
    Push(const std::shared_ptr<Channel>& channel, std::string event, Payload payload);

    void Send();
    // Runs at once too when a reply of that status has already come.
    Push& Receive(const std::string& status, Channel::ResponseCallback callback);
    Push& After(int timeoutMs, std::function<void()> callback);

    Payload payload;
    const std::string& reference() const { return reference_; }
    const std::string& refEvent() const { return refEvent_; }
    bool sent() const { return sent_; }

private:
    friend class Channel;
    void OnReply(const Payload& payload);

    std::weak_ptr<Channel> channel_;
    std::string eve_;
    std::optional<Payload> receivedResp_;
    struct RecHook {
        std::string Status;
        Channel::ResponseCallback Callback;
    };
    std::vector<RecHook> recHooks_;
    std::unique_ptr<Engine::WaitTimer> afterTimer_;
    bool hasAfterHook_ = false;
    bool sent_ = false;
    std::string reference_;
    std::string refEvent_;
};

}  // namespace PhoenixChannels
