#include "framework/utility/socket/SocketWriter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"

namespace Framework::Utility::Socket {
namespace {

constexpr auto kRetryWait = std::chrono::milliseconds(300);
constexpr int kConnectTimeoutMs = 1000;

// A connect that gives up after a short while, so that stopping never waits on a dead host.
bool ConnectWithTimeout(int fd, const sockaddr_in& address) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = poll(&p, 1, kConnectTimeoutMs) == 1 ? 0 : -1;
        if (rc == 0) {
            int error = 0;
            socklen_t length = sizeof(error);
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            rc = error == 0 ? 0 : -1;
        }
    }
    fcntl(fd, F_SETFL, flags);
    return rc == 0;
}

// False once the peer has closed the connection or it has failed.
bool StillConnected(int fd) {
    char byte;
    const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    return true;
}

bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SocketWriter::~SocketWriter() { Terminate(); }

SocketWriter* SocketWriter::Create(Engine::SceneObject* parent, const std::string& h, int p) {
    auto* writer = parent->AddComponent<SocketWriter>();
    writer->hostname = h;
    writer->portno = p;
    writer->StartWorker();
    return writer;
}

void SocketWriter::Awake() {
    if (portno != 0) StartWorker();
}

void SocketWriter::StartWorker() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable() || terminated_) return;
    workerDone_ = false;
    thread_ = std::thread(&SocketWriter::Run, this, hostname, portno);
}

void SocketWriter::Send(const std::string& str) {
    std::lock_guard lock(mutex_);
    if (terminated_) return;
    pooledLogs_.push_back(str);
    if (pooledLogs_.size() > kMaxPooled) pooledLogs_.pop_front();
    wake_.notify_all();
}

size_t SocketWriter::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pooledLogs_.size();
}

void SocketWriter::Terminate() {
    std::thread worker;
    {
        std::unique_lock lock(mutex_);
        terminated_ = true;
        flagRequestKill_ = true;
        wake_.notify_all();
        worker = std::move(thread_);
        if (worker.joinable()) {
            // Texts already queued still go out to a peer that takes them, for one retry wait.
            // One that accepts but never reads fills the kernel's buffers and leaves the worker
            // blocked in send: shutting the socket down makes that send fail at once. The worker
            // closes its socket only under this lock, so the descriptor cannot have been reused.
            wake_.wait_for(lock, kRetryWait, [this] { return workerDone_; });
            if (socket_ >= 0) shutdown(socket_, SHUT_RDWR);
        }
    }
    if (worker.joinable()) worker.join();
}

void SocketWriter::Pause() {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kRetryWait, [this] { return flagRequestKill_.load(); });
}

bool SocketWriter::Adopt(int fd) {
    std::lock_guard lock(mutex_);
    if (flagRequestKill_) {
        close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

void SocketWriter::Release(int fd) {
    std::lock_guard lock(mutex_);
    if (socket_ == fd) socket_ = -1;
    close(fd);
}

void SocketWriter::Run(std::string host, int port) {
    Work(std::move(host), port);
    std::lock_guard lock(mutex_);
    workerDone_ = true;
    wake_.notify_all();
}

void SocketWriter::Work(std::string host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        Engine::Debug::LogError("[SocketWriter] invalid endpoint " + host + ":" + std::to_string(port));
        return;
    }
    while (!flagRequestKill_) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) {
            Pause();
            continue;
        }
        if (!Adopt(fd)) return;
        if (!ConnectWithTimeout(fd, address)) {
            // A refused socket cannot be reused for another attempt.
            Release(fd);
            Pause();
            continue;
        }
        // A stop asked for while connecting may have found the socket not yet connected, where
        // shutting it down has no sure effect; past this check Terminate's shutdown reaches it.
        if (flagRequestKill_) {
            Release(fd);
            return;
        }

        while (true) {
            std::string text;
            bool have = false;
            {
                std::lock_guard lock(mutex_);
                if (!pooledLogs_.empty()) {
                    text = std::move(pooledLogs_.front());
                    pooledLogs_.pop_front();
                    have = true;
                }
            }
            if (!have) {
                if (flagRequestKill_) {
                    Release(fd);
                    return;
                }
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait_for(lock, kRetryWait, [this] { return flagRequestKill_.load() || !pooledLogs_.empty(); });
                }
                if (StillConnected(fd)) continue;
                Release(fd);
                break;
            }
            if (!SendAll(fd, text)) {
                Release(fd);
                break;
            }
        }
    }
}

}  // namespace Framework::Utility::Socket
