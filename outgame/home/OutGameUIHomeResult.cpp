// The home frame's post-battle chain: the battle's result taken once, the screens the stage was
// chosen from rebuilt under it, then the result, the bonds result, the event's productions, the
// S-rank complete rewards, the warm-up round's release and the notices, in that order.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SystemTimeManager.h"
#include "data/master/MasterDataManager.h"
#include "data/master/RewardRecords.h"
#include "engine/core/Debug.h"
#include "net/api/game/GameRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

using Utility::UserDataManager;

namespace {

// These numbers fill the category argument of the reward windows when the reward is a card or a
// charm. Those rewards come as records of their own, read here for an id only, while an item
// brings its own ItemCategory.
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

// The flag is copied into the coroutine because the presenter may be gone when a wait ends: after
// each co_await the copy is read before any member is touched. A missing screen is skipped
// quietly, so the screens after it still open.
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
    // A production left from a chain that broke off must not play for this battle. OpenEventStages
    // may fill one of the two again below.
    stageClearProduction_.reset();
    extraStageProduction_.reset();
    // Take empties the store, so a second call finds nothing and leaves by the warning. The local
    // shared pointer keeps the result alive for the coroutines below, which receive it by
    // reference.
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
        // Worked out before the schedule is looked at, so rewards earned in a stage whose period
        // has just ended are still shown. Only names and arguments are stored here; the windows
        // are made in ShowSRankCompleteRewards.
        Engine::Task<void> rewards = CheckSRankCompleteRewards(*result, *group);
        co_await rewards;
        if (!*alive) co_return;
        const Master::QuestGroupSchedule* schedule = user.GetQuestGroupSchedule(group->Id, Now());
        const auto category = static_cast<QuestCategory>(group->QuestCategory);
        // Without a running schedule no selection screens are rebuilt. Only an event stage
        // prepares a notice for this; it is loaded and filled here, and shown near the end of
        // ShowInGameResult, after the results.
        if (!schedule) {
            if (category == QuestCategory::Event && !stageClosedDialog_) {
                stageClosedDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
                Engine::Task<void> load = stageClosedDialog_->LoadWindow();
                co_await load;
                if (!*alive) co_return;
                stageClosedDialog_->SetTitle("挑戦期間終了");
                stageClosedDialog_->SetBodyText("イベントの挑戦期間は終了しています");
            }
        } else if (category == QuestCategory::Event) {
            Engine::Task<void> stages = OpenEventStages(*result, *group);
            co_await stages;
            if (!*alive) co_return;
        } else if (category != QuestCategory::Story) {
            Engine::Task<void> modes = OpenStill(HomeScreenNames::ModeSelect, {});
            co_await modes;
            if (!*alive) co_return;
            if (category == QuestCategory::Resource) {
                Engine::Task<void> groups = OpenStill(HomeScreenNames::GroupSelect, {std::to_string(group->QuestCategory)});
                co_await groups;
                if (!*alive) co_return;
            }
            const auto* record = user.GetUserQusetGroup(group->Id);
            // A limit of 0 means no limit, and a group without a record counts as not yet cleared.
            // With a limit of 3, a count of 2 still opens stage select; a count of 3 leaves the
            // player on the screen before it.
            const bool usedUp = record && schedule->DailyClearLimit != 0 && record->DailyClearCount >= schedule->DailyClearLimit;
            if (!usedUp) {
                Engine::Task<void> stages = OpenStill(HomeScreenNames::StageSelect, {std::to_string(group->Id)});
                co_await stages;
                if (!*alive) co_return;
            }
        }
    }
    // Set on every path that reaches the results, whatever screens were rebuilt. ShowInGameResult
    // puts the mode back to Normal once the results and event productions have played, so the two
    // calls belong together.
    if (auto* manager = OutGameUIManager::Instance()) manager->ChangeModalMode(OutGameUIModalMode::NoHeaderFooter);
    // The bonds result needs at least two players in the battle. It is shown before the battle
    // result although ShowInGameResult plays it second; when its screen is missing, the battle
    // result still follows.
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

