#pragma once
// A client of the test's own with its device folders under a fresh temporary root, and stepping
// its loop until work sent to the thread pool has come back; real files with slow flushes and reads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "data/storage/FileBackend.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"

namespace storage_test {

inline std::filesystem::path MakeTempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovani-store-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return made;
}

// One client (world) over a device root; a second client may share the root to play the next
// start of the game.
class Client {
public:
    explicit Client(const std::filesystem::path& root) : scope_(world_) {
        world_.Get<Engine::ApplicationState>().SetRoot(root);
    }
    Engine::World& world() { return world_; }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    template <class F>
    bool StepUntil(F done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            loop().Step();
            std::this_thread::yield();
        }
        return true;
    }
    // Runs the task to its end on this client's loop and hands back its result.
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); })) << "the task did not end";
        return task.Result();
    }

private:
    Engine::World world_;
    Engine::World::Scope scope_;
};

// The real files, with each flush to disk held a while (failing after it when asked), and each
// whole-file read too when asked; says from any thread when the first has begun and how many
// reads have ended.
class HeldFiles final : public Ovani::Utility::PosixFileBackend {
public:
    explicit HeldFiles(bool failFlush = false, bool holdReads = false) : failFlush_(failFlush), holdReads_(holdReads) {}
    std::atomic<bool> begun{false};
    std::atomic<int> readsEnded{0};
    bool Sync(int fd, std::string& error) override {
        Hold();
        if (failFlush_) {
            error = "the disk went away";
            return false;
        }
        return PosixFileBackend::Sync(fd, error);
    }
    std::optional<Ovani::Utility::Bytes> ReadAll(const std::filesystem::path& file) override {
        if (holdReads_) Hold();
        std::optional<Ovani::Utility::Bytes> bytes = PosixFileBackend::ReadAll(file);
        ++readsEnded;
        return bytes;
    }

private:
    void Hold() {
        begun = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    bool failFlush_, holdReads_;
};

class StorageTest : public ::testing::Test {
protected:
    StorageTest() : root_(MakeTempRoot()) {}
    ~StorageTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path root_;
};

}  // namespace storage_test
