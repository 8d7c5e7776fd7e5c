/*
 * Draws the player's name, money, stamina and rank once when the view loads, then redraws the
 * parts whose user data callbacks fire. Button taps start coroutines that are not awaited, so each
 * may resume after the header is gone; they keep a copy of the shared alive flag and test it after
 * an await before touching members again. The room lock decides whether the profile and menu taps
 * open their window, ask to leave the room first, or do nothing. Windows sit in lazy slots, and
 * Dispose releases the slots, the subscriptions and the view.
 */
#include "outgame/window/OutGameUIHeaderPresenter.h"

#include <string>

#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "outgame/window/OutGameUIBarSupport.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

namespace {

using Utility::UserDataManager;
using Seconds = std::chrono::seconds;
namespace Screens = OutGameScreenNames;

UserDataManager& User() { return UserDataManager::Instance(); }

// Makes a screen of a higher folder by its name.
std::function<std::shared_ptr<OutGameUIBaseWindowPresenter>()> ScreenMaker(const char* name) {
    // Captures the pointer, not the text, so the name must outlive the maker; the callers here
    // pass screen name constants. The factory is looked up when the maker runs, and without one
    // the result is null, on which the callers stop.
    return [name]() -> std::shared_ptr<OutGameUIBaseWindowPresenter> {
        auto* factory = Engine::World::Current().Find<IOutGameScreenFactory>();
        return factory ? factory->CreateScreen(name) : nullptr;
    };
}

}  // namespace

float OutGameUIHeaderPresenter::RankRatio(std::optional<uint64_t> rankStartExp, uint64_t userExp, uint64_t nextRankUpUserExp) {
    if (!rankStartExp) return 0.0f;
    const uint64_t start = *rankStartExp;
    // Tested before the user's exp because at the highest rank both may hold: with start, user and
    // next all 5000 the gauge must be full, not empty.
    if (nextRankUpUserExp <= start) return 1.0f;
    // Also keeps the unsigned subtraction below from wrapping round when the user's exp is lower
    // than the rank's start.
    if (userExp <= start) return 0.0f;
    // With start 1000, user 1250 and next 2000 this is 250 / 1000 = 0.25.
    return static_cast<float>(userExp - start) / static_cast<float>(nextRankUpUserExp - start);
}

OutGameUIHeaderPresenter::OutGameUIHeaderPresenter() = default;
// Marks the header dead even if Dispose was not called, so coroutines holding a copy of the flag
// still stop.
OutGameUIHeaderPresenter::~OutGameUIHeaderPresenter() { *alive_ = false; }

void OutGameUIHeaderPresenter::AddLock(OutGameUIHeaderFooterLockFlag flag) { lockFlag_ = WithLock(lockFlag_, flag, true); }

void OutGameUIHeaderPresenter::RemoveLock(OutGameUIHeaderFooterLockFlag flag) { lockFlag_ = WithLock(lockFlag_, flag, false); }

