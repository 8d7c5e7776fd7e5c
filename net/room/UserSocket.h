#pragma once
// Where a socket connects and what it makes of its open, close and error notifications.
// UserSocket is the player's real-time connection: "/socket/websocket" with the player's token
// as the query parameter "token". The token only ever travels in the URL handed to the
// WebSocket client; every log line shows the URL without its query.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/ports/RoomUserPort.h"
#include "net/room/PhoenixChannels.h"

namespace Ovani::Network {

class SocketBase {
public:
    explicit SocketBase(Ports::ISocketEndpoints& endpoints) : endpoints_(endpoints) {}
    virtual ~SocketBase() { Dispose(false); }
    SocketBase(const SocketBase&) = delete;
    SocketBase& operator=(const SocketBase&) = delete;

    void Dispose() { Dispose(true); }

    std::string EndPoint;
    int32_t SocketId = 0;
    // Query parameters, in insertion order; values are percent-encoded when the URL is made.
    std::vector<std::pair<std::string, std::string>> RequestParam;
    bool IsOpen = false;

    // The server address, EndPoint, then "?key=value&..." with each value percent-encoded
    // (every byte outside the unreserved set of RFC 3986).
    std::string CreateUrl() const;

    // Moves the address list to its next entry (a socket made afterwards uses it) and answers
    // true.
    virtual bool OnError(int socketId, const Engine::WebSocket* connection, const PhoenixChannels::SocketError& error);
    virtual void OnOpen(int socketId) {
        (void)socketId;
        IsOpen = true;
    }
    virtual void OnClose(int socketId, const Engine::WebSocket* connection, uint16_t code, const std::string& message) {
        (void)socketId, (void)connection, (void)code, (void)message;
        IsOpen = false;
    }
    virtual void OnRetryFailure() {}
    // False when already disposed.
    virtual bool Dispose(bool disposing) {
        (void)disposing;
        if (disposed_) return false;
        disposed_ = true;
        return true;
    }
    bool disposed() const { return disposed_; }

protected:
    Ports::ISocketEndpoints& endpoints_;

private:
    bool disposed_ = false;
};

class UserSocket final : public SocketBase {
public:
    UserSocket(Ports::ISocketEndpoints& endpoints, const std::string& token);

    // The base answer, except false when the refused upgrade (HTTP 400) says the server is under
    // maintenance: a body map whose "status" is 2040 as a MessagePack int 32.
    bool OnError(int socketId, const Engine::WebSocket* connection, const PhoenixChannels::SocketError& error) override;
    void OnRetryFailure() override {}
    bool Dispose(bool disposing) override { return SocketBase::Dispose(disposing); }
    void OnClosedBrokenConnectionPopupAction() {}
};

// Percent-encoding of URI data: every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string EscapeDataString(std::string_view text);

// The registered addresses of the user's URL settings (the world's), for a world that was given
// no ISocketEndpoints of its own.
class UrlSettingEndpoints final : public Ports::ISocketEndpoints {
public:
    std::string GetSocketUrl() const override;
    void NextSocketEndpoint() override;
};

}  // namespace Ovani::Network
