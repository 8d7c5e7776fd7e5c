/*
 * Keeps a presenter's window reference and its list of will-hide handlers, which the default
 * OnWillHide calls before returning a finished task.
 */
#include "outgame/window/OutGameUIBaseWindowPresenter.h"

#include <algorithm>

namespace Ovani::OutGame {

void OutGameUIBaseWindowPresenter::Dispose() {
    actionWillHide_.clear();
    window_.reset();
}

void OutGameUIBaseWindowPresenter::SetWindow(OutGameUIBaseWindow* shell) {
    window_ = Engine::Ref<OutGameUIBaseWindow>(shell);
    if (shell) shell->Initialize();
}

int OutGameUIBaseWindowPresenter::AddActionWillHide(WillHideHandler handler) {
    // Ids are not reused, even after Dispose, so an old id cannot remove a newer handler.
    const int id = nextHandlerId_++;
    actionWillHide_.emplace_back(id, std::move(handler));
    return id;
}

void OutGameUIBaseWindowPresenter::RemoveActionWillHide(int id) {
    std::erase_if(actionWillHide_, [id](const auto& entry) { return entry.first == id; });
}

Engine::Task<void> OutGameUIBaseWindowPresenter::OnWillHide() {
    // A handler may remove itself or another: the list is copied first.
    const auto handlers = actionWillHide_;
    // A handler removed during this pass still runs in it.
    for (const auto& [id, handler] : handlers) {
        if (handler) handler(*this);
    }
    return Engine::CompletedTask();
}

}  // namespace Ovani::OutGame
