// The home frame's post-battle chain: the battle's result taken once, the screens the stage was
// chosen from rebuilt under it, then the result, the bonds result, the S-rank complete rewards and
// the notices, in that order.
#include <string>
#include <utility>

#include "app/SystemTimeManager.h"
#include "engine/core/Debug.h"
#include "net/api/game/GameRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

using Utility::UserDataManager;

namespace {

constexpr uint32_t kCardCategory = 1;
constexpr uint32_t kCharmCategory = 12;

// Plays a result window or production until the player has closed it.
Engine::Task<void> Play(OutGameUIBaseWindowPresenter* window) {
    if (auto* animation = dynamic_cast<IOutGameProductionAnimation*>(window)) {
        Engine::Task<void> play = animation->PlayAnimation();
        co_await play;
    }
}

}  // namespace

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OpenStill(const char* name, std::vector<std::string> args) {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Prepare(name, std::move(args));
    auto window = co_await get;
    if (!*alive || !window) co_return;
    Engine::Task<void> show = window->Show(false);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckAndLoadIngameResult() {
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    // The transition is consumed on every way out, a failure included, so the next entry of the
    // out-game never replays it.
    struct Reset {
        UserDataManager& user;
        ~Reset() { user.outGameTransitionID = Utility::OutGameTransitionID::None; }
    } reset{user};
    std::shared_ptr<Api::Game::GameResultInfo> result = Api::Game::GameResultStore::Instance().Take();
    if (!result || !result->GameInfo) {
        Engine::Debug::LogWarning("[Home] no battle result to show; the post-battle chain is skipped");
        co_return;
    }
    const uint32_t questId = result->GameInfo->QuestId;
    const Master::Quest* quest = user.GetQuest(questId);
    const Master::QuestGroup* group = quest ? user.GetQuestGroup(quest->GroupId) : nullptr;
    if (!group) {
        Engine::Debug::LogWarning("[Home] the played quest is not in the quest schedule; the results only");
    } else {
        Engine::Task<void> rewards = CheckSRankCompleteRewards(*result, *group);
        co_await rewards;
        if (!*alive) co_return;
        const Master::QuestGroupSchedule* schedule = user.GetQuestGroupSchedule(group->Id, Now());
        const auto category = static_cast<QuestCategory>(group->QuestCategory);
        if (!schedule) {
            if (category == QuestCategory::Event && !stageClosedDialog_) {
                stageClosedDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
                Engine::Task<void> load = stageClosedDialog_->LoadWindow();
                co_await load;
                if (!*alive) co_return;
                stageClosedDialog_->SetTitle("挑戦期間終了");
                stageClosedDialog_->SetBodyText("イベントの挑戦期間は終了しています");
            }
        } else if (category != QuestCategory::Story && category != QuestCategory::Event) {
            Engine::Task<void> modes = OpenStill(HomeScreenNames::ModeSelect, {});
            co_await modes;
            if (!*alive) co_return;
            if (category == QuestCategory::Resource) {
                Engine::Task<void> groups = OpenStill(HomeScreenNames::GroupSelect, {std::to_string(group->QuestCategory)});
                co_await groups;
                if (!*alive) co_return;
            }
            const auto* record = user.GetUserQusetGroup(group->Id);
            const bool usedUp = record && schedule->DailyClearLimit != 0 && record->DailyClearCount >= schedule->DailyClearLimit;
            if (!usedUp) {
                Engine::Task<void> stages = OpenStill(HomeScreenNames::StageSelect, {std::to_string(group->Id)});
                co_await stages;
                if (!*alive) co_return;
            }
        }
    }
    if (auto* manager = OutGameUIManager::Instance()) manager->ChangeModalMode(OutGameUIModalMode::NoHeaderFooter);
    if (result->UserInfos.size() >= 2) {
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Prepare(HomeScreenNames::KizunaResult, {std::to_string(questId)});
        kizunaResult_ = co_await get;
        if (!*alive) co_return;
        if (kizunaResult_) {
            Engine::Task<void> show = kizunaResult_->Show(false);
            co_await show;
        }
    }
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Prepare(HomeScreenNames::InGameResult, {std::to_string(questId)});
    ingameResult_ = co_await get;
    if (!*alive || !ingameResult_) co_return;
    Engine::Task<void> show = ingameResult_->Show(false);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckSRankCompleteRewards(const Api::Game::GameResultInfo& result,
                                                                               const Master::QuestGroup& group) {
    sRankProduction_.reset();
    sRankDialog_.reset();
    const auto& rewards = result.SRankCompleteRewards;
    if (rewards.empty()) co_return;
    const Utility::UserCard* card = nullptr;
    const Api::Common::Item* item = nullptr;
    const Utility::UserCharm* charm = nullptr;
    for (const auto& r : rewards) {
        if (!card && r.UserCard) card = r.UserCard.get();
        if (!item && r.Item) item = r.Item.get();
        if (!charm && r.UserCharm) charm = r.UserCharm.get();
    }
    // One production at the most: a card before items and charms.
    if (card) {
        sRankProduction_.emplace(HomeScreenNames::SRankCard, std::vector<std::string>{std::to_string(card->CardId)});
    } else if (item) {
        sRankProduction_.emplace(HomeScreenNames::SRankItem, std::vector<std::string>{std::to_string(static_cast<uint32_t>(item->ItemCategory)), std::to_string(item->ItemId)});
    } else if (charm) {
        sRankProduction_.emplace(HomeScreenNames::SRankItem, std::vector<std::string>{std::to_string(kCharmCategory), std::to_string(charm->CharmId)});
    }
    // The dialog shows the first reward as an item: a card or a charm becomes one of them, so the
    // chain goes on whatever the reward is.
    const auto& first = rewards.front();
    std::vector<std::string> shown;
    if (first.Item) {
        shown = {std::to_string(static_cast<uint32_t>(first.Item->ItemCategory)), std::to_string(first.Item->ItemId),
                 std::to_string(first.Item->Count)};
    } else if (first.UserCard) {
        shown = {std::to_string(kCardCategory), std::to_string(first.UserCard->CardId), "1"};
    } else if (first.UserCharm) {
        shown = {std::to_string(kCharmCategory), std::to_string(first.UserCharm->CharmId), "1"};
    } else {
        Engine::Debug::LogWarning("[Home] an S-rank complete reward names no kind; its dialog is left out");
        co_return;
    }
    shown.push_back(group.Title);
    sRankDialog_.emplace(HomeScreenNames::ReceivedReward, std::move(shown));
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowInGameResult() {
    std::shared_ptr<bool> alive = alive_;
    resultChainRunning_ = true;
    struct Done {
        OutGameUIHomeFrameWindowPresenter* self;
        std::shared_ptr<bool> alive;
        ~Done() {
            if (*alive) self->resultChainRunning_ = false;
        }
    } done{this, alive};
    if (auto window = std::exchange(ingameResult_, nullptr)) {
        Engine::Task<void> play = Play(window.get());
        co_await play;
        if (!*alive) co_return;
    }
    if (auto window = std::exchange(kizunaResult_, nullptr)) {
        Engine::Task<void> play = Play(window.get());
        co_await play;
        if (!*alive) co_return;
    }
    if (auto* manager = OutGameUIManager::Instance()) manager->ChangeModalMode(OutGameUIModalMode::Normal);
    if (sRankProduction_ || sRankDialog_) {
        Engine::Task<void> rewards = ShowSRankCompleteRewards();
        co_await rewards;
        if (!*alive) co_return;
    }
    if (SystemTimeManager::Instance().CheckDateChange()) co_return;
    if (stageClosedDialog_) {
        Engine::Task<void> notice = ShowAndWaitWillHide(*stageClosedDialog_);
        co_await notice;
        if (!*alive) co_return;
    }
    UserDataManager& user = UserDataManager::Instance();
    if (!user.ShouldShowLoginBonus()) {
        user.IsFirstVisitHomeAfterSignIn = false;
        co_return;
    }
    if (!reloadLoginBonusDialog_) {
        reloadLoginBonusDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
        Engine::Task<void> load = reloadLoginBonusDialog_->LoadWindow();
        co_await load;
        if (!*alive) co_return;
        reloadLoginBonusDialog_->SetTitle("ログインボーナス");
        reloadLoginBonusDialog_->SetBodyText("受け取れるログインボーナスがあります");
    }
    // Closing it chooses Home again: the reload runs the arrival chain.
    auto id = std::make_shared<int>(0);
    OutGameUIBaseWindowPresenter* dialog = reloadLoginBonusDialog_.get();
    *id = dialog->AddActionWillHide([id, dialog](OutGameUIBaseWindowPresenter&) {
        dialog->RemoveActionWillHide(*id);
        if (auto* manager = OutGameUIManager::Instance()) {
            manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None).Forget("[Home] ");
        }
    });
    Engine::Task<void> show = reloadLoginBonusDialog_->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowSRankCompleteRewards() {
    std::shared_ptr<bool> alive = alive_;
    if (auto production = std::exchange(sRankProduction_, std::nullopt)) {
        auto* factory = Engine::World::Current().FindOptional<IOutGameScreenFactory>();
        std::shared_ptr<OutGameUIBaseWindowPresenter> window = factory ? factory->CreateScreen(production->first) : nullptr;
        if (window) {
            disposables_.push_back(Engine::MakeDisposable([window] { window->Dispose(); }));
            Engine::Task<void> load = window->LoadWindow();
            co_await load;
            if (!*alive) co_return;
            Engine::Task<void> init = InitializeWindow(window.get(), production->second);
            co_await init;
            Engine::Task<void> show = window->Show(true);
            co_await show;
            Engine::Task<void> play = Play(window.get());
            co_await play;
            if (!*alive) co_return;
        }
    }
    if (auto dialog = std::exchange(sRankDialog_, std::nullopt)) {
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Prepare(dialog->first, dialog->second);
        auto window = co_await get;
        if (!*alive || !window) co_return;
        Engine::Task<void> shown = ShowAndWaitWillHide(*window);
        co_await shown;
    }
}

}  // namespace Ovani::OutGame
