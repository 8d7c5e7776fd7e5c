#include "net/room/PhoenixChannels.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/WaitClock.h"
#include "serialization/MessagePackError.h"
#include "serialization/MsgPackWriter.h"

namespace PhoenixChannels {

namespace MP = Ovani::MessagePack;
using Engine::Debug;

static const char* ErrorKindName(Engine::WebSocketError error) {
    switch (error) {
        case Engine::WebSocketError::None: return "None";
        case Engine::WebSocketError::InvalidUrl: return "InvalidUrl";
        case Engine::WebSocketError::InsecureUrl: return "InsecureUrl";
        case Engine::WebSocketError::Resolve: return "Resolve";
        case Engine::WebSocketError::Connect: return "Connect";
        case Engine::WebSocketError::Tls: return "Tls";
        case Engine::WebSocketError::Timeout: return "Timeout";
        case Engine::WebSocketError::Upgrade: return "Upgrade";
        case Engine::WebSocketError::Io: return "Io";
        case Engine::WebSocketError::Aborted: return "Aborted";
        case Engine::WebSocketError::TooLarge: return "TooLarge";
        case Engine::WebSocketError::Protocol: return "Protocol";
    }
    return "Unknown";
}

std::string SocketError::ToString() const {
    if (code == kSocketShutdownCode) return fmt::format("SocketError {}: {}", code, message);
    return fmt::format("{}: {}", ErrorKindName(error), message);
}

std::string RedactQueries(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '?') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '"' && text[i + 1] != '\'' && text[i + 1] != '\n') ++i;
    }
    return out;
}

std::vector<uint8_t> EncodeFrame(const Envelope& e) {
    Framework::MsgPackWriter w;
    w.WriteMapHeader(4);
    w.Write(std::string_view("topic"));
    w.Write(std::string_view(e.topic));
    w.Write(std::string_view("event"));
    w.Write(std::string_view(e.event));
    w.Write(std::string_view("payload"));
    w.Write(e.payload);
    w.Write(std::string_view("ref"));
    w.Write(std::string_view(e.ref));
    return w.ToArray();
}

namespace {

using Binary = MP::MessagePackBinary;
using WireType = MP::MessagePackType;

// A string at `pos` (moved past it), as a view into `bytes`; false, with `pos` unchanged, for
// anything else.
bool ReadText(MP::ByteView bytes, int& pos, std::string_view& out) {
    if (Binary::GetMessagePackType(bytes, pos) != WireType::String) return false;
    int size = 0;
    out = Binary::ReadStringSegment(bytes, pos, size).view();
    pos += size;
    return true;
}

// A frame's topic, event or ref: a string, or nil for none.
bool ReadName(MP::ByteView bytes, int& pos, std::optional<std::string>& out) {
    if (Binary::GetMessagePackType(bytes, pos) == WireType::Nil) {
        pos += 1;
        out.reset();
        return true;
    }
    std::string_view text;
    if (!ReadText(bytes, pos, text)) return false;
    out = std::string(text);
    return true;
}

bool ReadBin(MP::ByteView bytes, int& pos, Payload& out) {
    if (Binary::GetMessagePackType(bytes, pos) != WireType::Binary) return false;
    int size = 0;
    out = Payload(*Binary::ReadBytes(bytes, pos, size));
    pos += size;
    return true;
}

// The payloads of the frames the room hears most: a bin (a relayed game event, a notification)
// or a reply's {"status": string, "response": bin}, in either order.
bool ReadCommonPayload(MP::ByteView bytes, int& pos, Payload& out) {
    if (ReadBin(bytes, pos, out)) return true;
    int size = 0;
    if (Binary::GetMessagePackType(bytes, pos) != WireType::Map || Binary::ReadMapHeader(bytes, pos, size) != 2) return false;
    pos += size;
    MP::MsgMap map;
    map.reserve(2);
    bool status = false, response = false;
    for (int i = 0; i < 2; ++i) {
        std::string_view key;
        if (!ReadText(bytes, pos, key)) return false;
        Payload value;
        if (key == "status" && !status) {
            status = true;
            std::string_view text;
            if (!ReadText(bytes, pos, text)) return false;
            value = Payload(std::string(text));
        } else if (key == "response" && !response) {
            response = true;
            if (!ReadBin(bytes, pos, value)) return false;
        } else {
            return false;
        }
        map.push_back({Payload(std::string(key)), std::move(value)});
    }
    out = Payload(std::move(map));
    return true;
}

// The frames the room hears most, read without building the general tree first: a map of the
// four keys, each once, string or nil names and a common payload. None for any other frame,
// which the general reader then reads (and decides on), so what a frame gives does not change.
std::optional<Frame> DecodeCommonFrame(MP::ByteView bytes) {
    int pos = 0, size = 0;
    if (Binary::GetMessagePackType(bytes, pos) != WireType::Map || Binary::ReadMapHeader(bytes, pos, size) != 4) return std::nullopt;
    pos += size;
    Frame f;
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        std::string_view key;
        if (!ReadText(bytes, pos, key)) return std::nullopt;
        const int which = key == "topic" ? 0 : key == "event" ? 1 : key == "payload" ? 2 : key == "ref" ? 3 : -1;
        if (which < 0 || seen[which]) return std::nullopt;
        seen[which] = true;
        const bool read = which == 0   ? ReadName(bytes, pos, f.topic)
                          : which == 1 ? ReadName(bytes, pos, f.event)
                          : which == 2 ? ReadCommonPayload(bytes, pos, f.payload)
                                       : ReadName(bytes, pos, f.ref);
        if (!read) return std::nullopt;
    }
    return f;
}

}  // namespace

