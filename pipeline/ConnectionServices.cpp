/*
 * Keeps a log of the dialogs asked for and one slot per kind, holding the callbacks behind its
 * buttons. The show functions fill a slot, the press functions empty it and run the matching
 * callback, and the close functions empty it without running one. The log is never shortened, so
 * it also tells of dialogs long closed.
 */
#include "pipeline/ConnectionServices.h"

#include <utility>

namespace Ovani::Network {

void RecordingConnectionDialogs::ShowRetry(const std::string& title, const std::string& message,
                                           std::function<void()> onOk, std::function<void()> onCancel) {
    shown_.push_back({Kind::Retry, title, message});
    // A dialog of this kind that is still open is replaced, and its old callbacks are dropped
    // unrun.
    Slot(Kind::Retry) = {true, std::move(onOk), std::move(onCancel)};
}

void RecordingConnectionDialogs::ShowForceRetry(const std::string& title, const std::string& message,
                                                std::function<void()> onOk) {
    shown_.push_back({Kind::ForceRetry, title, message});
    Slot(Kind::ForceRetry) = {true, std::move(onOk), nullptr};
}

void RecordingConnectionDialogs::ShowFatal(const std::string& title, const std::string& message,
                                           std::function<void()> onOk) {
    shown_.push_back({Kind::Fatal, title, message});
    Slot(Kind::Fatal) = {true, std::move(onOk), nullptr};
}

void RecordingConnectionDialogs::CloseRetryDialogs() {
    Slot(Kind::Retry) = {};
    Slot(Kind::ForceRetry) = {};
}

void RecordingConnectionDialogs::CloseAll() {
    for (Open& o : open_) o = {};
}

bool RecordingConnectionDialogs::IsOpen(Kind kind) const { return open_[static_cast<int>(kind)].open; }

bool RecordingConnectionDialogs::PressOk(Kind kind) {
    Open& slot = Slot(kind);
    if (!slot.open) return false;
    // The callback is moved out and the slot cleared first, because the callback may show this
    // kind again and clearing afterwards would wipe the new dialog.
    auto ok = std::move(slot.ok);
    slot = {};
    if (ok) ok();
    return true;
}

bool RecordingConnectionDialogs::PressCancel() {
    Open& slot = Slot(Kind::Retry);
    if (!slot.open) return false;
    auto cancel = std::move(slot.cancel);
    slot = {};
    if (cancel) cancel();
    return true;
}

}  // namespace Ovani::Network
