#pragma once
// The device's real files, with each flush held until the test lets it go: a write stands still
// in the middle while the test drops what it holds.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "data/storage/FileBackend.h"

namespace OvaniTest {

class GatedFiles final : public Ovani::Utility::PosixFileBackend {
public:
    std::atomic<bool> flushing{false}, letGo{false};
    bool Sync(int fd, std::string& error) override {
        flushing = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!letGo && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        return PosixFileBackend::Sync(fd, error);
    }
    // Waits (ten seconds at most) until a write is flushing; whether one is.
    bool AwaitFlushing() const {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!flushing && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        return flushing;
    }
};

}  // namespace OvaniTest
