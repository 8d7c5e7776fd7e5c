#pragma once
// A loaded asset bundle and the asynchronous request that loads one. The asset layer fills
// them; until a request is done its bundle is null, and its completed event fires once, in the
// frame the load ends.
#include <memory>
#include <string>

#include "engine/core/Enumerator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {

class AssetBundle : public Object {
public:
    explicit AssetBundle(std::string name) : Object(std::move(name)) {}
};

class AssetBundleCreateRequest : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : progress_; }
    void set_progress(float p) { progress_ = p; }
    // Null until the load is done, and after it when the load failed.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

    // Subscribers added after the end are not called; test isDone first.
    Event<void(AsyncOperation&)> completed;

    // Ends the load (a null bundle is a failed load) and raises completed once.
    void Complete(std::shared_ptr<AssetBundle> bundle) {
        if (done_) return;
        bundle_ = std::move(bundle);
        done_ = true;
        completed.Invoke(*this);
    }

private:
    std::shared_ptr<AssetBundle> bundle_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace Engine
