/*
 * Keeps the room's Phoenix socket connected, joins channels on it and carries pushes, replies and
 * errors between the two. Adding a channel opens its socket if needed, then wires the channel's
 * events to its ChannelBase and joins. A push goes out at once when its channel can take it, or is
 * held back and sent from Step, one a frame, which also watches rejoin deadlines and advances the
 * closing of sockets. The maps of sockets, channels and wait objects share lock_, which nested
 * calls take again, so it must stay recursive. Most connection trouble ends in RoomLeave, often by
 * way of a queued command.
 */
#include "net/room/SocketManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/WaitClock.h"
#include "engine/net/Url.h"
#include "net/room/RoomUserData.h"

namespace Ovani::Network {

using Engine::Debug;
using PhoenixChannels::Payload;
using PhoenixChannels::Ref;

// ---------------------------------------------------------------------------------------------

ErrorStatusEventArgs ErrorStatusEventArgs::FromPayload(const std::optional<Payload>& payload) {
    // A missing payload, one that is no map, or a status that is not a uint32_t gives Empty(). An
    // unknown number is logged but still passed on, where PushErrorStatus would drop it.
    if (!payload || payload->kind() != Payload::Kind::Map) return Empty();
    const Payload* status = payload->Find("status");
    const auto* n = status ? status->TryGet<uint32_t>() : nullptr;
    if (!n) return Empty();
    if (!IsKnownErrorStatus(static_cast<int32_t>(*n))) Debug::LogError(fmt::format("UnknownStatus:{}", *n));
    return ErrorStatusEventArgs{static_cast<Ovani::ErrorStatus>(*n)};
}

// The status of a push's "error" reply: any integer form (or decimal text) that reads as an
// unsigned 32-bit number and names a member of ErrorStatus.
static std::optional<Ovani::ErrorStatus> PushErrorStatus(const std::optional<Payload>& response) {
    if (!response) return std::nullopt;
    const Payload* status = response->Find("status");
    if (!status) return std::nullopt;
    std::optional<uint64_t> number;
    if (status->IsInteger()) {
        try {
            // AsUInt64 throws for an integer it cannot give as unsigned; such a reply counts as
            // one without a status.
            number = status->AsUInt64();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    } else if (const auto* text = status->TryGet<std::string>()) {
        // Ten digits are enough for any 32-bit number and keep stoull from overflowing: 9999999999
        // still fits 64 bits and is then turned away by the range test below.
        if (text->empty() || text->size() > 10 || text->find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        number = std::stoull(*text);
    }
    // The range is tested before the cast, which would cut 4294967296 down to 0 and so could take
    // it for another status.
    if (!number || *number > 0xffffffffull) return std::nullopt;
    if (!IsKnownErrorStatus(static_cast<int32_t>(*number))) {
        Debug::LogError(fmt::format("[WS] Unknown errorStatus:{}", *number));
        return std::nullopt;
    }
    return static_cast<Ovani::ErrorStatus>(*number);
}

// ---------------------------------------------------------------------------------------------

EventWaitObject::EventWaitObject(int channelId, int eventId, std::function<void(EventWaitObject&)> onTimeOut)
    : channelId_(channelId), eventId_(eventId) {
    // The timer fires once, as its period is Infinite. Its callback uses this object through a
    // bare pointer, so the object owns the timer.
    timeOutTimer_ = std::make_unique<Engine::WaitTimer>(
        [this, onTimeOut = std::move(onTimeOut)] {
            {
                // The lock covers only the outcome and is let go before onTimeOut. That callback
                // takes the manager's lock, while a reply hook can run with the manager's lock
                // held and then take this one; holding both here would reverse the order.
                std::lock_guard lock(lock_);
                if (!isDone_) {
                    error_ = EventError{std::nullopt, true, false};
                    isDone_ = true;
                }
            }
            // Runs even if a reply has set the outcome first, so the callback has to cope with a
            // wait object that is already forgotten.
            if (onTimeOut) onTimeOut(*this);
        },
        TimeOutMs, Engine::Timer::Infinite);
}

EventWaitObject::~EventWaitObject() = default;

bool EventWaitObject::IsDone() const {
    std::lock_guard lock(lock_);
    return isDone_;
}

// Does not block: it is a poll that returns the present state, and stops the timer once there is
// an outcome.
bool EventWaitObject::Wait() {
    std::lock_guard lock(lock_);
    if (isDone_) StopTimeOutTimer();
    return isDone_;
}

// Ends the wait without touching error_, so an error set earlier stays readable.
void EventWaitObject::Finish() {
    std::lock_guard lock(lock_);
    isDone_ = true;
    StopTimeOutTimer();
}

void EventWaitObject::Fail(EventError error) {
    std::lock_guard lock(lock_);
    // The first outcome stands: a failure that comes after a reply or a timeout changes nothing.
    if (isDone_) return;
    error_ = error;
    isDone_ = true;
    StopTimeOutTimer();
}

void EventWaitObject::StopTimeOutTimer() {
    // Called with lock_ held by Wait, Finish and Fail. More than one of them can run for the same
    // object, hence the test for a timer already disposed.
    if (timeOutTimer_ && !timeOutTimer_->disposed()) timeOutTimer_->Dispose();
}

// ---------------------------------------------------------------------------------------------

std::atomic<int> ChannelBase::channelCount{0};

// Ids start at 1 and come from one atomic counter for the whole process, so channels of different
// managers do not share an id either.
ChannelBase::ChannelBase() : ChannelId(++channelCount) {}

void ChannelBase::JoinSuccessed(const std::optional<Payload>&) {
    IsJoining = false;
    // The callbacks run from a copy, so one that adds or removes a subscriber does not disturb the
    // loop. The other notifications below do the same.
    const auto callbacks = ChannelJoinSuccessed;
    for (const auto& cb : callbacks) cb();
}

// The result says whether the join is to be tried again; this form tells the subscribers and gives
// up.
bool ChannelBase::JoinErrored(const std::optional<Payload>& payload) {
    Debug::LogWarning(ClassName() + ":JoinErrored");
    const ErrorStatusEventArgs args = ErrorStatusEventArgs::FromPayload(payload);
    const auto callbacks = ChannelJoinError;
    for (const auto& cb : callbacks) cb(args);
    return false;
}

void ChannelBase::OnError(const std::optional<Payload>& payload, const Ref&) {
    Debug::LogWarning(ClassName() + ":OnError");
    const ErrorStatusEventArgs args = ErrorStatusEventArgs::FromPayload(payload);
    const auto callbacks = ChannelError;
    for (const auto& cb : callbacks) cb(args);
}

void ChannelBase::OnSocketRetryFailure() {
    const auto callbacks = SocketRetryFailure;
    for (const auto& cb : callbacks) cb();
}

void ChannelBase::OnClose(const std::optional<Payload>&, const Ref&) {
    Debug::LogWarning(ClassName() + ":OnClose");
    // The channel leaves the manager before the subscribers hear of the close, so a subscriber
    // that asks IsConnecting gets false. Removal fails with just a warning when the channel was
    // taken out earlier, as after a close that took too long.
    if (!manager_ || !manager_->RemoveChannel(ChannelId)) Debug::LogWarning(ClassName() + "Failed remove from SocketManager!");
    const auto callbacks = ChannelClose;
    for (const auto& cb : callbacks) cb();
}

bool ChannelBase::JoinErroredEntry(const std::optional<Payload>& payload) {
    // A payload that is no map is passed on as none, so JoinErrored deals with a map or nothing.
    // IsJoining stays set while a retry is wanted, because the join is then still under way.
    const bool retry = JoinErrored(payload && payload->kind() == Payload::Kind::Map ? payload : std::nullopt);
    if (!retry) IsJoining = false;
    return retry;
}

void ChannelBase::OnErrorEntry(const Payload& payload, const Ref& ref) {
    // Cleared before OnError runs, so its subscribers already see a channel that is no longer
    // joining and may start anew.
    IsJoining = false;
    OnError(UnpackPayload(payload), ref);
}

void ChannelBase::OnCloseEntry(const Payload& payload, const Ref& ref) {
    IsJoining = false;
    OnClose(UnpackPayload(payload), ref);
}

void ChannelBase::LogDropped(std::string_view kind, const std::string& line) const {
    // manager_ is set only when the channel is added to a socket; before that the line goes
    // straight to the log.
    if (manager_) {
        manager_->LogPeerLine(kind, line);
    } else {
        Debug::LogWarning(line);
    }
}

bool ChannelBase::IsConnecting() const { return manager_ && manager_->IsConnectingChannel(ChannelId); }

void ChannelBase::PushEvent(const std::string& event, std::optional<std::vector<uint8_t>> payload,
                            const PhoenixChannels::Channel::ReceiveMap* receive) {
    // Without a manager the push is dropped, not held back: holding back starts once the channel
    // has been added.
    if (manager_) manager_->PushEvent(ChannelId, event, std::move(payload), receive, false);
}

std::shared_ptr<EventWaitObject> ChannelBase::CreateWaitObjectAndPushEvent(const std::string& event,
                                                                           std::optional<std::vector<uint8_t>> payload) {
    // Null when the channel was never added to a manager, so the caller has to test the result
    // before waiting on it.
    return manager_ ? manager_->PushEvent(ChannelId, event, std::move(payload), nullptr, true) : nullptr;
}

std::optional<Payload> ChannelBase::UnpackPayload(const Payload& payload) {
    return PhoenixChannels::DecodeResponse(&payload);
}

// ---------------------------------------------------------------------------------------------

SocketManager::SocketManager(Engine::World& world) : world_(world), handler_(world.Get<CommandHandler>()) {
    loopHandler_ = world_.Get<Engine::PlayerLoop>().AddHandler(Engine::LoopPhase::Update, [this] { Step(); });
}

SocketManager::~SocketManager() {
    *alive_ = false;
    // Find instead of Get: while a world is being torn down its loop may already be gone.
    if (auto* loop = world_.Find<Engine::PlayerLoop>()) loop->RemoveHandler(loopHandler_);
    Engine::World::Scope scope(world_);
    // Runs after the loop handler is removed, so no Step can work on the sockets while they are
    // being closed.
    ForceClose();
}

const std::vector<uint8_t>& SocketManager::NullPayload() {
    // 0xc0 is MessagePack's nil. A push without a payload thus still carries one complete value
    // instead of no bytes.
    static const std::vector<uint8_t> nil{0xc0};
    return nil;
}

Ports::ISocketEndpoints& SocketManager::endpoints() {
    // A world of its own may give its list; the shipping client walks the URL settings.
    if (auto* given = world_.FindOptional<Ports::ISocketEndpoints>()) return *given;
    return defaultEndpoints_;
}

double SocketManager::Now() const { return world_.Get<Engine::WaitClock>().Now(); }

void SocketManager::RoomLeave() {
    if (onRoomLeave_) onRoomLeave_();
}

// Goes from type to id to socket and gives null when either step fails. The shared pointer keeps
// the socket alive for the caller after lock_ is released.
std::shared_ptr<PhoenixChannels::Socket> SocketManager::SocketOf(SocketType type) const {
    std::lock_guard lock(lock_);
    auto it = socketIdMap_.find(type);
    if (it == socketIdMap_.end()) return nullptr;
    auto s = sockets_.find(it->second);
    return s == sockets_.end() ? nullptr : s->second.Socket;
}

size_t SocketManager::waitObjectCount() const {
    std::lock_guard lock(lock_);
    size_t n = 0;
    for (const auto& [id, map] : eventWaitObjectMap_) n += map.size();
    return n;
}

// True means that a socket is on record, not that it is open: connecting goes on after the return,
// and opened is called when a new socket opens.
bool SocketManager::ConnectSocket(SocketType type, std::function<void()> opened) {
    return ConnectSocketType(type, std::move(opened)) != -1;
}

bool SocketManager::IsConnectSocket(SocketType type) const {
    auto s = SocketOf(type);
    return s && s->IsConnected();
}

int SocketManager::ConnectSocketType(SocketType type, std::function<void()> opened) {
    Engine::World::Scope scope(world_);  // the timers made here belong to this world
    {
        std::lock_guard lock(lock_);
        auto it = socketIdMap_.find(type);
        if (it != socketIdMap_.end()) {
            auto s = sockets_.find(it->second);
            if (s != sockets_.end()) {
                // A recorded socket is used again, so all channels of one type share a connection.
                // If it is already connected, opened runs here, before the return.
                if (!s->second.Socket->IsConnected()) s->second.Socket->Connect();
                else if (opened) opened();
                return it->second;
            }
        }
    }
    std::shared_ptr<SocketBase> base;
    try {
        std::string token;
        // The world's own IRoomUser comes first; the user data is asked only when there is none.
        // The token is read for each new socket, so a later one takes the token of that moment.
        if (auto* user = world_.FindOptional<Ports::IRoomUser>()) token = user->Token();
        else token = RoomUserData().Token();
        base = std::make_shared<UserSocket>(endpoints(), token);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        // Token, endpoints or UserSocket may throw; the caller learns of it by -1, and no socket
        // has been recorded yet.
        return -1;
    }
    const int id = CreateAndConnect(base, std::move(opened));
    // A socket that could not be made is not recorded: the next attempt makes a new one.
    if (id != -1) {
        std::lock_guard lock(lock_);
        socketIdMap_[type] = id;
    }
    return id;
}

int SocketManager::CreateAndConnect(const std::shared_ptr<SocketBase>& base, std::function<void()> opened) {
    std::lock_guard lock(lock_);
    const int id = lastSocketId_;
    if (id < 0) {
        Debug::LogWarning("[WS] ConnectSocketError: Socket Count is Overflow!");
        return id;
    }
    // The id is used up even if connecting fails. Numbering starts from 0 again in ForgetSocket or
    // CloseStep, once no socket and no channel is left.
    lastSocketId_ = id + 1;
    try {
        const std::string url = base->CreateUrl();
        Debug::Log(fmt::format("[WS] Connect endPoint: {} timeout: {}", Engine::UrlForLog(url), Timeout));
        auto socket = std::make_shared<PhoenixChannels::Socket>(world_, url, Timeout, Timeout, HeartbeatInterval, HeartbeatCount,
                                                                ReconnectAfterMs);
        socket->SetTrustedCaFile(trustedCaFile_);
        // Recorded before Connect, so a handler that fires during connecting finds its socket by
        // id. The catch below takes both entries out again.
        sockets_[id] = SocketObject{socket, base};
        channelIdLists_[id] = {};
        // The socket's handlers can outlive this manager. They hold a weak pointer to its alive
        // mark and return before touching anything of it once the mark has expired.
        std::weak_ptr<bool> alive = alive_;
        socket->OnOpen([alive, id, base, opened] {
            if (alive.expired()) return;
            Debug::Log("[WS] OnOpen");
            base->OnOpen(id);
            if (opened) opened();
        });
        socket->OnClose([this, alive, id](uint16_t code, const std::string& message) {
            if (!alive.expired()) OnSocketClose(id, code, message);
        });
        socket->OnError([this, alive, id](const PhoenixChannels::SocketError& error) {
            if (!alive.expired()) OnSocketError(id, error);
        });
        socket->AddChannelEventHandler([this, alive](const std::shared_ptr<PhoenixChannels::Channel>& channel,
                                                     const PhoenixChannels::Socket::EventObject& e) {
            if (alive.expired()) return;
            // Channel callbacks run with lock_ held, and many come back into this class: a close,
            // for one, calls RemoveChannel, which takes the lock again on the same thread.
            std::lock_guard inner(lock_);
            channel->Trigger(e.Eve, e.Payload, e.Reference);
        });
        // Comes last, with the CA file and all handlers in place, so the first event of the
        // connection is not missed.
        socket->Connect();
        return id;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        // Undoes the records made above, so ConnectSocketType makes a new socket next time instead
        // of finding a dead one.
        sockets_.erase(id);
        channelIdLists_.erase(id);
        return -1;
    }
}

// Serves the log only; a code without a name here is printed as its number, so 4000 reads "4000".
static std::string CloseCodeName(uint16_t code) {
    switch (code) {
        case 1000: return "NormalClosure";
        case 1001: return "EndpointUnavailable";
        case 1002: return "ProtocolError";
        case 1005: return "NoStatus";
        case 1006: return "Abnormal";
        case 1011: return "InternalServerError";
        default: return std::to_string(code);
    }
}

void SocketManager::OnSocketClose(int id, uint16_t code, const std::string& message) {
    Debug::Log(fmt::format("[WS] OnClose code: {} message: {}", CloseCodeName(code), message));
    // A normal close that came as 1000 is handled like an error: the channels hear OnSocketError
    // and the room is left. It is queued so that this runs outside the socket's callback. The
    // socket stays on record, and ConnectSocketType can connect it again.
    if (code == 1000) {
        std::weak_ptr<bool> alive = alive_;
        handler_.PushCommand([this, alive, id] {
            if (!alive.expired()) HandleSocketError(id, PhoenixChannels::SocketError{PhoenixChannels::kSocketShutdownCode, {}, "closed"});
        });
        return;
    }
    // 4000 is the code this class itself sends with "Bye!". The end was asked for, so the
    // SocketBase gets no OnClose, but the socket is forgotten and the room left.
    if (code == 4000) {
        ForgetSocket(id);
        RoomLeave();
        return;
    }
    {
        // The base is reached through the socket's entry, so it has to be told before ForgetSocket
        // erases that entry.
        std::lock_guard lock(lock_);
        auto it = sockets_.find(id);
        if (it != sockets_.end()) it->second.Base->OnClose(id, it->second.Socket->connection(), code, message);
    }
    ForgetSocket(id);
    RoomLeave();
}

void SocketManager::OnSocketError(int id, const PhoenixChannels::SocketError& error) {
    Debug::LogWarning(fmt::format("[WS] OnError exception: {}", PhoenixChannels::RedactQueries(error.ToString())));
    std::weak_ptr<bool> alive = alive_;
    // Queued instead of handled here, so channels and room are not changed from inside the
    // socket's own callback. The error is copied into the command, as the reference ends with this
    // call.
    handler_.PushCommand([this, alive, id, error] {
        if (!alive.expired()) HandleSocketError(id, error);
    });
}

void SocketManager::HandleSocketError(int id, const PhoenixChannels::SocketError& error) {
    {
        std::lock_guard lock(lock_);
        auto it = sockets_.find(id);
        if (it != sockets_.end()) {
            auto base = it->second.Base;
            auto socket = it->second.Socket;
            base->OnError(id, socket->connection(), error);
            // A copy, because a channel may remove itself in OnSocketError and so change the list.
            // For the same reason each id is looked up anew.
            const auto ids = channelIdLists_[id];
            for (int channelId : ids) {
                auto c = channels_.find(channelId);
                if (c != channels_.end()) c->second.Base->OnSocketError();
            }
        }
    }
    // Called outside lock_, and also when the socket has been forgotten in the meantime.
    RoomLeave();
}

void SocketManager::ForgetSocket(int id) {
    std::shared_ptr<PhoenixChannels::Socket> socket;
    {
        std::lock_guard lock(lock_);
        auto it = sockets_.find(id);
        // A second call for the same id ends here, as when the Disconnect below brings a close
        // event that leads back to this method.
        if (it == sockets_.end()) return;
        socket = it->second.Socket;
        sockets_.erase(it);
        for (auto m = socketIdMap_.begin(); m != socketIdMap_.end();) {
            if (m->second == id) m = socketIdMap_.erase(m);
            else ++m;
        }
        // Ids start over only when no channel is left either. A remaining ChannelObject still
        // names its old SocketId, and a new socket with the same number would be taken for its
        // own.
        if (sockets_.empty() && channels_.empty()) lastSocketId_ = 0;
    }
    // A socket forgotten while its connection is still open (after heartbeat loss) closes it, so
    // no connection outlives its socket.
    if (socket && socket->IsOpen()) socket->Disconnect(nullptr, 4000, "Bye!");
}

// True says that a socket was at hand, not that the channel has joined; the answer to the join
// comes later through JoinSuccessed or JoinErroredEntry.
bool SocketManager::AddChannel(SocketType type, const std::shared_ptr<ChannelBase>& channel) {
    const int socketId = ConnectSocketType(type, nullptr);
    if (socketId == -1) {
        Debug::LogWarning(fmt::format("[WS] SocketId is not found! socketId: {}", socketId));
        return false;
    }
    AddChannelToSocket(socketId, channel);
    return true;
}

void SocketManager::AddChannelToSocket(int socketId, const std::shared_ptr<ChannelBase>& base) {
    Engine::World::Scope scope(world_);  // the timers made here belong to this world
    std::shared_ptr<PhoenixChannels::Socket> socket;
    {
        std::lock_guard lock(lock_);
        auto s = sockets_.find(socketId);
        if (s == sockets_.end()) {
            Debug::LogWarning(fmt::format("[WS] SocketId is not found! socketId: {}", socketId));
            return;
        }
        socket = s->second.Socket;
    }
    auto existing = channels_.find(base->ChannelId);
    if (existing != channels_.end()) {
        // The id is already known here. A channel that can push is left alone with a warning.
        if (existing->second.Channel->CanPush()) {
            Debug::LogWarning("[WS] This channel already connected!");
            return;
        }
        existing->second.Channel->Join();  // throws: a channel object joins once in its life
        return;
    }
    // Set before the join, since pushes and IsConnecting go through the manager and may be used by
    // the first callback.
    base->manager_ = this;
    // The callbacks hold the base weakly, so the Phoenix channel does not keep it alive. If it is
    // gone, events are ignored and a join error is answered with false, no retry.
    std::weak_ptr<ChannelBase> weak = base;
    auto channel = socket->Chan(base->Topic, base->JoinPayload, [weak](const std::optional<Payload>& payload) {
        auto b = weak.lock();
        return b ? b->JoinErroredEntry(payload) : false;
    });
    // The callbacks are copied into the channel now: an entry added to EventCallbackMap after this
    // point is not heard.
    for (const auto& [event, callback] : base->EventCallbackMap) {
        channel->On(event, [cb = callback](const Payload& payload, const Ref& ref) { cb(payload, ref); });
    }
    channel->AddOnJoinSucceeded([weak](const std::optional<Payload>& payload) {
        if (auto b = weak.lock()) b->JoinSuccessed(payload);
    });
    channel->OnError([weak](const Payload& payload, const Ref& ref) {
        if (auto b = weak.lock()) b->OnErrorEntry(payload, ref);
    });
    channel->OnClose([weak](const Payload& payload, const Ref& ref) {
        if (auto b = weak.lock()) b->OnCloseEntry(payload, ref);
    });
    base->socketId_ = socketId;
    // Recorded before Join, so whatever answers the join finds the channel. The id list keeps the
    // order of adding, and closing leaves the channels in that order.
    channels_[base->ChannelId] = ChannelObject{socketId, channel, base};
    channelIdLists_[socketId].push_back(base->ChannelId);
    channel->Join();
}

void SocketManager::LeaveChannel(int channelId) {
    // Held-back pushes go first, or they could be sent on a channel being left. Without its
    // deadline RejoinStep no longer watches the channel, so leaving during a rejoin is not taken
    // for a lost room.
    DropHeldBack(channelId);
    rejoinDeadlines_.erase(channelId);
    std::lock_guard lock(lock_);
    auto it = channels_.find(channelId);
    if (it == channels_.end()) return;
    it->second.Base->leaveRequested_ = true;
    // Only asks to leave. The channel stays in channels_ until its close arrives and OnClose
    // removes it.
    it->second.Channel->Leave();
}

void SocketManager::RejoinChannel(ChannelBase& base, Payload rejoinPayload) {
    const int channelId = base.ChannelId;
    // One rejoin at a time: a further error while the first is unanswered gives the channel up
    // instead of starting over and over.
    if (IsRejoining(channelId)) {
        LoseChannel(base, "a second channel error before the rejoin was answered");
        return;
    }
    std::shared_ptr<PhoenixChannels::Channel> channel;
    {
        std::lock_guard lock(lock_);
        auto it = channels_.find(channelId);
        if (it == channels_.end()) return;
        // The shared pointer is taken under the lock, so RejoinNow can run without it.
        channel = it->second.Channel;
    }
    Debug::LogWarning(fmt::format("[WS] Rejoining channelId: {}", channelId));
    // Pushes made meanwhile are held back and go out once the rejoin is answered.
    rejoinDeadlines_[channelId] = Now() + kRejoinTimeoutSeconds;
    // The deadline stands before the rejoin is sent, so if sending fails, LoseChannel finds it and
    // clears it.
    if (!channel->RejoinNow(std::move(rejoinPayload))) LoseChannel(base, "the rejoin could not be sent");
}

void SocketManager::LoseChannel(ChannelBase& base, const std::string& why) {
    // Both ids are copied, because the queued command below may run after the base has gone.
    const int channelId = base.ChannelId;
    const int socketId = base.socketId_;
    Debug::LogWarning(fmt::format("[WS] The channel is lost ({}); channelId: {}", why, channelId));
    rejoinDeadlines_.erase(channelId);
    DropHeldBack(channelId);
    {
        std::lock_guard lock(lock_);
        auto it = channels_.find(channelId);
        // Stops further attempts at once; the channel itself stays on record until the queued
        // command removes it.
        if (it != channels_.end()) it->second.Channel->StopRejoin();
    }
    // Not inside the socket's own message callback: the connection is closed in the next frame.
    std::weak_ptr<bool> alive = alive_;
    handler_.PushCommand([this, alive, channelId, socketId] {
        if (alive.expired()) return;
        {
            std::lock_guard lock(lock_);
            // Removed before ForgetSocket, which starts the socket ids over only if channels_ is
            // empty too. The socket goes with the channel, so other channels on it lose their
            // connection as well.
            RemoveChannel(channelId);
            if (auto list = channelIdLists_.find(socketId); list != channelIdLists_.end() && list->second.empty()) {
                channelIdLists_.erase(list);
            }
        }
        // Outside the lock block above, since closing the connection and leaving the room both
        // call into other code.
        ForgetSocket(socketId);
        RoomLeave();
    });
}

void SocketManager::RejoinStep() {
    for (auto it = rejoinDeadlines_.begin(); it != rejoinDeadlines_.end();) {
        std::shared_ptr<ChannelBase> base;
        bool joined = false;
        {
            std::lock_guard lock(lock_);
            auto c = channels_.find(it->first);
            if (c != channels_.end()) {
                base = c->second.Base;
                joined = c->second.Channel->CanPush();
            }
        }
        // The channel was removed while its rejoin was pending, so there is nothing left to wait
        // for.
        if (!base) {
            it = rejoinDeadlines_.erase(it);
            continue;
        }
        // Tested before the deadline, so an answer that arrives in the very frame the time runs
        // out still counts as a rejoin.
        if (joined) {
            Debug::Log(fmt::format("[WS] Rejoined channelId: {}", it->first));
            it = rejoinDeadlines_.erase(it);
            continue;
        }
        // The deadline itself is already too late: with 110 stored, a clock at 110 loses the
        // channel.
        if (Now() >= it->second) {
            ++it;  // LoseChannel erases the entry
            LoseChannel(*base, "the rejoin was not answered in time");
            continue;
        }
        ++it;
    }
}

// Takes the channel off the records and unhooks it, without telling the server; LeaveChannel does
// that. False when the id is not known, which makes a second removal do nothing.
bool SocketManager::RemoveChannel(int channelId) {
    std::lock_guard lock(lock_);
    auto it = channels_.find(channelId);
    if (it == channels_.end()) return false;
    auto& list = channelIdLists_[it->second.SocketId];
    std::erase(list, channelId);
    auto channel = it->second.Channel;
    // Every binding made in AddChannelToSocket is undone here, so a message that still comes in
    // does not reach the base. A new kind of binding there needs its counterpart here.
    for (const auto& [event, callback] : it->second.Base->EventCallbackMap) channel->Off(event);
    channel->ClearOnJoinSucceeded();
    channel->Off(PhoenixChannels::ChannelEvents::Error);
    channel->Off(PhoenixChannels::ChannelEvents::Close);
    channel->StopRejoin();
    channels_.erase(it);
    return true;
}

bool SocketManager::IsConnectingChannel(int channelId) const {
    std::lock_guard lock(lock_);
    auto it = channels_.find(channelId);
    return it != channels_.end() && it->second.Channel->CanPush();
}

void SocketManager::IgnoreAsystole(int channelId, bool ignore) {
    std::lock_guard lock(lock_);
    auto it = channels_.find(channelId);
    if (it == channels_.end()) {
        Debug::LogWarning(fmt::format("[WS] Channel not found! channelId: {}", channelId));
        return;
    }
    // The setting belongs to the socket, so it holds for every channel that shares the connection,
    // not just the one named.
    if (auto s = sockets_.find(it->second.SocketId); s != sockets_.end()) s->second.Socket->IgnoreAsystole(ignore);
}

// Sends now if the channel can push, else holds the push back. The wait object, made only on
// request, is returned in every case. Where nothing was sent, its timeout is what ends it, so a
// caller does not wait for good.
std::shared_ptr<EventWaitObject> SocketManager::PushEvent(int channelId, const std::string& event,
                                                          std::optional<std::vector<uint8_t>> payload,
                                                          const PhoenixChannels::Channel::ReceiveMap* receive, bool needWaitObject) {
    Engine::World::Scope scope(world_);  // the timers made here belong to this world
    std::lock_guard lock(lock_);
    std::shared_ptr<EventWaitObject> wait;
    // A wait object's own reply hooks take the place of any given ones.
    PhoenixChannels::Channel::ResponseCallback onOk, onError;
    if (needWaitObject) {
        const int waitId = lastEventId_++;
        std::weak_ptr<bool> alive = alive_;
        wait = std::make_shared<EventWaitObject>(channelId, waitId, [this, alive](EventWaitObject& w) {
            // The timeout removes the reply binding from the channel as well as the entry in the
            // map. A push still held back has not been set on the wait object, and then only the
            // entry goes.
            if (alive.expired()) return;
            // A reply that never came leaves no binding behind on the channel.
            std::lock_guard inner(lock_);
            if (auto push = w.push.lock()) {
                auto c = channels_.find(w.channelId());
                if (c != channels_.end() && !push->refEvent().empty()) c->second.Channel->Off(push->refEvent());
            }
            ForgetWaitObject(w.channelId(), w.eventId());
        });
        // The map owns the wait object until reply, timeout or closing, so its timer keeps running
        // even if the caller lets go of it. The hooks below hold it weakly.
        eventWaitObjectMap_[channelId][waitId] = wait;
        std::weak_ptr<EventWaitObject> weakWait = wait;
        onOk = [this, alive, weakWait, channelId, waitId](const std::optional<Payload>&) {
            if (alive.expired()) return;
            // The outcome is set before the entry is erased; the local shared pointer keeps the
            // object alive in between.
            if (auto w = weakWait.lock()) w->Finish();
            ForgetWaitObject(channelId, waitId);
        };
        onError = [this, alive, weakWait, channelId, waitId](const std::optional<Payload>& response) {
            if (alive.expired()) return;
            // The status is empty when the reply names none that is known; the wait still ends as
            // failed, with both flags false.
            if (auto w = weakWait.lock()) w->Fail(EventWaitObject::EventError{PushErrorStatus(response), false, false});
            ForgetWaitObject(channelId, waitId);
        };
    }
    std::vector<uint8_t> bytes = payload ? std::move(*payload) : NullPayload();
    auto it = channels_.find(channelId);
    // An unknown channel is neither sent to nor held back for.
    if (it == channels_.end()) {
        Debug::LogWarning(fmt::format("[WS] Channel not found! channelId: {}", channelId));
        return wait;
    }
    if (it->second.Channel->CanPush()) {
        // The wait object's hooks go straight onto the push (a reply is read in a later frame,
        // and one already there would run them at once), with no map to build and copy.
        auto push = it->second.Channel->PushEvent(event, Payload(std::move(bytes)), needWaitObject ? nullptr : receive);
        if (wait) {
            push->Receive("error", std::move(onError));
            push->Receive("ok", std::move(onOk));
            // Gives the timeout its way to the reply binding.
            wait->push = push;
        }
        return wait;
    }
    Debug::LogWarning(fmt::format("[WS] Channel cannot push! event: {} channelBase: {} bufferCount: {}", event,
                                  it->second.Base->ClassName(), pushEventBufferList_.size()));
    if (pushEventBufferList_.size() >= kMaxHeldBackPushes) {
        // The outage has lasted too long to catch up: the room is lost rather than memory.
        Debug::LogError(fmt::format("[WS] Too many pushes held back ({}): the room is lost", pushEventBufferList_.size()));
        // Clears the held-back pushes of all channels, not just this one. Their wait objects are
        // not failed here and end by their own timeouts.
        DropHeldBack();
        std::weak_ptr<bool> alive = alive_;
        // Queued, because lock_ is held here and the caller is still in the middle of its push.
        handler_.PushCommand([this, alive] {
            if (!alive.expired()) RoomLeave();
        });
        return wait;
    }
    std::optional<PhoenixChannels::Channel::ReceiveMap> receiveMap;
    if (needWaitObject) {
        receiveMap = PhoenixChannels::Channel::ReceiveMap{{"ok", std::move(onOk)}, {"error", std::move(onError)}};
    } else if (receive) {
        // Copied, since the pointer is the caller's and the push may go out many frames later.
        receiveMap = *receive;
    }
    // The wait object is reached again through a weak reference, so if it has timed out and gone
    // by then, the push is still sent.
    pushEventBufferList_.push_back(EventObject{channelId, event, std::move(bytes), std::move(receiveMap), wait});
    pushEventBufferingRoutine_ = true;
    return wait;
}

void SocketManager::DropHeldBack() {
    std::lock_guard lock(lock_);
    pushEventBufferList_.clear();
    pushEventBufferingRoutine_ = false;
}

void SocketManager::DropHeldBack(int channelId) {
    std::lock_guard lock(lock_);
    std::erase_if(pushEventBufferList_, [channelId](const EventObject& e) { return e.ChannelId == channelId; });
    // The flag follows the list, so ResendStep goes on for the channels that still have pushes
    // waiting.
    pushEventBufferingRoutine_ = !pushEventBufferList_.empty();
}

void SocketManager::ForgetWaitObject(int channelId, int eventId) {
    std::lock_guard lock(lock_);
    auto it = eventWaitObjectMap_.find(channelId);
    if (it != eventWaitObjectMap_.end()) {
        // Erasing an id that is not there does nothing, so the reply and the timeout may both come
        // here.
        it->second.erase(eventId);
        if (it->second.empty()) eventWaitObjectMap_.erase(it);
    }
    // Numbering restarts once no channel has an open wait.
    if (eventWaitObjectMap_.empty()) lastEventId_ = 0;
}

void SocketManager::ForgetAllWaitObjects() {
    std::map<int, std::map<int, std::shared_ptr<EventWaitObject>>> all;
    {
        std::lock_guard lock(lock_);
        // The map is emptied under the lock and the objects are failed afterwards, outside it. The
        // last flag in the error sets this apart from a timeout, which sets the middle one.
        all.swap(eventWaitObjectMap_);
        lastEventId_ = 0;
    }
    // Whoever still waits on one learns that it will not come.
    for (auto& [c, map] : all) {
        for (auto& [id, w] : map) w->Fail(EventWaitObject::EventError{std::nullopt, false, true});
    }
}

void SocketManager::Step() {
    // Set for the whole step, so timers made by a resent push or a rejoin belong to this world
    // too.
    Engine::World::Scope scope(world_);  // the timers made here belong to this world
    ResendStep();
    RejoinStep();
    CloseStep();
}

void SocketManager::ResendStep() {
    std::lock_guard lock(lock_);
    if (!pushEventBufferingRoutine_) return;
    if (pushEventBufferList_.empty()) {
        pushEventBufferingRoutine_ = false;
        return;
    }
    EventObject& first = pushEventBufferList_.front();
    auto it = channels_.find(first.ChannelId);
    // The oldest push holds up the rest until its channel can push, also those for other channels,
    // so held-back pushes keep their order among themselves.
    if (it == channels_.end() || !it->second.Channel->CanPush()) return;
    // Moved out before the erase, which would leave the reference to the front element dangling.
    EventObject e = std::move(first);
    pushEventBufferList_.erase(pushEventBufferList_.begin());
    // One push a frame: 5 held back take 5 frames to go out, instead of flooding a connection that
    // has just come back.
    auto push = it->second.Channel->PushEvent(e.EventName, Payload(std::move(e.Payload)), e.ReceiveMap ? &*e.ReceiveMap : nullptr);
    if (auto wait = e.Wait.lock()) wait->push = push;
}

void SocketManager::CloseSocket(SocketType type, std::function<void()> done) {
    int id = -1;
    {
        std::lock_guard lock(lock_);
        auto it = socketIdMap_.find(type);
        if (it != socketIdMap_.end()) id = it->second;
    }
    // With no socket of this type there is nothing to wait for, and done runs before the return;
    // otherwise it runs from a later Step.
    if (id == -1) {
        Debug::LogWarning("[WS] Socket is not connected! socketType: User");
        if (done) done();
        return;
    }
    CloseSocket(id, std::move(done));
}

void SocketManager::CloseSocket(int socketId, std::function<void()> done) {
    CloseJob job;
    job.socketIds = {socketId};
    job.done = std::move(done);
    // Only queued here. CloseStep works on the front job alone, so closings run one after another
    // in the order asked.
    closeJobs_.push_back(std::move(job));
}

void SocketManager::CloseAllSocket(std::function<void()> done) {
    CloseJob job;
    {
        std::lock_guard lock(lock_);
        // These are the sockets of this moment. One made later is not taken through the leave
        // steps, but CloseStep still disconnects it when the job ends.
        for (const auto& [id, s] : sockets_) job.socketIds.push_back(id);
    }
    job.all = true;
    job.done = std::move(done);
    closeJobs_.push_back(std::move(job));
}

void SocketManager::CloseStep() {
    if (closeJobs_.empty()) return;
    if (StepCloseJob(closeJobs_.front())) {
        // The job leaves the queue before done is called, so done may ask for another close
        // without disturbing the one it belongs to.
        CloseJob job = std::move(closeJobs_.front());
        closeJobs_.erase(closeJobs_.begin());
        if (job.all) {
            {
                std::lock_guard lock(lock_);
                // The ids are copied and looked up again one by one, because a Disconnect can lead
                // to ForgetSocket, which erases from sockets_.
                std::vector<int> ids;
                for (const auto& [id, s] : sockets_) ids.push_back(id);
                for (int id : ids) {
                    auto s = sockets_.find(id);
                    if (s != sockets_.end() && s->second.Socket->IsOpen()) s->second.Socket->Disconnect(nullptr, 4000, "Bye!");
                }
                sockets_.clear();
                socketIdMap_.clear();
                if (channels_.empty()) lastSocketId_ = 0;
            }
            DropHeldBack();
            // With every socket gone no reply can come, so open waits are failed now and need not
            // run into their timeouts.
            ForgetAllWaitObjects();
        }
        if (job.done) job.done();
    }
}

// One frame of closing: true when the job has ended.
bool SocketManager::StepCloseJob(CloseJob& job) {
    // The job keeps its place between frames: stage 0 reads the channels, 1 leaves them, 2 waits
    // for the socket. With one socket and two channels that each close by the next frame, frames 1
    // and 2 send the leaves, 3 quits, 4 disposes the base and 5 returns true.
    while (job.socketIndex < job.socketIds.size()) {
        const int id = job.socketIds[job.socketIndex];
        std::shared_ptr<PhoenixChannels::Socket> socket;
        std::shared_ptr<SocketBase> base;
        {
            std::lock_guard lock(lock_);
            auto s = sockets_.find(id);
            if (s != sockets_.end()) {
                socket = s->second.Socket;
                base = s->second.Base;
            }
        }
        // The socket was forgotten while the job waited, for instance after a lost connection; the
        // next one starts from stage 0.
        if (!socket) {
            ++job.socketIndex;
            job.stage = 0;
            continue;
        }
        if (job.stage == 0) {
            std::lock_guard lock(lock_);
            // A copy, since ids drop out of the list as channels close while channelIndex has to
            // keep its meaning. A negative waitSince means that the current channel's leave has
            // not been sent.
            job.channelIds = channelIdLists_[id];
            job.channelIndex = 0;
            job.stage = 1;
            job.waitSince = -1;
        }
        if (job.stage == 1) {
            while (job.channelIndex < job.channelIds.size()) {
                const int channelId = job.channelIds[job.channelIndex];
                if (job.waitSince < 0) {
                    LeaveChannel(channelId);
                    job.waitSince = Now();
                    return false;  // the leave goes out; its "phx_close" comes in a later frame
                }
                // A channel that can no longer push counts as closed. One that still can is given
                // kCloseWaitSeconds and is then removed without its close, so a silent server
                // cannot hold up the job.
                if (IsConnectingChannel(channelId)) {
                    if (Now() - job.waitSince < kCloseWaitSeconds) return false;
                    Debug::LogWarning(fmt::format("[WS] No phx_close within {} s; channelId: {}", kCloseWaitSeconds, channelId));
                    RemoveChannel(channelId);
                }
                ++job.channelIndex;
                job.waitSince = -1;
            }
            {
                std::lock_guard lock(lock_);
                for (int channelId : channelIdLists_[id]) RemoveChannel(channelId);
                channelIdLists_.erase(id);
            }
            // A connected socket is asked to quit and gets a stage of its own to wait in. One
            // without a connection has no close to wait for and is forgotten at once.
            if (socket->IsConnected()) {
                socket->Quit(4000, "Bye!");
                job.stage = 2;
                job.waitSince = Now();
                return false;
            }
            ForgetSocket(id);
            ++job.socketIndex;
            job.stage = 0;
            continue;
        }
        if (job.stage == 2) {
            // Goes on when the connection has ended or the time is up, whichever comes first.
            if (socket->IsConnected() && Now() - job.waitSince < kCloseWaitSeconds) return false;
            base->Dispose();
            // The socket itself goes when its close with 4000 arrives; a close that never comes
            // does not keep it.
            if (Now() - job.waitSince >= kCloseWaitSeconds) ForgetSocket(id);
            ++job.socketIndex;
            job.stage = 0;
            // Ends the frame here even when another socket is left; that one starts in the next
            // frame.
            return false;
        }
    }
    return true;
}

// Closes everything in one call, without waiting for any answer. The destructor uses it, when no
// further Step will come.
void SocketManager::ForceClose() {
    DropHeldBack();
    rejoinDeadlines_.clear();
    std::map<int, SocketObject> sockets;
    {
        std::lock_guard lock(lock_);
        for (auto& [id, s] : sockets_) {
            for (int channelId : channelIdLists_[id]) {
                auto c = channels_.find(channelId);
                if (c != channels_.end()) {
                    c->second.Base->leaveRequested_ = true;
                    c->second.Channel->Leave();
                }
                RemoveChannel(channelId);
            }
            channelIdLists_.erase(id);
        }
        // The sockets are swapped out so that Quit runs outside lock_. A close event that Quit
        // brings about finds no entry, and ForgetSocket returns early.
        sockets.swap(sockets_);
        socketIdMap_.clear();
    }
    for (auto& [id, s] : sockets) {
        s.Socket->Quit(4000, "Bye!");
        s.Base->Dispose();
    }
    // Comes last, when no socket is left that could still answer a wait.
    ForgetAllWaitObjects();
}

}  // namespace Ovani::Network
