#pragma once
// What the pipeline needs of the layers above it, passed down as interfaces: the system dialogs
// of a failed connection, the reboot to the title, and the refetch request behind each notify.
// The recording stand-ins serve until the real dialogs and reboot exist, and in tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pipeline/SharedEnums.h"

namespace Ovani::Network {

class GameRequestCore;

class IConnectionDialogs {
public:
    virtual ~IConnectionDialogs() = default;
    // Two buttons: OK resends every waiting request, Cancel goes back to the title.
    virtual void ShowRetry(const std::string& title, const std::string& message, std::function<void()> onOk,
                           std::function<void()> onCancel) = 0;
    // One button: OK resends.
    virtual void ShowForceRetry(const std::string& title, const std::string& message, std::function<void()> onOk) = 0;
    // One button: OK ends the session.
    virtual void ShowFatal(const std::string& title, const std::string& message, std::function<void()> onOk) = 0;
    virtual void CloseRetryDialogs() = 0;
    virtual void CloseAll() = 0;
};

class IRebootService {
public:
    virtual ~IRebootService() = default;
    virtual void RequestReboot() = 0;
    virtual void OpenStore(const std::string& url) = 0;
};

// Makes the request that fetches again what a notify names; null for an id with no refetch.
class INotifyRefetcher {
public:
    virtual ~INotifyRefetcher() = default;
    virtual std::shared_ptr<GameRequestCore> CreateRefetch(NotifyId id) = 0;
};

class RecordingConnectionDialogs : public IConnectionDialogs {
public:
    enum class Kind { Retry, ForceRetry, Fatal };
    struct Shown {
        Kind kind;
        std::string title;
        std::string message;
    };

    void ShowRetry(const std::string& title, const std::string& message, std::function<void()> onOk,
                   std::function<void()> onCancel) override;
    void ShowForceRetry(const std::string& title, const std::string& message, std::function<void()> onOk) override;
    void ShowFatal(const std::string& title, const std::string& message, std::function<void()> onOk) override;
    void CloseRetryDialogs() override;
    void CloseAll() override;

    // The dialogs shown so far, in order (closed ones included).
    const std::vector<Shown>& shown() const { return shown_; }
    bool IsOpen(Kind kind) const;
    // Presses a button of the open dialog of that kind; false when none is open.
    bool PressOk(Kind kind);
    bool PressCancel();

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

}  // namespace Ovani::Network
