// The home frame's arrival chain after a sign-in: the day's login bonus productions, laid still
// over the frame before it shows and played one after another, then the news page.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/ports/OutGameUIPorts.h"

namespace Ovani::OutGame {

using Utility::UserDataManager;

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckAndLoadLoginBonus() {
    // A copy of the shared flag outlives the presenter, so the coroutine can still read it after a
    // wait. Each loop turn checks it before it touches a member again.
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    std::vector<Utility::ClientUserLoginBonus> bonuses = user.LoginBonuses();
    // Loaded from the highest type and id down, so the lowest lies on top and plays first.
    std::stable_sort(bonuses.begin(), bonuses.end(), [](const auto& a, const auto& b) {
        // Type and id pairs (1,5), (2,4), (1,3) sort to (2,4), (1,5), (1,3). The last one loaded,
        // (1,3), ends up at the back of the list, where ShowLoginBonus takes its first.
        if (a.BonusType() != b.BonusType()) return a.BonusType() > b.BonusType();
        return a.BonusId() > b.BonusId();
    });
    for (const auto& bonus : bonuses) {
        Engine::Task<void> load = LoadLoginBonus(bonus);
        co_await load;
        if (!*alive) co_return;
    }
    // Shown once: the next visit of this sign-in finds none.
    user.SetLoginBonusInfo({});
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::LoadLoginBonus(Utility::ClientUserLoginBonus loginBonus) {
    std::shared_ptr<bool> alive = alive_;
    const bool isEvent = loginBonus.BonusType() == static_cast<int32_t>(LoginBonusType::Event);
    const char* name = isEvent ? HomeScreenNames::EventLoginBonus : HomeScreenNames::LoginBonus;
    auto* factory = Engine::World::Current().FindOptional<IOutGameScreenFactory>();
    std::shared_ptr<OutGameUIBaseWindowPresenter> production = factory ? factory->CreateScreen(name) : nullptr;
    if (!production) {
        Engine::Debug::LogError(std::string("[Home] no screen ") + name);
        // A missing screen costs only this bonus; the caller's loop goes on with the next one.
        co_return;
    }
    Engine::Task<void> load = production->LoadWindow();
    co_await load;
    if (!*alive) {
        // The production is not in loginBonusPresenters_ yet, so nothing else would dispose of it.
        production->Dispose();
        co_return;
    }
    Engine::Task<void> init = InitializeWindow(production.get(), {std::to_string(loginBonus.BonusId())});
    co_await init;
    Engine::Task<void> show = production->Show(false);
    co_await show;
    loginBonusPresenters_.push_back(std::move(production));
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnAfterSignIn() {
    std::shared_ptr<bool> alive = alive_;
    arrivalRunning_ = true;
    // A failing step ends the chain; the steps after it do not run.
    try {
        Engine::Task<void> bonuses = ShowLoginBonus();
        co_await bonuses;
        // The flag is tested again before each step, because the wait before it may have outlasted
        // the presenter.
        if (*alive) {
            Engine::Task<void> news = ShowNews();
            co_await news;
        }
        if (*alive) {
            Engine::Task<void> link = CheckSchemaPamameter();
            co_await link;
        }
    } catch (...) {
        // Clears the running mark on the failing path as well, then passes the error on to whoever
        // awaits the chain. Without this a failed step would leave the arrival marked as running.
        if (*alive) arrivalRunning_ = false;
        throw;
    }
    if (*alive) arrivalRunning_ = false;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowLoginBonus() {
    std::shared_ptr<bool> alive = alive_;
    std::vector<std::shared_ptr<OutGameUIBaseWindowPresenter>> played;
    while (!loginBonusPresenters_.empty()) {
        std::shared_ptr<OutGameUIBaseWindowPresenter> production = loginBonusPresenters_.back();
        loginBonusPresenters_.pop_back();
        // Played productions are kept here and disposed of together after the last one, so a
        // finished one is not torn down while the next plays.
        played.push_back(production);
        // A production without the animation interface is passed over without a wait, but is still
        // disposed of at the end.
        if (auto* animation = dynamic_cast<IOutGameProductionAnimation*>(production.get())) {
            Engine::Task<void> play = animation->PlayAnimation();
            co_await play;
        }
        if (!*alive) co_return;
    }
    for (auto& production : played) production->Dispose();
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowNews() {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get =
        Prepare(HomeScreenNames::News, {std::to_string(static_cast<int>(WebViewType::News))});
    auto news = co_await get;
    // Getting no news window is not an error: the step ends and the chain goes on.
    if (!*alive || !news) co_return;
    Engine::Task<void> shown = ShowAndWaitWillHide(*news);
    co_await shown;
}

}  // namespace Ovani::OutGame