Engine::Task<void> OutGameUIHeaderPresenter::LoadView(Engine::SceneObject* root) {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<OutGameUIHeaderView*> load = LoadBarView<OutGameUIHeaderView>(OutGameResourceID::OutGameUIHeaderView, root, alive);
    OutGameUIHeaderView* view = co_await load;
    // No view means nothing was drawn or registered; callbacksRegistered_ stays false and
    // UnregisterCallbacks has nothing to undo.
    if (!view) co_return;
    headerView_ = Engine::Ref<OutGameUIHeaderView>(view);

    UserDataManager& user = User();
    if (user.IsSignupComplete()) {
        user.AddOnChangeUserAccountAction({this, &OutGameUIHeaderPresenter::OnChangeUserAccount});
        view->SetPlayerName(user.UserName());
    } else {
        // The tutorial runs before the account exists: its name stays until the next load.
        view->SetPlayerName(user.TutorialUserName);
    }
    // Each value is drawn from the current user data here, as the callbacks report later changes
    // and not the present state.
    view->SetCoin(user.Coin());
    view->SetCrystal(user.Crystal());
    user.AddOnChangeUserItemAction({this, &OutGameUIHeaderPresenter::OnChangeUserItem});
    view->SetStamina(user.CurrentStamina());
    user.AddOnChangeCurrentStaminaAction({this, &OutGameUIHeaderPresenter::OnChangeCurrentStamina});
    if (view->maxStaminaText) view->maxStaminaText->set_text(std::to_string(user.MaxStamina()));
    ShowStaminaGauge(user.CurrentStamina());
    if (view->allStaminaRecoverText) view->allStaminaRecoverText->set_text(OutGameUIHeaderView::FormatAllRecover(user.AllStaminaRecoverTimeSpan()));
    user.AddOnChangeAllStaminaRecoverTimeSpanAction({this, &OutGameUIHeaderPresenter::OnChangeAllStaminaRecoverTimeSpan});
    if (view->staminaRecoverText) view->staminaRecoverText->set_text(OutGameUIHeaderView::FormatNextRecover(user.NextStaminaRecoverTimeSpan()));
    user.AddOnChangeNextStaminaRecoverTimeSpanAction({this, &OutGameUIHeaderPresenter::OnChangeNextStaminaRecoverTimeSpan});
    callbacksRegistered_ = true;
    // Must be set before the next call, which reads it to choose the recovery text. While the
    // maximum is 0 any stamina counts as full, so both recovery times are hidden.
    isFullStamina_ = user.CurrentStamina() >= user.MaxStamina();
    OnChangeDisplayStaminaInfo();

    // Rank, exp and maximum stamina are drawn once a scene: a rank gained in a battle shows when
    // the out-game is entered again.
    std::optional<uint64_t> rankStart;
    if (auto* master = Master::MasterDataManager::Instance()) {
        // A rank the master lacks is logged by the lookup and shows an empty gauge.
        if (auto rank = master->GetPlayerRank(user.PlayerRank())) rankStart = rank->PlayerRankExp;
    }
    // With no rank start, from a missing master or a missing rank, RankRatio gives 0 and the rank
    // number is still shown.
    view->SetPlayerRank(user.PlayerRank(), RankRatio(rankStart, user.UserExp(), user.NextRankUpUserExp()),
                        user.NextRankUpUserExp());

    if (auto* b = view->PlayerInfoDetailButton()) b->SetOnClickAction([this] { OnClickHeaderProfile().Forget("[Header] "); });
    if (auto* b = view->MenuButton()) b->SetOnClickAction([this] { OnClickMenu().Forget("[Header] "); });
    if (auto* b = view->StaminaRecoveryButton()) b->SetOnClickAction([this] { OnClickRecoveryStamina().Forget("[Header] "); });
    // A tap on this area switches between the time to the next point and the time to full stamina.
    // The subscription captures this, so it is kept in disposables_ for Dispose to end.
    if (Engine::SceneObject* area = view->ClickTrigger()) {
        disposables_.push_back(Engine::OnPointerClickAsObservable(area).Subscribe([this](const Engine::PointerEventData&) {
            isDisplayAllStaminaRecover_ = !isDisplayAllStaminaRecover_;
            OnChangeDisplayStaminaInfo();
        }));
    }
}

void OutGameUIHeaderPresenter::ShowStaminaGauge(uint32_t stamina) {
    OutGameUIHeaderView* view = headerView_.get();
    if (!view || !view->staminaGaugeImage) return;
    // Before sign-up the maximum is 0: an empty gauge, not a division by zero.
    const uint32_t max = User().MaxStamina();
    // The cast comes before the division, as integers would give 0 for anything below full: 30 of
    // 120 fills 0.25.
    view->staminaGaugeImage->set_fillAmount(max == 0 ? 0.0f : static_cast<float>(stamina) / static_cast<float>(max));
}

void OutGameUIHeaderPresenter::OnChangeUserAccount() {
    if (headerView_) headerView_->SetPlayerName(User().UserName());
}

