#pragma once
// The floor under the real-time benchmarks: a bare Beast WebSocket server on loopback that
// forwards every binary message of one bare Beast client to a second one, synchronous on both
// ends. MoveOne is the least that one message from a client, through a server, to another client
// costs on this machine; a real-time benchmark moves its own bytes through it in the same run.
#include <cstddef>
#include <cstdint>
#include <memory>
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

}  // namespace OvaniBench