// Works in two steps: first it finds which open event the group belongs to and in what role, then
// it opens the screens for that role. The result is held by reference across the waits, so the
// caller must keep it alive until this task ends.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OpenEventStages(const Api::Game::GameResultInfo& result,
                                                                     const Master::QuestGroup& group) {
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = UserDataManager::Instance();
    // The group's record may be replaced while a window loads: its id is kept.
    const uint32_t groupId = group.Id;
    // The open event the played group belongs to, in the schedules' stored order: its extra
    // group, then its main group, then one of its warm-up rounds.
    enum class Kind { None, Extra, Main, WarmUp } kind = Kind::None;
    const Master::RegularEvent* event = nullptr;
    std::vector<Master::RegularEventWarmupRound> rounds;
    // The first event that matches ends the search, so after the loop the event and its rounds
    // belong together. Within one event the extra group is tested first, then the main group, then
    // the rounds.
    for (const Master::RegularEventSchedule* schedule : user.GetRegularEventSchedules(Now())) {
        event = user.GetRegularEvent(schedule->RegularEventId);
        if (!event) {
            Engine::Debug::LogWarning("[Home] an open event schedule names event " + std::to_string(schedule->RegularEventId) +
                                      ", which is not in the event schedule; it is passed over");
            continue;
        }
        rounds = user.GetRegularEventWarmupRoundList(event->Id);
        if (event->ExQuestGroupId == groupId) {
            kind = Kind::Extra;
        } else if (event->MainQuestGroupId == groupId) {
            kind = Kind::Main;
        } else if (std::any_of(rounds.begin(), rounds.end(), [&](const auto& r) { return r.QuestGroupId == groupId; })) {
            kind = Kind::WarmUp;
        }
        if (kind != Kind::None) break;
    }
    if (kind == Kind::None) {
        Engine::Debug::LogWarning("[Home] the played event stage belongs to no open event; the results only");
        co_return;
    }
    // Copied out for the same reason as the group's id: the event record is not read again once
    // windows start to load.
    const uint32_t eventId = event->Id;
    const uint32_t exQuestGroupId = event->ExQuestGroupId;
    Engine::Task<void> modes = OpenStill(HomeScreenNames::ModeSelect, {});
    co_await modes;
    if (!*alive) co_return;
    Engine::Task<void> top = OpenStill(HomeScreenNames::EventStageTop, {std::to_string(eventId)});
    co_await top;
    if (!*alive) co_return;
    // An extra stage has no branch here: it stops at the event top. Only a warm-up round or the
    // main stage opens a further window.
    if (kind == Kind::WarmUp) {
        const bool earned = !result.SRankCompleteRewards.empty();
        bool releaseRound2 = false;
        bool releaseRound3 = false;
        // Left alone after the last round: that round releases nothing, its clear is celebrated.
        std::optional<bool> isRoundRelease;
        if (earned && !rounds.empty() && rounds.back().QuestGroupId == groupId) {
            Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> made = MakeProduction(HomeScreenNames::StageClearProduction, {});
            stageClearProduction_ = co_await made;
            if (!*alive) co_return;
        } else {
            // Without a reward the search yields no round, so nothing is released. Take rounds 1,
            // 2 and 3, with 3 last in the list: an earned clear of round 1 sets releaseRound2, one
            // of round 2 sets releaseRound3, and one of round 3 took the branch above and made the
            // stage clear production instead.
            auto round = earned ? std::find_if(rounds.begin(), rounds.end(), [&](const auto& r) { return r.QuestGroupId == groupId; })
                                : rounds.end();
            isRoundRelease = round != rounds.end();
            if (round != rounds.end()) {
                releaseRound2 = round->RoundNumber == 1;
                releaseRound3 = round->RoundNumber == 2;
            }
        }
        // Made by hand instead of through OpenStill, which initialises in the same go: the release
        // flag has to be set between the making and the initialising. Prepare's onMade would not
        // do, since it runs on the first use only and the flag changes with each battle.
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::EventWarmUpStage);
        std::shared_ptr<OutGameUIBaseWindowPresenter> window = co_await get;
        if (!*alive || !window) co_return;
        if (auto* warmUp = dynamic_cast<IOutGameWarmUpStage*>(window.get()); warmUp && isRoundRelease) {
            warmUp->SetIsRoundRelease(*isRoundRelease);
        }
        Engine::Task<void> init = InitializeWindow(window.get(), {std::to_string(eventId), releaseRound2 ? "true" : "false",
                                                                  releaseRound3 ? "true" : "false"});
        co_await init;
        if (!*alive) co_return;
        Engine::Task<void> show = window->Show(false);
        co_await show;
    } else if (kind == Kind::Main) {
        Engine::Task<void> stage = OpenStill(HomeScreenNames::EventMainStage, {std::to_string(eventId), std::to_string(groupId)});
        co_await stage;
        // The main stage window opens in any case; the extra stage production is earned only by a
        // result that carries extra ticket rewards.
        if (!*alive || result.ExQuestTicketRewards.empty()) co_return;
        // The extra stage's reward card: the main reward of its hardest quest.
        const std::vector<const Master::Quest*> quests = user.GetQuestList(exQuestGroupId);
        if (quests.empty()) {
            Engine::Debug::LogWarning("[Home] the event's extra group " + std::to_string(exQuestGroupId) +
                                      " has no quest in the quest schedule; its production is left out");
            co_return;
        }
        // Stays 0 when there is no master data or the quest has no main reward icon; the
        // production is then still made, with "0" as its argument.
        uint32_t cardId = 0;
        const auto* master = Master::MasterDataManager::Instance();
        if (auto icon = master ? master->GetQuestMainRewardIcon(quests.front()->Id) : nullptr) cardId = icon->ItemId;
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> made =
            MakeProduction(HomeScreenNames::ExtraStageProduction, {std::to_string(cardId)});
        extraStageProduction_ = co_await made;
    }
}