// One callback serves both currencies, so both are redrawn whichever changed.
void OutGameUIHeaderPresenter::OnChangeUserItem() {
    if (!headerView_) return;
    headerView_->SetCoin(User().Coin());
    headerView_->SetCrystal(User().Crystal());
}

void OutGameUIHeaderPresenter::OnChangeCurrentStamina(uint32_t stamina) {
    if (!headerView_) return;
    headerView_->SetStamina(stamina);
    ShowStaminaGauge(stamina);
    // Compared with >=, so stamina raised above the maximum also counts as full.
    isFullStamina_ = stamina >= User().MaxStamina();
    OnChangeDisplayStaminaInfo();
}

void OutGameUIHeaderPresenter::OnChangeAllStaminaRecoverTimeSpan(Seconds timeSpan) {
    if (headerView_ && headerView_->allStaminaRecoverText)
        headerView_->allStaminaRecoverText->set_text(OutGameUIHeaderView::FormatAllRecover(timeSpan));
}

void OutGameUIHeaderPresenter::OnChangeNextStaminaRecoverTimeSpan(Seconds timeSpan) {
    if (headerView_ && headerView_->staminaRecoverText)
        headerView_->staminaRecoverText->set_text(OutGameUIHeaderView::FormatNextRecover(timeSpan));
}

// At most one of the two recovery texts is visible. At full stamina both alphas are 0; below it,
// the player's choice gives one of them 1. The choice is kept while stamina is full and applies
// again once it drops.
void OutGameUIHeaderPresenter::OnChangeDisplayStaminaInfo() {
    OutGameUIHeaderView* view = headerView_.get();
    if (!view) return;
    const float next = isFullStamina_ || isDisplayAllStaminaRecover_ ? 0.0f : 1.0f;
    const float all = !isFullStamina_ && isDisplayAllStaminaRecover_ ? 1.0f : 0.0f;
    if (view->staminaRecoverCanvasGroup) view->staminaRecoverCanvasGroup->set_alpha(next);
    if (view->allStaminaRecoverCanvasGroup) view->allStaminaRecoverCanvasGroup->set_alpha(all);
}

// Covers the three buttons; the area that switches the recovery text is not among them and keeps
// working.
void OutGameUIHeaderPresenter::SetInteractiveHeader(bool isInteractable) {
    if (!headerView_) return;
    for (OutGameUICommonButton* b : {headerView_->PlayerInfoDetailButton(), headerView_->MenuButton(),
                                     headerView_->StaminaRecoveryButton()}) {
        if (b) b->SetInteractable(isInteractable);
    }
}

void OutGameUIHeaderPresenter::SetMenuButtonActive(bool isActive) {
    // Switches the whole scene object on or off, so the button disappears, whereas
    // SetInteractiveHeader leaves it in view.
    if (headerView_ && headerView_->MenuButton()) headerView_->MenuButton()->sceneObject()->SetActive(isActive);
}

void OutGameUIHeaderPresenter::SetProfileButtonActive(bool isActive) {
    if (headerView_ && headerView_->PlayerInfoDetailButton())
        headerView_->PlayerInfoDetailButton()->sceneObject()->SetActive(isActive);
}

Engine::Task<void> OutGameUIHeaderPresenter::OnClickHeaderProfile() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    // The sound has already played by now, so the tap is heard even when a change of day stops it
    // here.
    if (BarDayChanged()) co_return;
    if (lockFlag_ == OutGameUIHeaderFooterLockFlag::None) {
        Engine::Task<void> show = ShowProfile();
        co_await show;
        co_return;
    }
    // Reached with some lock set. If the room lock is not among the flags, the tap ends here with
    // no window.
    if (HasLock(lockFlag_, OutGameUIHeaderFooterLockFlag::MultiRoom)) {
        Engine::Task<void> ask = AskLeaveRoom([this] { return ShowProfile(); });
        co_await ask;
    }
}

