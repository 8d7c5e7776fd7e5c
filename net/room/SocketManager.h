#pragma once
// The application's front to the real-time server, one per world: it owns the Phoenix sockets
// by socket type, registers application channels (ChannelBase) on them, pushes their events
// (holding pushes back while a channel cannot push, one resend per frame), tracks pushes that
// wait for a reply for at most 10 s, moves socket failures to the main-thread queue and on to the
// room, and closes everything in order, never waiting without a bound.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/loop/WaitTimer.h"
#include "net/room/CommandHandler.h"
#include "net/room/PhoenixChannels.h"
#include "net/room/UserSocket.h"
#include "pipeline/ErrorStatus.h"

namespace Engine {
class World;
}

namespace Ovani::Network {

class SocketManager;

// The error status a server payload names, if any.
struct ErrorStatusEventArgs {
    std::optional<Ovani::ErrorStatus> ErrorStatus;
    static ErrorStatusEventArgs Empty() { return {}; }
    // Only a "status" decoded as an unsigned 32-bit integer (MessagePack uint 32) counts; a
    // number outside ErrorStatus logs "UnknownStatus:{0}" and is kept all the same.
    static ErrorStatusEventArgs FromPayload(const std::optional<PhoenixChannels::Payload>& payload);
};

// A push that waits for its reply.
class EventWaitObject {
public:
    struct EventError {
        std::optional<Ovani::ErrorStatus> Status;
        bool IsTimeOut = false;
        // Forgotten before it ended (the sockets were closed).
        bool IsCancelled = false;
    };
    static constexpr int TimeOutMs = 10000;

    EventWaitObject(int channelId, int eventId, std::function<void(EventWaitObject&)> onTimeOut);
    ~EventWaitObject();

    bool IsDone() const;
    const std::optional<EventError>& Error() const { return error_; }
    int channelId() const { return channelId_; }
    int eventId() const { return eventId_; }
    // Polled once per frame by a waiting caller: true once done (the timer is then stopped).
    bool Wait();
    void EnterSpinner(const std::string&) {}
    void LeaveSpinner() {}

    // Manager-side access.
    void Finish();
    void Fail(EventError error);
    void StopTimeOutTimer();
    std::weak_ptr<PhoenixChannels::Push> push;

private:
    mutable std::recursive_mutex lock_;
    std::optional<EventError> error_;
    int channelId_;
    int eventId_;
    std::unique_ptr<Engine::WaitTimer> timeOutTimer_;
    bool isDone_ = false;
};

// The base of application channels: topic, join payload and the table of event callbacks the
// manager binds onto a Phoenix channel, and the join, error and close notifications.
class ChannelBase {
public:
    using Payload = PhoenixChannels::Payload;
    using EventCallback = std::function<void(const Payload& payload, const PhoenixChannels::Ref& ref)>;

    ChannelBase();
    virtual ~ChannelBase() = default;
    ChannelBase(const ChannelBase&) = delete;
    ChannelBase& operator=(const ChannelBase&) = delete;

    // The class name the log lines show ("<name>:JoinErrored" ...).
    virtual std::string ClassName() const { return "Ovani.Network.ChannelBase"; }

    const int ChannelId;
    std::string Topic;
    Payload JoinPayload;
    bool IsJoining = true;
    std::map<std::string, EventCallback> EventCallbackMap;
    bool AutoRetry = true;

    std::vector<std::function<void(const ErrorStatusEventArgs&)>> ChannelError;
    std::vector<std::function<void()>> ChannelJoinSuccessed;
    std::vector<std::function<void(const ErrorStatusEventArgs&)>> ChannelJoinError;
    std::vector<std::function<void()>> ChannelClose;
    std::vector<std::function<void()>> SocketRetryFailure;

    virtual void JoinSuccessed(const std::optional<Payload>& payload);
    virtual bool JoinErrored(const std::optional<Payload>& payload);
    virtual void OnRejoined(const std::optional<Payload>&) {}
    virtual void OnError(const std::optional<Payload>& payload, const PhoenixChannels::Ref& ref);
    virtual void OnSocketRetryFailure();
    virtual bool OnSocketError() { return true; }
    virtual void OnClose(const std::optional<Payload>& payload, const PhoenixChannels::Ref& ref);

