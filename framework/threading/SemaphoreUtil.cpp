/*
 * Waits for one count and then hands it over as a releaser. A cancelled wait throws before the
 * releaser exists, so nothing is released. The releaser keeps a raw pointer, so the semaphore must
 * outlive it.
 */
#include "framework/threading/SemaphoreUtil.h"

namespace Ovani::Utility {

Engine::Task<SemaphoreUtil::SemaphoreReleaser> SemaphoreUtil::LockAsync(Framework::Threading::SemaphoreSlim& semaphore,
                                                                        Engine::CancellationToken token) {
    co_await semaphore.WaitAsync(std::move(token));
    co_return SemaphoreReleaser(&semaphore);
}

}  // namespace Ovani::Utility
