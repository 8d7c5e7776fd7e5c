#pragma once
// Makes an asset-bundle load request awaitable:
//     std::shared_ptr<AssetBundle> bundle = co_await GetAwaiter(request);
// A request that is missing or already done goes on at once; otherwise the task goes on when the
// request's completed event fires. A missing request gives no bundle.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/assets/AssetBundle.h"

namespace Framework::Utility::Tasks {

struct AssetBundleCreateRequestAwaiter {
    struct Awaiter {
        Engine::AssetBundleCreateRequest* request = nullptr;

        bool IsCompleted() const { return request == nullptr || request->isDone(); }
        void OnCompleted(std::function<void()> continuation) const {
            request->completed += Engine::Delegate<void(Engine::AsyncOperation&)>(
                [continuation = std::move(continuation)](Engine::AsyncOperation&) { continuation(); });
        }
        std::shared_ptr<Engine::AssetBundle> GetResult() const {
            return request ? request->assetBundle() : nullptr;
        }

        bool await_ready() const { return IsCompleted(); }
        void await_suspend(std::coroutine_handle<> h) const {
            OnCompleted([h] { h.resume(); });
        }
        std::shared_ptr<Engine::AssetBundle> await_resume() const { return GetResult(); }
    };

    static Awaiter GetAwaiter(Engine::AssetBundleCreateRequest* request) { return Awaiter{request}; }
};

inline AssetBundleCreateRequestAwaiter::Awaiter GetAwaiter(Engine::AssetBundleCreateRequest* request) {
    return AssetBundleCreateRequestAwaiter::GetAwaiter(request);
}
inline AssetBundleCreateRequestAwaiter::Awaiter GetAwaiter(Engine::AssetBundleCreateRequest& request) {
    return AssetBundleCreateRequestAwaiter::GetAwaiter(&request);
}

}  // namespace Framework::Utility::Tasks