Engine::Task<void> OutGameUIHeaderPresenter::OnClickMenu() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (lockFlag_ == OutGameUIHeaderFooterLockFlag::None) {
        // Kept as designed: the menu itself opens without a day check; its entries make it.
        Engine::Task<void> show = ShowMenu();
        co_await show;
        co_return;
    }
    if (HasLock(lockFlag_, OutGameUIHeaderFooterLockFlag::MultiRoom)) {
        // Made before the question, so the player is not asked to leave a room on a day that has
        // already ended.
        if (BarDayChanged()) co_return;
        Engine::Task<void> ask = AskLeaveRoom([this] { return ShowMenu(); });
        co_await ask;
    }
}

// The continuation is what the player wanted to open. It is copied into the OK handler, which may
// run long after the tap.
Engine::Task<void> OutGameUIHeaderPresenter::AskLeaveRoom(std::function<Engine::Task<void>()> continuation) {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<void> ask = roomLeave_.Ask([this, alive, continuation]() -> Engine::Task<void> {
        // The handler belongs to the question and can be called once the header is dead; the flag
        // is read through its own copy, so this is not touched first.
        if (!*alive) return Engine::CompletedTask();
        return OnRoomLeaveOk(continuation);
    });
    co_await ask;
}

// Runs in a fixed order: leave the room, go to Home, then open the window first asked for. The
// continuation is taken by value so that it lives in this coroutine through the awaits.
Engine::Task<void> OutGameUIHeaderPresenter::OnRoomLeaveOk(std::function<Engine::Task<void>()> continuation) {
    std::shared_ptr<bool> alive = alive_;
    // The lock is dropped through a callback handed to LeaveRoom, not after the await, so this
    // coroutine does not itself clear it when leaving fails.
    Engine::Task<bool> leave = roomLeave_.LeaveRoom([this] { RemoveLock(OutGameUIHeaderFooterLockFlag::MultiRoom); });
    const bool left = co_await leave;
    if (!left || !*alive) co_return;
    // Home first: the change closes every modal, the room lobby among them, which leaves the room.
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> change = manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None);
        co_await change;
    }
    // Tested again because the frame change is another await, and the continuation calls a method
    // of this header.
    if (!*alive) co_return;
    Engine::Task<void> next = continuation();
    co_await next;
}

