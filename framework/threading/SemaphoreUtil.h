#pragma once
// An asynchronous lock over a counting semaphore:
//     auto releaser = co_await SemaphoreUtil::LockAsync(semaphore);
// holds one count until the releaser goes out of scope (or is disposed).
#include <utility>

#include "engine/loop/Task.h"
#include "framework/threading/SemaphoreSlim.h"

namespace Ovani::Utility {

class SemaphoreUtil {
public:
    // Releases its semaphore once, on Dispose or when it goes; holds none once moved from.
    class SemaphoreReleaser {
    public:
        SemaphoreReleaser() = default;
        explicit SemaphoreReleaser(Framework::Threading::SemaphoreSlim* semaphore) : semaphore_(semaphore) {}
        SemaphoreReleaser(SemaphoreReleaser&& other) noexcept : semaphore_(std::exchange(other.semaphore_, nullptr)) {}
        SemaphoreReleaser& operator=(SemaphoreReleaser&& other) noexcept {
            if (this != &other) {
                Dispose();
                semaphore_ = std::exchange(other.semaphore_, nullptr);
            }
            return *this;
        }
        SemaphoreReleaser(const SemaphoreReleaser&) = delete;
        SemaphoreReleaser& operator=(const SemaphoreReleaser&) = delete;
        ~SemaphoreReleaser() { Dispose(); }

        void Dispose() {
            if (auto* s = std::exchange(semaphore_, nullptr)) s->Release();
        }
        bool holds() const { return semaphore_ != nullptr; }

    private:
        Framework::Threading::SemaphoreSlim* semaphore_ = nullptr;
    };

    // Waits for one count of the semaphore (first come, first served); a failed or cancelled wait
    // reaches the awaiting caller.
    static Engine::Task<SemaphoreReleaser> LockAsync(Framework::Threading::SemaphoreSlim& semaphore,
                                                     Engine::CancellationToken token = {});
};

}  // namespace Ovani::Utility
