#pragma once
// Recording stand-ins of the pipeline's ports for the tests of every layer: the connection dialogs
// (a test presses their buttons), the reboot (counted) and server clocks.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pipeline/ports/ConnectionDialogs.h"
#include "pipeline/ports/Reboot.h"
#include "pipeline/ports/ServerClock.h"

namespace Ovani::Network {

class RecordingConnectionDialogs : public IConnectionDialogs {
public:
    enum class Kind { Retry, ForceRetry, Fatal };
    struct Shown {
        Kind kind;
        std::string title;
        std::string message;
    };

    void ShowRetry(const std::string& title, const std::string& message, std::function<void()> onOk,
                   std::function<void()> onCancel) override {
        shown_.push_back({Kind::Retry, title, message});
        Slot(Kind::Retry) = {true, std::move(onOk), std::move(onCancel)};
    }
    void ShowForceRetry(const std::string& title, const std::string& message, std::function<void()> onOk) override {
        shown_.push_back({Kind::ForceRetry, title, message});
        Slot(Kind::ForceRetry) = {true, std::move(onOk), nullptr};
    }
    void ShowFatal(const std::string& title, const std::string& message, std::function<void()> onOk) override {
        shown_.push_back({Kind::Fatal, title, message});
        Slot(Kind::Fatal) = {true, std::move(onOk), nullptr};
    }
    void CloseRetryDialogs() override {
        Slot(Kind::Retry) = {};
        Slot(Kind::ForceRetry) = {};
    }
    void CloseAll() override {
        for (Open& o : open_) o = {};
    }

    // The dialogs shown so far, in order (closed ones included).
    const std::vector<Shown>& shown() const { return shown_; }
    bool IsOpen(Kind kind) const { return open_[static_cast<int>(kind)].open; }
    // Presses a button of the open dialog of that kind; false when none is open.
    bool PressOk(Kind kind) {
        Open& slot = Slot(kind);
        if (!slot.open) return false;
        auto ok = std::move(slot.ok);
        slot = {};
        if (ok) ok();
        return true;
    }
    bool PressCancel() {
        Open& slot = Slot(Kind::Retry);
        if (!slot.open) return false;
        auto cancel = std::move(slot.cancel);
        slot = {};
        if (cancel) cancel();
        return true;
    }

private:
    struct Open {
        bool open = false;
        std::function<void()> ok;
        std::function<void()> cancel;
    };
    Open& Slot(Kind kind) { return open_[static_cast<int>(kind)]; }
    std::vector<Shown> shown_;
    Open open_[3];
};

class RecordingReboot : public IRebootService {
public:
    void RequestReboot() override { ++reboots; }
    void OpenStore(const std::string& url) override { storeOpened.push_back(url); }
    int reboots = 0;
    std::vector<std::string> storeOpened;
};

class FixedServerClock : public IServerClock {
public:
    explicit FixedServerClock(uint64_t now) : now_(now) {}
    uint64_t UnixNow() const override { return now_; }

private:
    uint64_t now_;
};

// A server clock that reads the test's own time (a field the test moves).
class FunctionServerClock : public IServerClock {
public:
    explicit FunctionServerClock(std::function<uint64_t()> now) : now_(std::move(now)) {}
    uint64_t UnixNow() const override { return now_(); }

private:
    std::function<uint64_t()> now_;
};

}  // namespace Ovani::Network
