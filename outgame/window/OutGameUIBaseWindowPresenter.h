#pragma once
// The base of every out-game window's presenter: the screen's logic over a shell and a content
// view. The five window families implement the life cycle once (load, show, hide any number of
// times, dispose); a screen is one presenter class with its five hooks.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/SceneObject.h"
#include "outgame/window/OutGameResourceID.h"
#include "outgame/window/OutGameResourceLoader.h"
#include "outgame/window/OutGameUIBaseWindow.h"

namespace Ovani::OutGame {

class OutGameUIBaseWindowPresenter {
public:
    using WillHideHandler = std::function<void(OutGameUIBaseWindowPresenter&)>;

    OutGameUIBaseWindowPresenter() = default;
    virtual ~OutGameUIBaseWindowPresenter() = default;
    OutGameUIBaseWindowPresenter(const OutGameUIBaseWindowPresenter&) = delete;
    OutGameUIBaseWindowPresenter& operator=(const OutGameUIBaseWindowPresenter&) = delete;

    virtual Engine::Task<void> LoadWindow() = 0;
    virtual Engine::Task<void> Show(bool isAnimation) = 0;
    // Releases the window for good.
    virtual void Dispose();

    // Takes the shell: it runs its Initialize (invisible, untouchable).
    void SetWindow(OutGameUIBaseWindow* shell);
    OutGameUIBaseWindow* Window() const { return window_.get(); }

    // Openers learn that the window starts to close; handlers run in the order they were added.
    int AddActionWillHide(WillHideHandler handler);
    void RemoveActionWillHide(int id);
    bool HasActionWillHide() const { return !actionWillHide_.empty(); }

protected:
    virtual Engine::Task<void> LoadView() = 0;
    virtual Engine::Task<void> OnWillShow() = 0;
    virtual void OnShow() = 0;
    // Raises ActionWillHide with this presenter.
    virtual Engine::Task<void> OnWillHide();
    virtual void OnHide() = 0;

    // The family's shell from its template: faults naming the key when the template yields
    // nothing or lacks the shell, so no later step works on a missing shell.
    template <class Shell>
    static Engine::Task<Shell*> LoadShell(OutGameResourceID key);
    // A screen's content view from its template, faulting the same way.
    template <class View>
    static Engine::Task<View*> LoadContent(OutGameResourceID key) {
        return LoadShell<View>(key);
    }

private:
    Engine::Ref<OutGameUIBaseWindow> window_;
    std::vector<std::pair<int, WillHideHandler>> actionWillHide_;
    int nextHandlerId_ = 1;
};

template <class Shell>
Engine::Task<Shell*> OutGameUIBaseWindowPresenter::LoadShell(OutGameResourceID key) {
    auto* loader = OutGameResourceLoader::Instance();
    if (!loader) throw std::runtime_error("no out-game resource loader for " + DescribeResource(key));
    Engine::Task<Engine::SceneObject*> load = loader->LoadResourceShowLoading(key);
    Engine::SceneObject* made = co_await load;
    if (!made) throw std::runtime_error(DescribeResource(key) + " yielded nothing");
    Shell* shell = made->GetComponent<Shell>();
    if (!shell) {
        Engine::Destroy(made);
        throw std::runtime_error(DescribeResource(key) + " holds no " + typeid(Shell).name());
    }
    co_return shell;
}

}  // namespace Ovani::OutGame
