#pragma once
// The floors under the real-time benchmarks. BareBeastRelay: a bare Beast WebSocket server on
// loopback that forwards every binary message of one bare Beast client to a second one,
// synchronous on both ends; its MoveOne is the least that one message from a client, through a
// server, to another client costs on this machine. BareBeastRoom: two bare Beast clients in a
// room of the real-time server a benchmark's own clients use, so the floor pays what that server
// does (reading the frame, relaying it, answering it) as ours does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OvaniBench {

class BareBeastRelay {
public:
    BareBeastRelay();
    ~BareBeastRelay();
    BareBeastRelay(const BareBeastRelay&) = delete;
    BareBeastRelay& operator=(const BareBeastRelay&) = delete;

    // Sends the message from the first client; returns the size the second one received.
    size_t MoveOne(const std::vector<uint8_t>& message);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Two bare Beast clients, synchronous, in a room of their own on a real-time server (the
// stand-in a benchmark's clients use): the first one's frames go to the server, which reads,
// relays and answers them as it does any client's. MoveOne is the least a game event push costs
// with that server: the frame out, its relay read by the second client, the server's reply read
// by the first.
class BareBeastRoom {
public:
    // `url` is the server's address ("ws://127.0.0.1:<port>"); the tokens are two users of its
    // fixtures; the first creates the room, the second joins it. Throws when either cannot.
    BareBeastRoom(const std::string& url, const std::string& roomId, const std::string& fromToken,
                  const std::string& fromUserId, const std::string& toToken, const std::string& toUserId);
    ~BareBeastRoom();
    BareBeastRoom(const BareBeastRoom&) = delete;
    BareBeastRoom& operator=(const BareBeastRoom&) = delete;

    // Sends one frame (a whole channel message) from the first client; returns the size of the
    // relay the second one received. The reply to the first client is read too.
    size_t MoveOne(const std::vector<uint8_t>& frame);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace OvaniBench
