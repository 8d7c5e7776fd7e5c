#pragma once
// Streams queued texts to a TCP endpoint from a worker thread: each text's UTF-8 bytes as they
// are, no terminator. A debugging aid: at most 500 texts wait (the oldest is dropped), a text in
// flight when the connection breaks is lost, and the worker reconnects every 300 ms. The host is
// a numeric IPv4 address; no name lookup.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/scene/Component.h"

namespace Engine {
class SceneObject;
}

namespace Framework::Utility::Socket {

class SocketWriter : public Engine::Component {
public:
    static constexpr size_t kMaxPooled = 500;

    SocketWriter() = default;
    ~SocketWriter() override;

    // Adds a writer to `parent`, points it at h:p and starts the worker.
    static SocketWriter* Create(Engine::SceneObject* parent, const std::string& h, int p);

    // Queues a text; ignored once the writer has been terminated.
    void Send(const std::string& str);

    // Stops the worker and waits for it (at most one 300 ms wait or one connection attempt).
    // Queued texts still go out during that wait; a send then held up by a peer that does not
    // read is cut off, and what has not gone out is lost.
    void Terminate();

    size_t pendingCount() const;
    bool isRunning() const { return thread_.joinable(); }

    std::string hostname = "127.0.0.1";
    int portno = 0;

    void Awake() override;
    void OnDestroy() override { Terminate(); }
    void OnApplicationQuit() override { Terminate(); }

private:
    void StartWorker();
    void Run(std::string host, int port);
    void Work(std::string host, int port);
    // Waits up to 300 ms, returning early when asked to stop.
    void Pause();
    // The worker's socket is published under mutex_ so that Terminate can shut it down; false when
    // a stop was asked for first (the socket is then closed here).
    bool Adopt(int fd);
    void Release(int fd);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pooledLogs_;
    std::atomic<bool> flagRequestKill_{false};
    bool terminated_ = false;
    int socket_ = -1;
    bool workerDone_ = false;
    std::thread thread_;
};

}  // namespace Framework::Utility::Socket