    // Bound onto the Phoenix channel by the manager.
    bool JoinErroredEntry(const std::optional<Payload>& payload);
    void OnErrorEntry(const Payload& payload, const PhoenixChannels::Ref& ref);
    void OnCloseEntry(const Payload& payload, const PhoenixChannels::Ref& ref);

    bool IsConnecting() const;
    void PushEvent(const std::string& event, std::optional<std::vector<uint8_t>> payload,
                   const PhoenixChannels::Channel::ReceiveMap* receive = nullptr);
    std::shared_ptr<EventWaitObject> CreateWaitObjectAndPushEvent(const std::string& event, std::optional<std::vector<uint8_t>> payload);
    // A payload's bytes read as a map with string keys; none for anything else.
    static std::optional<Payload> UnpackPayload(const Payload& payload);

    SocketManager* manager() const { return manager_; }
    // A line about what the server sent on this channel that was dropped, rate-limited by kind.
    void LogDropped(std::string_view kind, const std::string& line) const;
    // This side asked to leave (a "phx_close" then ends the channel as planned).
    bool LeaveRequested() const { return leaveRequested_; }

private:
    friend class SocketManager;
    static std::atomic<int> channelCount;
    SocketManager* manager_ = nullptr;
    int socketId_ = -1;
    bool leaveRequested_ = false;
};

class SocketManager {
public:
    static constexpr int Timeout = 3000;
    static constexpr int HeartbeatInterval = 3000;
    static constexpr int HeartbeatCount = 4;
    static constexpr int ReconnectAfterMs = 5000;
    // How long closing a socket waits for the server's "phx_close" of a left channel, and for
    // the connection to close, before it goes on without them.
    static constexpr double kCloseWaitSeconds = 3.0;
    // Pushes held back while channels cannot push; past this many the room is lost.
    static constexpr size_t kMaxHeldBackPushes = 256;
    // How long the one rejoin after a server-side channel error may take.
    static constexpr double kRejoinTimeoutSeconds = 10.0;

    enum class SocketType : int32_t { User = 0 };

    explicit SocketManager(Engine::World& world);
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    // Lines about what the server or a peer sent wrong, rate-limited by kind.
    void LogPeerLine(std::string_view kind, const std::string& line) { peerLog_.Write(kind, line); }

    // Connects (or reuses) the socket of the type; false when it could not be made.
    bool ConnectSocket(SocketType type, std::function<void()> opened);
    bool IsConnectSocket(SocketType type) const;
    // Connects the socket of the type, registers the channel on it and joins. False (and nothing
    // registered) when no socket could be made.
    bool AddChannel(SocketType type, const std::shared_ptr<ChannelBase>& channel);
    void LeaveChannel(int channelId);
    bool RemoveChannel(int channelId);
    bool IsConnectingChannel(int channelId) const;
    std::shared_ptr<EventWaitObject> PushEvent(int channelId, const std::string& event, std::optional<std::vector<uint8_t>> payload,
                                               const PhoenixChannels::Channel::ReceiveMap* receive, bool needWaitObject);
    void IgnoreAsystole(int channelId, bool ignore);
    // The server lost its end of the channel ("phx_error"): the join goes out once more, with
    // `rejoinPayload`. A second error before it is answered, a refusal (LoseChannel from the
    // channel's JoinErrored) or no answer within kRejoinTimeoutSeconds loses the channel.
    void RejoinChannel(ChannelBase& channel, PhoenixChannels::Payload rejoinPayload);
    bool IsRejoining(int channelId) const { return rejoinDeadlines_.count(channelId) != 0; }
    // The channel is gone for good: in the next frame the socket it lives on (the room's
    // connection) is closed and forgotten and the room hears that it is lost.
    void LoseChannel(ChannelBase& channel, const std::string& why);

    // Closing, run over the following frames by the manager's frame step; `done` runs at the end.
    void CloseSocket(SocketType type, std::function<void()> done = {});
    void CloseSocket(int socketId, std::function<void()> done = {});
    void CloseAllSocket(std::function<void()> done = {});
    bool closing() const { return !closeJobs_.empty(); }
    // At once, without waiting (the manager going away).
    void ForceClose();

