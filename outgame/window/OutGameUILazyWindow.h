#pragma once
// A window made on its first use and kept for its owner's life. A tap that arrives while that
// first load is still running awaits the same load: it never shows a window that is not loaded
// yet and never makes a second one. A load that fails forgets the window, so the next use makes
// it again.
#include <functional>
#include <memory>
#include <utility>

#include "engine/loop/Task.h"

namespace Ovani::OutGame {

template <class P>
class OutGameUILazyWindow {
public:
    using Maker = std::function<std::shared_ptr<P>()>;

    // The loaded window, made and loaded by `make` on the first call; null when make gives none.
    Engine::Task<std::shared_ptr<P>> Get(Maker make) {
        std::shared_ptr<Slot> slot = slot_;
        if (!slot->presenter) {
            slot->presenter = make ? make() : nullptr;
            if (!slot->presenter) co_return nullptr;
            slot->load = slot->presenter->LoadWindow();
        }
        std::shared_ptr<P> presenter = slot->presenter;
        Engine::Task<void> load = slot->load;
        try {
            co_await load;
        } catch (...) {
            if (slot->presenter == presenter) {
                slot->presenter.reset();
                slot->load = {};
                presenter->Dispose();
            }
            throw;
        }
        co_return presenter;
    }

    // The window when it has been made (loaded or not).
    P* Peek() const { return slot_->presenter.get(); }
    bool IsLoaded() const { return slot_->presenter && slot_->load.IsCompletedSuccessfully(); }

    void Dispose() {
        if (slot_->presenter) slot_->presenter->Dispose();
        slot_->presenter.reset();
        slot_->load = {};
    }

private:
    struct Slot {
        std::shared_ptr<P> presenter;
        Engine::Task<void> load;
    };
    // Shared with the loads in flight, which may outlive a disposed owner.
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace Ovani::OutGame
