#pragma once
// The dialogs of a failed connection, as the pipeline asks for them: the system dialogs of the
// app provide them. Without them nothing is shown and the caller's choice never comes: the
// waiting requests stay waiting.
#include <functional>
#include <string>

namespace Ovani::Network {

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

}  // namespace Ovani::Network