std::optional<Frame> DecodeFrame(std::span<const uint8_t> bytes) {
    try {
        if (auto frame = DecodeCommonFrame(bytes)) return frame;
    } catch (const MP::MessagePackError&) {
        // Cut short or damaged: the general reader below decides.
    }
    Payload root;
    try {
        int readSize = 0;
        root = Payload::Deserialize(bytes, 0, readSize);
    } catch (const MP::MessagePackError&) {
        return std::nullopt;
    }
    if (root.kind() != Payload::Kind::Map) return std::nullopt;
    const Payload* topic = root.Find("topic");
    const Payload* event = root.Find("event");
    const Payload* payload = root.Find("payload");
    const Payload* ref = root.Find("ref");
    if (!topic || !event || !payload || !ref) return std::nullopt;
    // Everything moves out of the decoded map, which is this function's own and goes with it:
    // the payload (the frame's bulk, a game event's whole batch) and the names are not copied.
    auto take = [](const Payload* value) -> std::optional<std::string> {
        if (auto* s = const_cast<std::string*>(value->TryGet<std::string>())) return std::move(*s);
        return std::nullopt;
    };
    Frame f;
    f.topic = take(topic);
    f.event = take(event);
    f.ref = take(ref);
    f.payload = std::move(*const_cast<Payload*>(payload));
    return f;
}