    // PEM of an extra CA the sockets made from now on trust beside the system's (a test CA).
    void SetTrustedCaFile(std::string file) { trustedCaFile_ = std::move(file); }
    // Who hears that the room's connection is gone (the room).
    void SetRoomLeaveHandler(std::function<void()> handler) { onRoomLeave_ = std::move(handler); }
    // The endpoint list (the world's ISocketEndpoints, else the URL settings).
    Ports::ISocketEndpoints& endpoints();

    std::recursive_mutex& LockObject() const { return lock_; }
    CommandHandler& handler() { return handler_; }
    std::shared_ptr<PhoenixChannels::Socket> SocketOf(SocketType type) const;
    size_t heldBackCount() const { return pushEventBufferList_.size(); }
    size_t waitObjectCount() const;
    size_t socketCount() const { return sockets_.size(); }
    int lastSocketId() const { return lastSocketId_; }
    static const std::vector<uint8_t>& NullPayload();

    // The frame step: the resend routine and the close routines.
    void Step();

private:
    struct SocketObject {
        std::shared_ptr<PhoenixChannels::Socket> Socket;
        std::shared_ptr<SocketBase> Base;
    };
    struct ChannelObject {
        int SocketId = -1;
        std::shared_ptr<PhoenixChannels::Channel> Channel;
        std::shared_ptr<ChannelBase> Base;
    };
    struct EventObject {
        int ChannelId = 0;
        std::string EventName;
        std::vector<uint8_t> Payload;
        std::optional<PhoenixChannels::Channel::ReceiveMap> ReceiveMap;
        // The push's wait object, which learns the push once it is sent (its time-out drops
        // the reply binding).
        std::weak_ptr<EventWaitObject> Wait;
    };
    struct CloseJob {
        std::vector<int> socketIds;  // one, or all for CloseAllSocket
        bool all = false;
        size_t socketIndex = 0;
        int stage = 0;  // 0 start socket, 1 waiting for a left channel, 2 waiting for the quit
        std::vector<int> channelIds;
        size_t channelIndex = 0;
        double waitSince = 0;
        std::function<void()> done;
    };

    int ConnectSocketType(SocketType type, std::function<void()> opened);
    int CreateAndConnect(const std::shared_ptr<SocketBase>& base, std::function<void()> opened);
    void OnSocketClose(int id, uint16_t code, const std::string& message);
    void OnSocketError(int id, const PhoenixChannels::SocketError& error);
    void HandleSocketError(int id, const PhoenixChannels::SocketError& error);
    void ForgetSocket(int id);
    void AddChannelToSocket(int socketId, const std::shared_ptr<ChannelBase>& channel);
    void DropHeldBack();
    void DropHeldBack(int channelId);
    void ForgetWaitObject(int channelId, int eventId);
    void ForgetAllWaitObjects();
    void ResendStep();
    void RejoinStep();
    void CloseStep();
    bool StepCloseJob(CloseJob& job);
    double Now() const;
    void RoomLeave();

    Engine::World& world_;
    CommandHandler& handler_;
    Ovani::RoomLog peerLog_{world_};
    Engine::PlayerLoop::HandlerId loopHandler_ = 0;
    mutable std::recursive_mutex lock_;
    std::map<int, SocketObject> sockets_;
    std::map<int, ChannelObject> channels_;
    std::map<int, std::vector<int>> channelIdLists_;
    int lastSocketId_ = 0;
    std::map<SocketType, int> socketIdMap_;
    std::vector<EventObject> pushEventBufferList_;
    bool pushEventBufferingRoutine_ = false;
    int lastEventId_ = 0;
    std::map<int, std::map<int, std::shared_ptr<EventWaitObject>>> eventWaitObjectMap_;
    std::vector<CloseJob> closeJobs_;
    std::map<int, double> rejoinDeadlines_;  // channel id -> when its rejoin has failed
    std::function<void()> onRoomLeave_;
    std::string trustedCaFile_;
    UrlSettingEndpoints defaultEndpoints_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Ovani::Network
