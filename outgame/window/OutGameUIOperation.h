#pragma once
// The bracket of every window show or hide and frame change: it holds one back-key block for the
// operation and, when the operation ends by an error, gives the roots, the header and the footer
// back the touches they had when it began, so a failing screen never leaves the out-game frozen.
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace Ovani::OutGame {

class OutGameUIManager;

class OutGameUIOperation {
public:
    explicit OutGameUIOperation(OutGameUIManager& manager);
    ~OutGameUIOperation();
    OutGameUIOperation(const OutGameUIOperation&) = delete;
    OutGameUIOperation& operator=(const OutGameUIOperation&) = delete;
    // The operation ended as it should: the touches stay as it left them.
    void Done() { done_ = true; }

private:
    struct Saved {
        Engine::Ref<Engine::CanvasGroup> group;
        bool blocks = false;
    };
    Saved saved_[5];
    bool done_ = false;
};

}  // namespace Ovani::OutGame