// Makes a new window on each call and keeps it out of the windows by name, so a production never
// meets the state of an earlier one.
Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> OutGameUIHomeFrameWindowPresenter::MakeProduction(
    std::string name, std::vector<std::string> args) {
    std::shared_ptr<bool> alive = alive_;
    auto* factory = Engine::World::Current().FindOptional<IOutGameScreenFactory>();
    std::shared_ptr<OutGameUIBaseWindowPresenter> window = factory ? factory->CreateScreen(name) : nullptr;
    if (!window) {
        Engine::Debug::LogError("[Home] no screen " + name);
        co_return nullptr;
    }
    // Registered before the load, so a Dispose during the wait already covers the window. The
    // closure shares ownership, so the window also outlives the chain's local pointer and stays
    // until the frame's disposables go.
    disposables_.push_back(Engine::MakeDisposable([window] { window->Dispose(); }));
    Engine::Task<void> load = window->LoadWindow();
    co_await load;
    if (!*alive) co_return nullptr;
    Engine::Task<void> init = InitializeWindow(window.get(), std::move(args));
    co_await init;
    if (!*alive) co_return nullptr;
    co_return window;
}

// The production must not be null; both callers test it first. Taking the pointer by value keeps
// the window alive through both waits, and as no member is touched here, the alive check is left
// to the caller.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowProduction(std::shared_ptr<OutGameUIBaseWindowPresenter> production) {
    Engine::Task<void> show = production->Show(true);
    co_await show;
    Engine::Task<void> play = Play(production.get());
    co_await play;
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
    // Finds the first reward of each kind over the whole list, while the dialog below looks at the
    // first entry only, so the two may differ. For an item (category 5, id 7, count 3) followed by
    // card 12, the production is the card's with "12", and the dialog gets "5", "7", "3" and the
    // group's title.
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
        // Only the dialog is dropped: a production chosen from a later reward in the list stays
        // and is played.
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
        // Clears the flag on every exit, exceptions included. The alive flag is read first,
        // because the presenter may no longer exist when the coroutine ends.
        ~Done() {
            if (*alive) self->resultChainRunning_ = false;
        }
    } done{this, alive};
    // The exchange empties the slot before the play starts, so a window cannot be played twice,
    // and the local pointer holds it until the player has closed it.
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
    // The loop goes over the addresses of the slots, so the exchange empties the members
    // themselves and not copies. At most one is filled per battle, as a stage is either a warm-up
    // round or the main stage.
    for (auto* slot : {&stageClearProduction_, &extraStageProduction_}) {
        if (auto production = std::exchange(*slot, nullptr)) {
            Engine::Task<void> play = ShowProduction(production);
            co_await play;
            if (!*alive) co_return;
        }
    }
    if (auto* manager = OutGameUIManager::Instance()) manager->ChangeModalMode(OutGameUIModalMode::Normal);
    if (sRankProduction_ || sRankDialog_) {
        Engine::Task<void> rewards = ShowSRankCompleteRewards();
        co_await rewards;
        if (!*alive) co_return;
    }
    // The window is only looked up, not made: with no warm-up window opened so far the cast gives
    // null and the step is skipped. The flag read here is the one OpenEventStages set.
    if (auto* warmUp = dynamic_cast<IOutGameWarmUpStage*>(OpenedWindow(HomeScreenNames::EventWarmUpStage));
        warmUp && warmUp->IsRoundRelease()) {
        Engine::Task<void> release = warmUp->PlayRoundReleaseAnimation();
        co_await release;
        if (!*alive) co_return;
    }
    // A date change ends the chain here, so neither the closed-stage notice nor the login bonus
    // dialog comes up after it.
    if (SystemTimeManager::Instance().CheckDateChange()) co_return;
    if (stageClosedDialog_) {
        Engine::Task<void> notice = ShowAndWaitWillHide(*stageClosedDialog_);
        co_await notice;
        if (!*alive) co_return;
    }
    UserDataManager& user = UserDataManager::Instance();
    // The first-visit flag is cleared only when no login bonus is due. Otherwise it is left as it
    // stands and the dialog below leads back into Home.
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
    // The handler needs its own id to remove itself, but the id is known only once
    // AddActionWillHide has returned. The shared int is filled then, and the handler reads it when
    // the dialog closes.
    OutGameUIBaseWindowPresenter* dialog = reloadLoginBonusDialog_.get();
    *id = dialog->AddActionWillHide([id, dialog](OutGameUIBaseWindowPresenter&) {
        // The dialog is kept and used again, and each run of this chain adds a handler. Left in
        // place, the old one would make a later close change the frame twice.
        dialog->RemoveActionWillHide(*id);
        if (auto* manager = OutGameUIManager::Instance()) {
            manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None).Forget("[Home] ");
        }
    });
    // Waits for the show only, not for the close: the running flag drops while the dialog is still
    // up, and the handler above does the rest.
    Engine::Task<void> show = reloadLoginBonusDialog_->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowSRankCompleteRewards() {
    std::shared_ptr<bool> alive = alive_;
    // Both entries are taken out before their windows are made, so a failed load does not leave
    // them for the next battle. A missing production screen does not hold back the dialog.
    if (auto production = std::exchange(sRankProduction_, std::nullopt)) {
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> made = MakeProduction(production->first, production->second);
        std::shared_ptr<OutGameUIBaseWindowPresenter> window = co_await made;
        if (!*alive) co_return;
        if (window) {
            Engine::Task<void> play = ShowProduction(window);
            co_await play;
            if (!*alive) co_return;
        }
    }
    if (auto dialog = std::exchange(sRankDialog_, std::nullopt)) {
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Prepare(dialog->first, dialog->second);
        auto window = co_await get;
        if (!*alive || !window) co_return;
        // Waiting for the close keeps the round release animation and the notices in
        // ShowInGameResult from starting while the reward dialog is open.
        Engine::Task<void> shown = ShowAndWaitWillHide(*window);
        co_await shown;
    }
}

}  // namespace Ovani::OutGame