Engine::Task<void> OutGameUIHeaderPresenter::ShowMenu() {
    std::shared_ptr<bool> alive = alive_;
    // Read before Get, which fills the slot; afterwards Peek could no longer tell a new menu from
    // a kept one.
    const bool first = menu_.Peek() == nullptr;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = menu_.Get(ScreenMaker(Screens::MenuDialog));
    std::shared_ptr<OutGameUIBaseWindowPresenter> menu = co_await get;
    if (!*alive || !menu) co_return;
    // The entry actions are set when the menu is made and stay with it, so later openings skip
    // this.
    if (first) {
        // A menu that lacks this interface still opens, just without its entry actions.
        if (auto* entries = dynamic_cast<IOutGameMenuDialog*>(menu.get())) {
            // Builds the action for one entry. The slot points at a member of this header and is
            // used by the action later, so the action must not run once the header is gone.
            auto entry = [this](Window* slot, const char* screen) {
                return [this, slot, screen] { OnClickMenuEntry(slot, screen).Forget("[Header] "); };
            };
            entries->SetFriendAction(entry(&friend_, Screens::Friend));
            entries->SetProfileAction([this] { OnClickMenuProfile().Forget("[Header] "); });
            entries->SetItemListAction(entry(&item_, Screens::ItemList));
            entries->SetMaterialItemListAction(entry(&material_, Screens::MaterialList));
            entries->SetOptionAction(entry(&option_, Screens::Option));
            entries->SetOtherMenuAction(entry(&otherMenu_, Screens::OtherMenu));
        }
    }
    Engine::Task<void> show = menu->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHeaderPresenter::ShowProfile() {
    std::shared_ptr<bool> alive = alive_;
    // Uses the same slot as the menu's profile entry, so both ways lead to one presenter.
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = profile_.Get(ScreenMaker(Screens::Profile));
    std::shared_ptr<OutGameUIBaseWindowPresenter> profile = co_await get;
    if (!*alive || !profile) co_return;
    Engine::Task<void> show = profile->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHeaderPresenter::OnClickMenuEntry(Window* slot, const char* screen) {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    // Peek, not Get: a menu that was never made should not be made just to be hidden. The cast
    // reaches the dialog presenter's Hide.
    if (auto* menu = dynamic_cast<OutGameUIDialogWindowPresenter*>(menu_.Peek())) {
        Engine::Task<void> hide = menu->Hide(false);
        co_await hide;
        // Needed before the next line, as slot points into the header and would dangle if the
        // header had been destroyed during the hide.
        if (!*alive) co_return;
    }
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = slot->Get(ScreenMaker(screen));
    std::shared_ptr<OutGameUIBaseWindowPresenter> window = co_await get;
    if (!*alive || !window) co_return;
    Engine::Task<void> show = window->Show(true);
    co_await show;
}

// The profile from the menu is the profile of the header's own button.
Engine::Task<void> OutGameUIHeaderPresenter::OnClickMenuProfile() { return OnClickMenuEntry(&profile_, Screens::Profile); }

// Does not look at lockFlag_, so stamina can be recovered while the room lock is held, without the
// question.
Engine::Task<void> OutGameUIHeaderPresenter::OnClickRecoveryStamina() {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get =
        staminaRecovery_.Get(ScreenMaker(Screens::RecoveryStamina));
    std::shared_ptr<OutGameUIBaseWindowPresenter> dialog = co_await get;
    if (!*alive || !dialog) co_return;
    // Called on every opening, before Show, because the dialog is kept and would otherwise come
    // back with what it held last time.
    if (auto* recovery = dynamic_cast<IOutGameStaminaRecoveryDialog*>(dialog.get())) recovery->Initialize();
    Engine::Task<void> show = dialog->Show(true);
    co_await show;
}

void OutGameUIHeaderPresenter::UnregisterCallbacks() {
    // Returns early for a header whose view never loaded and for a second Dispose.
    if (!callbacksRegistered_) return;
    callbacksRegistered_ = false;
    UserDataManager& user = User();
    // Each removal names the same object and method as its registration in LoadView, so a callback
    // added there needs its partner here. The account callback is listed although a header loaded
    // before sign-up did not add it.
    user.RemoveOnChangeUserAccountAction({this, &OutGameUIHeaderPresenter::OnChangeUserAccount});
    user.RemoveOnChangeUserItemAction({this, &OutGameUIHeaderPresenter::OnChangeUserItem});
    user.RemoveOnChangeCurrentStaminaAction({this, &OutGameUIHeaderPresenter::OnChangeCurrentStamina});
    user.RemoveOnChangeAllStaminaRecoverTimeSpanAction({this, &OutGameUIHeaderPresenter::OnChangeAllStaminaRecoverTimeSpan});
    user.RemoveOnChangeNextStaminaRecoverTimeSpanAction({this, &OutGameUIHeaderPresenter::OnChangeNextStaminaRecoverTimeSpan});
}

void OutGameUIHeaderPresenter::Dispose() {
    // Seven of the eight slots; the stamina recovery slot is disposed separately below. A new slot
    // has to be added to this list by hand.
    for (Window* w : {&menu_, &profile_, &item_, &material_, &friend_, &otherMenu_, &option_}) w->Dispose();
    roomLeave_.Dispose();
    for (auto& d : disposables_) {
        if (d) d->Dispose();
    }
    disposables_.clear();
    staminaRecovery_.Dispose();
    // Comes before the view is destroyed, so a change of user data can no longer reach this
    // header.
    UnregisterCallbacks();
    if (headerView_) Engine::Destroy(headerView_->sceneObject());
    headerView_ = {};
    *alive_ = false;
}

}  // namespace Ovani::OutGame