std::optional<Payload> DecodeResponse(const Payload* response) {
    if (!response) return std::nullopt;
    const auto* bin = response->TryGet<MP::ByteBuffer>();
    if (!bin) return std::nullopt;
    try {
        int readSize = 0;
        Payload map = Payload::Deserialize(*bin, 0, readSize);
        if (map.kind() != Payload::Kind::Map) return std::nullopt;
        return map;
    } catch (const MP::MessagePackError&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Socket

Socket::Socket(Engine::World& world, std::string endPoint, int connectTimeoutMs, int timeoutMs, int heartbeatIntervalMs,
               int heartbeatCount, int reconnectAfterMs)
    : world_(world),
      heartbeatIntervalMs_(heartbeatIntervalMs),
      endPoint_(std::move(endPoint)),
      heartbeatCount_(heartbeatCount),
      connectTimeoutMs_(connectTimeoutMs),
      timeoutMs_(timeoutMs),
      reconnectAfterMs_(reconnectAfterMs) {
    Engine::World::Scope scope(world_);
    heartbeatTimer_ = std::make_unique<Engine::WaitTimer>(
        [this] {
            // After a stall of the main thread (a long load, a loaded machine) the timer catches
            // up every missed period in one frame; each of those would count as a heartbeat left
            // unanswered, though no frame ran to read a reply, and four of them drop a connection
            // the server answered all along. A late frame sends one heartbeat instead, and the
            // next period counts from it.
            const double period = heartbeatIntervalMs_ / 1000.0;
            const bool late = world_.Get<Engine::WaitClock>().Now() - heartbeatDueAt_ >= period / 2.0;
            heartbeatDueAt_ += period;
            SendHeartbeat();
            if (late && heartbeatRunning_) StartHeartbeat();  // the next period counts from this one
        },
        Engine::Timer::Infinite, Engine::Timer::Infinite);
}

Socket::~Socket() {
    Engine::World::Scope scope(world_);
    heartbeatTimer_.reset();
    conn_.reset();
    quitting_.reset();
}

Socket& Socket::OnOpen(std::function<void()> callback) {
    openCallbacks_.push_back(std::move(callback));
    return *this;
}
Socket& Socket::OnClose(CloseCallback callback) {
    closeCallbacks_.push_back(std::move(callback));
    return *this;
}
Socket& Socket::OnError(ErrorCallback callback) {
    errorCallbacks_.push_back(std::move(callback));
    return *this;
}
void Socket::AddChannelEventHandler(ChannelEventHandler handler) { onChannelEvent_.push_back(std::move(handler)); }

void Socket::Connect() {
    Disconnect(
        [this] {
            Engine::World::Scope scope(world_);
            Engine::WebSocketOptions options;
            options.url = endPoint_;
            options.connectTimeoutMs = connectTimeoutMs_;
            options.upgradeTimeoutMs = timeoutMs_;
            options.trustedCaFile = trustedCaFile_;
            // The world's own connector (a test's in-memory server); the network client otherwise.
            conn_ = Engine::WebSocketConnector::Of(world_).Create(std::move(options));
            if (!conn_) {
                ErrorPath(SocketError{0, Engine::WebSocketError::Connect, "no connection could be made"});
                return;
            }
            const uint64_t generation = ++connGeneration_;
            closeRequested_ = false;
            alreadyAborted_ = false;
            std::weak_ptr<Socket> weak = weak_from_this();
            Engine::WebSocket::Handlers handlers;
            handlers.onOpen = [weak, generation] {
                if (auto s = weak.lock()) s->OnConnOpen(generation);
            };
            handlers.onMessage = [weak, generation](std::vector<uint8_t> bytes) {
                if (auto s = weak.lock()) s->OnConnMessage(generation, std::move(bytes));
            };
            handlers.onClosed = [weak, generation](uint16_t code, std::string reason) {
                if (auto s = weak.lock()) s->OnConnClosed(generation, code, std::move(reason));
            };
            handlers.onError = [weak, generation](Engine::WebSocketError error, std::string message) {
                if (auto s = weak.lock()) s->OnConnError(generation, error, std::move(message));
            };
            conn_->Connect(std::move(handlers));
        },
        1005, "");
}

void Socket::Quit(uint16_t code, const std::string& message) {
    StopHeartbeat();
    if (!conn_) return;
    closeRequested_ = true;
    conn_->Close(code, message);
    // Forgotten, but kept until its close arrives: that close still runs the close path.
    quitting_ = std::move(conn_);
    quittingGeneration_ = connGeneration_;
}

void Socket::Disconnect(const std::function<void()>& callback, uint16_t code, const std::string& reason) {
    if (conn_) {
        closeRequested_ = true;
        if (reason.empty()) conn_->Close();
        else conn_->Close(code, reason);
        // Detached: a later generation ignores whatever the old connection still reports.
        ++connGeneration_;
        Engine::World::Scope scope(world_);
        conn_.reset();
    }
    if (callback) callback();
}

std::shared_ptr<Channel> Socket::Chan(const std::string& topic, Payload joinParam,
                                      std::function<bool(const std::optional<Payload>&)> joinErrored) {
    Engine::World::Scope scope(world_);  // the channel's rejoin timer runs in this world
    auto channel = std::make_shared<Channel>(topic, std::move(joinParam), shared_from_this(), std::move(joinErrored));
    channels_.push_back(channel);
    return channel;
}

void Socket::Remove(const Channel& channel) {
    const std::string topic = channel.Topic();
    std::vector<std::shared_ptr<Channel>> kept;
    for (auto& c : channels_) {
        if (c->Topic() != topic) kept.push_back(c);
    }
    channels_ = std::move(kept);
}

std::string Socket::MakeRef() {
    int32_t previous = reference_.load();
    int32_t next;
    do {
        next = previous == 2147483646 ? 0 : previous + 1;
    } while (!reference_.compare_exchange_weak(previous, next));
    return std::to_string(next);
}

bool Socket::IsOpen() const { return conn_ && conn_->state() == Engine::WebSocketState::Open; }
bool Socket::IsConnected() const { return IsOpen() && !isAsystole_.load(); }

size_t Socket::heldBack() const {
    std::lock_guard lock(sendBufferLockObject_);
    return sendBuffer_.size();
}

void Socket::IgnoreAsystole(bool ignore) {
    Debug::Log(fmt::format("[WS] IgnoreAsystole {}", ignore ? "True" : "False"));
    ignoreAsystole_ = ignore;
}

void Socket::Push(const Envelope& envelope) {
    std::lock_guard lock(sendBufferLockObject_);
    if (IsConnected()) SendNow(envelope);
    else sendBuffer_.push_back(envelope);
}

void Socket::SendNow(const Envelope& envelope) {
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeFrame(envelope);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return;
    }
    if (conn_ && conn_->Send(std::move(bytes))) return;
    // A frame that cannot go out on a connection reported open is a broken connection: the room
    // must hear of it instead of losing the frame without notice.
    Debug::LogWarning(fmt::format("[WS] Send failed event: {} topic: {}", envelope.event, envelope.topic));
    ErrorPath(SocketError{0, Engine::WebSocketError::Io, "send failed"});
}

void Socket::Flush() {
    std::lock_guard lock(sendBufferLockObject_);
    if (!IsConnected()) return;
    std::vector<Envelope> pending = std::move(sendBuffer_);
    sendBuffer_.clear();
    for (const Envelope& e : pending) {
        if (!IsConnected()) {  // a failed send on the way: the rest waits for the next open
            sendBuffer_.push_back(e);
            continue;
        }
        SendNow(e);
    }
}

void Socket::OnConnOpen(uint64_t generation) {
    if (generation != connGeneration_) return;
    isAsystole_ = false;
    alreadyHearbeatCount_ = 0;
    heartbeating_ = false;
    phxEveCallback_.clear();
    Flush();
    StopHeartbeat();
    StartHeartbeat();
    const auto callbacks = openCallbacks_;
    for (const auto& cb : callbacks) cb();
}

void Socket::OnConnMessage(uint64_t generation, std::vector<uint8_t> bytes) {
    if (generation != connGeneration_) return;
    std::optional<Frame> frame = DecodeFrame(bytes);
    if (!frame) {
        frameLog_.Write("undecodable frame", fmt::format("[WS] A frame of {} bytes that is no channel message was dropped", bytes.size()));
        return;
    }
    if (!frame->topic) return;
    // The event name, payload and ref move into the event the channels' handlers see; nothing
    // reads the frame's own copies after this.
    const EventObject e{std::move(frame->event).value_or(std::string()), std::move(frame->payload), std::move(frame->ref)};
    // Copies: a handler may add or drop channels and handlers. The handlers are copied once a
    // frame, and only for a frame some channel hears.
    const auto snapshot = channels_;
    std::optional<std::vector<ChannelEventHandler>> handlers;
    for (const auto& c : snapshot) {
        if (c->Topic() != *frame->topic) continue;
        if (!handlers) handlers = onChannelEvent_;
        for (const auto& h : *handlers) h(c, e);
    }
    if (*frame->topic == "phoenix" && e.Reference) {
        auto it = phxEveCallback_.find(*e.Reference);
        if (it != phxEveCallback_.end()) {
            auto callback = std::move(it->second);
            phxEveCallback_.erase(it);
            callback(e.Eve, e.Payload.kind() == Payload::Kind::Map ? &e.Payload : nullptr);
        }
    }
}

void Socket::OnConnClosed(uint64_t generation, uint16_t code, std::string reason) {
    if (generation == quittingGeneration_ && quitting_) {
        Engine::World::Scope scope(world_);
        quitting_.reset();
        ClosePath(code, reason);
        return;
    }
    if (generation != connGeneration_) return;
    ClosePath(code, reason);
}

void Socket::OnConnError(uint64_t generation, Engine::WebSocketError error, std::string message) {
    const bool ofQuitting = generation == quittingGeneration_ && quitting_;
    if (!ofQuitting && generation != connGeneration_) return;
    if (ofQuitting) {
        Engine::World::Scope scope(world_);
        quitting_.reset();
    }
    StopHeartbeat();
    if (error == Engine::WebSocketError::Io && (closeRequested_ || ofQuitting)) return;  // our own shutdown
    if (error == Engine::WebSocketError::Aborted) {
        if (!alreadyAborted_.exchange(true)) ClosePath(1000, "Aborted!");
        return;
    }
    ErrorPath(SocketError{0, error, RedactQueries(message)});
}

void Socket::ErrorPath(const SocketError& error) {
    StopHeartbeat();
    const auto callbacks = errorCallbacks_;
    for (const auto& cb : callbacks) cb(error);
    SetAllChannels(ChannelState::Errored);
}

void Socket::ClosePath(uint16_t code, const std::string& message) {
    StopHeartbeat();
    const auto callbacks = closeCallbacks_;
    for (const auto& cb : callbacks) cb(code, message);
    SetAllChannels(ChannelState::Closed);
}

void Socket::SetAllChannels(ChannelState state) {
    for (const auto& c : channels_) c->set_state(state);
}

void Socket::StartHeartbeat() {
    Engine::World::Scope scope(world_);
    heartbeatTimer_->Change(heartbeatIntervalMs_, heartbeatIntervalMs_);
    heartbeatDueAt_ = world_.Get<Engine::WaitClock>().Now() + heartbeatIntervalMs_ / 1000.0;
    heartbeatRunning_ = true;
}

void Socket::StopHeartbeat() {
    Engine::World::Scope scope(world_);
    heartbeatTimer_->Change(Engine::Timer::Infinite, Engine::Timer::Infinite);
    heartbeatRunning_ = false;
}

void Socket::SendHeartbeat() {
    const std::string ref = MakeRef();
    Envelope frame{"phoenix", "heartbeat", Payload(std::string()), ref};
    phxEveCallback_[ref] = [this](const std::string& event, const Payload* payload) {
        if (event != ChannelEvents::Reply || !payload) return;
        const Payload* status = payload->Find("status");
        const auto* text = status ? status->TryGet<std::string>() : nullptr;
        if (!text || *text != "ok") return;
        isAsystole_ = false;
        alreadyHearbeatCount_ = 0;
        heartbeating_ = false;
    };
    if (heartbeating_) {
        const int count = ++alreadyHearbeatCount_;
        if (count >= heartbeatCount_) {
            phxEveCallback_.erase(ref);
            NoHeartbeat();
            return;
        }
    }
    heartbeating_ = true;
    Push(frame);
    if (alreadyHearbeatCount_ > 0) Debug::LogWarning(fmt::format("[WS] SendHeartbeat alreadyCount: {}", alreadyHearbeatCount_.load()));
}

void Socket::NoHeartbeat() {
    Debug::LogWarning("[WS] NoHeartbeat");
    if (ignoreAsystole_) return;
    isAsystole_ = true;
    if (!heartbeatRunning_) return;
    StopHeartbeat();
    heartbeating_ = false;
    alreadyHearbeatCount_ = 0;
    ErrorPath(SocketError{kSocketShutdownCode, Engine::WebSocketError::None, "NoHeartbeat"});
}

void Socket::ChangeHeartbeatInterval(int ms) {
    heartbeatIntervalMs_ = ms;
    if (heartbeatRunning_) StartHeartbeat();
}

void Socket::PauseHeartbeat(bool pause) {
    if (pause) {
        StopHeartbeat();
        phxEveCallback_.clear();
    } else {
        heartbeating_ = false;
        alreadyHearbeatCount_ = heartbeatCount_ - 1;
        StartHeartbeat();
    }
}

void Socket::TriggerChanError() {
    const auto snapshot = channels_;
    for (const auto& c : snapshot) c->Trigger(ChannelEvents::Error, Payload(), std::nullopt);
}

void Socket::TriggerChanClose() {
    const auto snapshot = channels_;
    for (const auto& c : snapshot) c->Trigger(ChannelEvents::Close, Payload(), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Channel

Channel::Channel(std::string topic, Payload joinParam, const std::shared_ptr<Socket>& socket,
                 std::function<bool(const std::optional<Payload>&)> joinErrored)
    : topic_(std::move(topic)), socket_(socket), joinErrored_(std::move(joinErrored)) {
    // The join push's callbacks reach the channel through a weak reference: the channel owns it.
    joinPush_ = std::shared_ptr<PhoenixChannels::Push>(new PhoenixChannels::Push(nullptr, ChannelEvents::Join, std::move(joinParam)));
    bindings_[ChannelEvents::Close].push_back([this](const Payload&, const Ref&) {
        state_ = ChannelState::Closed;
        if (auto s = socket_.lock()) s->Remove(*this);
    });
    bindings_[ChannelEvents::Error].push_back([this](const Payload&, const Ref&) { state_ = ChannelState::Errored; });
    bindings_[ChannelEvents::Reply].push_back([this](const Payload& payload, const Ref& ref) {
        if (ref) Trigger(ReplyEventName(*ref), payload, ref);
    });
    Engine::World* world = Engine::World::CurrentOrNull();
    if (world) rejoinTimer_ = std::make_unique<Engine::WaitTimer>([this] { Rejoin(); }, Engine::Timer::Infinite, Engine::Timer::Infinite);
}

Channel::~Channel() { rejoinTimer_.reset(); }

std::shared_ptr<PhoenixChannels::Push> Channel::Join() {
    if (alreadyJoinedOnce_) {
        throw std::logic_error("tried to join mulitple times. 'join' can only be called a singe time per channel instance");
    }
    alreadyJoinedOnce_ = true;
    // The hooks are attached at the first join, once the channel is owned by a shared pointer.
    joinPush_->channel_ = weak_from_this();
    std::weak_ptr<Channel> weak = weak_from_this();
    joinPush_->Receive("ok", [weak](const std::optional<Payload>& response) {
        auto self = weak.lock();
        if (!self) return;
        self->state_ = ChannelState::Joined;
        if (!self->onJoinSucceeded_.empty()) {
            const auto callbacks = std::move(self->onJoinSucceeded_);
            self->onJoinSucceeded_.clear();
            for (const auto& cb : callbacks) cb(response);
        }
    });
    joinPush_->Receive("error", [weak](const std::optional<Payload>& response) {
        auto self = weak.lock();
        if (!self) return;
        self->state_ = ChannelState::Errored;
        if (!self->joinErrored_ || self->joinErrored_(response)) self->StartRejoinTimer();
    });
    SendJoin();
    return joinPush_;
}

void Channel::SendJoin() {
    if (state_ == ChannelState::Joining) return;
    state_ = ChannelState::Joining;
    joinPush_->Send();
}

std::shared_ptr<PhoenixChannels::Push> Channel::PushEvent(const std::string& event, Payload payload, const ReceiveMap* receive) {
    if (!alreadyJoinedOnce_) {
        throw std::logic_error(
            fmt::format("tried to push {} to {} before joining. Use Channel.Join() before pushing events", event, payload.ToDebugString()));
    }
    auto push = std::make_shared<PhoenixChannels::Push>(shared_from_this(), event, std::move(payload));
    if (receive) {
        for (const auto& [status, callback] : *receive) push->Receive(status, callback);
    }
    if (CanPush()) push->Send();
    return push;
}

std::shared_ptr<PhoenixChannels::Push> Channel::Leave() {
    auto push = std::make_shared<PhoenixChannels::Push>(shared_from_this(), ChannelEvents::Leave, Payload());
    push->Receive("ok", [](const std::optional<Payload>&) {});
    if (CanPush()) push->Send();
    return push;
}

void Channel::On(const std::string& event, Callback callback) { bindings_[event].push_back(std::move(callback)); }
void Channel::Off(const std::string& event) { bindings_.erase(event); }

void Channel::Trigger(const std::string& event, const Payload& payload, const Ref& ref) {
    auto it = bindings_.find(event);
    if (it == bindings_.end()) return;
    // Copies: a callback may unbind its own event. Most events have one callback (a push's
    // reply, a game event), which is copied alone.
    if (it->second.size() == 1) {
        const Callback callback = it->second.front();
        callback(payload, ref);
        return;
    }
    const auto callbacks = it->second;
    for (const auto& cb : callbacks) cb(payload, ref);
}

bool Channel::CanPush() const {
    auto s = socket_.lock();
    return s && s->IsConnected() && state_ == ChannelState::Joined;
}

void Channel::Retry(Payload rejoinParam) {
    rejoinParam_ = std::move(rejoinParam);
    if (!CanPush()) StartRejoinTimer();
}

void Channel::StopRejoin() {
    rejoinStopped_ = true;
    rejoinArmed_ = false;
    if (rejoinTimer_) rejoinTimer_->Change(Engine::Timer::Infinite, Engine::Timer::Infinite);
}

void Channel::StartRejoinTimer() {
    if (rejoinStopped_ || !rejoinTimer_) return;
    auto s = socket_.lock();
    if (!s) return;
    rejoinArmed_ = true;
    rejoinTimer_->Change(s->ReconnectAfterMs(), Engine::Timer::Infinite);
}

bool Channel::RejoinNow(Payload rejoinParam) {
    rejoinParam_ = std::move(rejoinParam);
    if (rejoinStopped_ || !alreadyJoinedOnce_ || state_ == ChannelState::Joining) return false;
    return SendRejoin();
}

bool Channel::SendRejoin() {
    auto s = socket_.lock();
    if (!s || !s->IsConnected()) return false;
    if (rejoinParam_) joinPush_->payload = *rejoinParam_;
    SendJoin();
    return true;
}

void Channel::Rejoin() {
    rejoinArmed_ = false;
    if (rejoinStopped_ || CanPush()) return;
    if (!socket_.lock()) return;
    if (!SendRejoin()) StartRejoinTimer();
}

// ---------------------------------------------------------------------------------------------
// Push

Push::Push(const std::shared_ptr<Channel>& channel, std::string event, Payload payload_)
    : payload(std::move(payload_)), channel_(channel), eve_(std::move(event)) {}

void Push::Send() {
    auto channel = channel_.lock();
    if (!channel) return;
    auto socket = channel->socket();
    if (!socket) return;
    reference_ = socket->MakeRef();
    refEvent_ = Channel::ReplyEventName(reference_);
    receivedResp_.reset();
    sent_ = false;
    // The binding owns the push until the reply comes (or the binding is dropped).
    std::shared_ptr<Push> self = shared_from_this();
    channel->On(refEvent_, [self](const Payload& p, const Ref&) { self->OnReply(p); });
    sent_ = true;
    if (channel->joinPush_.get() == this) {
        // The join's payload may be replaced for a rejoin while this frame is on its way (a
        // failed send runs the error path at once): it is copied, as it goes out once a join.
        socket->Push(Envelope{channel->Topic(), eve_, payload, reference_});
        return;
    }
    // Any other push lends its event name and payload to the frame and takes them back once the
    // frame is encoded (or held back, which copies it): copying them for every push would copy
    // a game event's whole batch each time.
    Envelope frame{channel->Topic(), std::move(eve_), std::move(payload), reference_};
    struct GiveBack {
        Envelope& frame;
        Push& push;
        ~GiveBack() {
            push.eve_ = std::move(frame.event);
            push.payload = std::move(frame.payload);
        }
    } giveBack{frame, *this};
    socket->Push(frame);
}

Push& Push::Receive(const std::string& status, Channel::ResponseCallback callback) {
    if (receivedResp_ && receivedResp_->kind() == Payload::Kind::Map) {
        const Payload* s = receivedResp_->Find("status");
        const auto* text = s ? s->TryGet<std::string>() : nullptr;
        if (text && *text == status) callback(DecodeResponse(receivedResp_->Find("response")));
    }
    recHooks_.push_back({status, std::move(callback)});
    return *this;
}

Push& Push::After(int timeoutMs, std::function<void()> callback) {
    if (hasAfterHook_) throw std::logic_error("only a single after hook can be applied to a push");
    hasAfterHook_ = true;
    afterTimer_ = std::make_unique<Engine::WaitTimer>(std::move(callback), timeoutMs, Engine::Timer::Infinite);
    return *this;
}

void Push::OnReply(const Payload& p) {
    receivedResp_ = p;
    auto self = shared_from_this();  // Off below drops the binding that owns this push
    if (p.kind() == Payload::Kind::Map) {
        const Payload* s = p.Find("status");
        const auto* text = s ? s->TryGet<std::string>() : nullptr;
        if (text) {
            const std::optional<Payload> response = DecodeResponse(p.Find("response"));
            // The hooks there are now, in order; a callback may add hooks (which the reply kept
            // above serves at once), so each is read by index and only a matching one is copied.
            const size_t count = recHooks_.size();
            for (size_t i = 0; i < count; ++i) {
                if (recHooks_[i].Status != *text) continue;
                const Channel::ResponseCallback callback = recHooks_[i].Callback;
                callback(response);
            }
        }
    }
    if (auto channel = channel_.lock()) channel->Off(refEvent_);
    afterTimer_.reset();
}

}  // namespace PhoenixChannels
