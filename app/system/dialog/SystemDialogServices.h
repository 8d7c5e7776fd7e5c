#pragma once
// The system dialogs as the rest of the program asks for them: the game API pipeline's retry,
// forced-retry and fatal-error dialogs (the server clock's day change raises the pipeline's fatal
// error too).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "pipeline/ports/ConnectionDialogs.h"

namespace Engine {
class World;
}

namespace Ovani {

class SystemOneButtonDialogController;

// The connection dialogs on the system dialog service. A dialog shown while the service is not
// ready is logged and its caller's choice never comes, as with no dialog at all.
class SystemConnectionDialogs : public Network::IConnectionDialogs {
public:
    void ShowRetry(const std::string& title, const std::string& message, std::function<void()> onOk,
                   std::function<void()> onCancel) override;
    void ShowForceRetry(const std::string& title, const std::string& message, std::function<void()> onOk) override;
    void ShowFatal(const std::string& title, const std::string& message, std::function<void()> onOk) override;
    // Takes them down at once, without their closing clips.
    void CloseRetryDialogs() override;
    void CloseAll() override;

    size_t openRetryCount() const { return retry_.size(); }
    size_t openFatalCount() const { return fatal_.size(); }

private:
    using List = std::vector<Engine::Ref<SystemOneButtonDialogController>>;
    // The button's action forgets the dialog first: once closed it is back in the cache and may be
    // handed to another message.
    std::function<void()> Untrack(List& list, std::shared_ptr<Engine::Ref<SystemOneButtonDialogController>> slot,
                                  std::function<void()> action);
    void Track(List& list, const std::shared_ptr<Engine::Ref<SystemOneButtonDialogController>>& slot,
               SystemOneButtonDialogController* dialog);
    void ShowOne(List& list, const std::string& title, const std::string& message, std::function<void()> onOk);
    static void Close(List& list);

    List retry_;
    List fatal_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Provides the system dialogs as the world's connection dialogs.
void InstallSystemDialogs(Engine::World& world);

}  // namespace Ovani
