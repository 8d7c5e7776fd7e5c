/*
 * Runs the home screen: it loads the view, opens a window for each button, keeps badges, bond
 * points and the special box button in step with the user data, and plays talk scenes on a tap.
 * LoadFrameView binds and subscribes, OnWillShowFrame fills the frame, and OnShowFrame or
 * ReloadFrame starts the chain that follows a battle or a sign-in. Windows are made on first use
 * and kept by name in windows_. Coroutines hold a share of alive_ and check it after waiting,
 * since Dispose and the destructor set it to false. Dispose undoes the subscriptions and callbacks
 * that LoadFrameView made.
 */
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/SystemTimeManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/WaitTimer.h"
#include "engine/math/Random.h"
#include "engine/ui/Reactive.h"
#include "kit/loaders/ScreenPictureLoader.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameUIBarSupport.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUISound.h"
#include "outgame/window/OutGameUtility.h"

namespace Ovani::OutGame {

using Utility::UserDataManager;

namespace {

UserDataManager& User() { return UserDataManager::Instance(); }
// May be null, so callers test the result before use.
OutGameUIManager* Manager() { return OutGameUIManager::Instance(); }

// The talk service is optional; without it the preload stops early and taps do nothing.
IOutGameHomeAdventure* Talk() { return Engine::World::Current().FindOptional<IOutGameHomeAdventure>(); }

}  // namespace

uint32_t OutGameUIHomeFrameWindowPresenter::Now() {
    // Whole seconds since 1970, narrowed to 32 bits. The quest schedule and the special box cool
    // time are asked with this unit.
    return static_cast<uint32_t>(SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds());
}

void OutGameUIHomeFrameWindowPresenter::ShowLoading() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->ShowLoading();
}

void OutGameUIHomeFrameWindowPresenter::HideLoading() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideLoading();
}

OutGameUIHomeFrameWindowPresenter::OutGameUIHomeFrameWindowPresenter() = default;

// Completes once the window starts to hide. It also ends when this presenter goes away, so a
// caller must check its own alive flag before going on.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowAndWaitWillHide(OutGameUIBaseWindowPresenter& window) {
    std::shared_ptr<bool> alive = alive_;
    auto closed = std::make_shared<bool>(false);
    // The lambda is built before AddActionWillHide returns the id, so it gets a shared cell that
    // is filled afterwards. A plain copy would still hold 0 when the window hides.
    auto id = std::make_shared<int>(0);
    OutGameUIBaseWindowPresenter* w = &window;
    *id = window.AddActionWillHide([closed, id, w](OutGameUIBaseWindowPresenter&) {
        *closed = true;
        // Makes the hook fire once. A kept window would otherwise collect one more hook each time
        // it is shown this way.
        w->RemoveActionWillHide(*id);
    });
    // The hook is already in place, so a hide that happens while Show is still running is not
    // missed.
    Engine::Task<void> show = window.Show(true);
    co_await show;
    while (!*closed && *alive) co_await Engine::NextFrame();
}
// The flag lives on in the coroutines and callbacks that share it, which is how they learn that
// this object is gone.
OutGameUIHomeFrameWindowPresenter::~OutGameUIHomeFrameWindowPresenter() { *alive_ = false; }

// ----- loading the view -----

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::LoadFrameView() {
    // Loading waits three times: for the view, the banner page and the talk scenes. Each wait is
    // followed by a check of this flag, and a load given up midway leaves the later steps undone.
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<OutGameUIHomeView*> load = LoadContent<OutGameUIHomeView>(OutGameResourceID::HomeFrame);
    OutGameUIHomeView* view = co_await load;
    if (!*alive) co_return;
    homeFrameView_ = Engine::Ref<OutGameUIHomeView>(view);

    // Takes a member function so that all buttons share one wiring. A button missing from the view
    // is skipped, and the handler's task runs detached.
    auto bind = [this](OutGameUICommonButton* button, Engine::Task<void> (OutGameUIHomeFrameWindowPresenter::*handler)()) {
        if (button) button->SetOnClickAction([this, handler] { (this->*handler)().Forget("[Home] "); });
    };
    bind(view->presentButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickPresentBox);
    bind(view->missionButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickMission);
    bind(view->kizunaButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickKizuna);
    // Both bond buttons lead to the same window, since SetKizunaInfo shows one or the other
    // depending on an uncollected reward.
    bind(view->getRewardKizunaButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickKizuna);
    bind(view->newsButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickNews);
    bind(view->stageButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickModeSelect);
    bind(view->multiPlayButton.get(), &OutGameUIHomeFrameWindowPresenter::OnClickMulti);

    Engine::Task<void> banners = LoadBannerPageOrigin();
    co_await banners;
    if (!*alive) co_return;

    // Badges. Nothing shows the news and room badges again.
    if (view->multiPlayBadgeView) view->multiPlayBadgeView->SetVisible(false);
    if (view->newsBadgeView) view->newsBadgeView->SetVisible(false);
    UserDataManager& user = User();
    // Before sign-up the badges start at 0 and the bond data is not asked for at all.
    const bool signedUp = user.IsSignupComplete();
    OnChangePresentCount(signedUp ? static_cast<int>(user.GetPresentBoxList().size()) : 0);
    OnChangeMissionCount(signedUp ? user.AchievedMissionCount() : 0);
    // Each object and method pair must be repeated exactly in Dispose, which removes the
    // subscriptions by the same pair.
    user.AddOnChangePresentBoxBatchAction({this, &OutGameUIHomeFrameWindowPresenter::OnChangePresentCount});
    user.AddOnChangeAchievedMissionCount({this, &OutGameUIHomeFrameWindowPresenter::OnChangeMissionCount});
    int points = 0, rental = 0;
    bool reward = false, complete = false;
    if (signedUp && user.TryGetKizunaInfo(user.KizunaSeasonId(), points, rental, reward, complete)) {
        SetKizunaInfo(points, rental, reward, complete);
    } else {
        SetKizunaInfo(0, 0, false, false);
    }
    user.AddOnChangeKizunaInfoAction({this, &OutGameUIHomeFrameWindowPresenter::SetKizunaInfo});
    // Set only after all three are added. Dispose reads it, so a load that ended earlier removes
    // nothing.
    subscribed_ = true;

    frameWindow()->SetWindowView(view);
    // The manager is shared and this lambda holds the presenter, so Dispose sets it back to null.
    if (auto* manager = Manager()) manager->ActionOnClickSpecialButton = [this] { OnClickSpecial().Forget("[Home] "); };

    Engine::Task<void> preload = PreloadAdventures();
    co_await preload;
    if (!*alive) co_return;

    // Subscribed after the preload, so a tap cannot ask for a scene whose resources are still
    // being loaded. The subscription is kept in disposables_ for Dispose to end.
    if (Engine::SceneObject* area = view->clickTrigger.get()) {
        disposables_.push_back(
            Engine::OnPointerClickAsObservable(area).Subscribe([this](const Engine::PointerEventData&) { PlayAdventure(); }));
    }
    loginBonusPresenters_.clear();
    ReadNotShowDateTimeStamp();
}

void OutGameUIHomeFrameWindowPresenter::ReadNotShowDateTimeStamp() {
    // The remaining-time labels treat this end time as "no deadline". A missing or bad constant
    // leaves the marker at 0 (every end time is then shown), logged once per load.
    const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
    // A missing master data manager takes the same path as a missing constant.
    auto constant = master ? master->GetCommonConstant("not_show_date_timestamp") : nullptr;
    if (!constant) {
        Engine::Debug::LogWarning("[Home] the common constant not_show_date_timestamp is missing; every end time is shown");
        OutGameUtility::SetNotShowDateTimeStamp(0);
        return;
    }
    // A value that is not an unsigned number has been logged by the read and gives 0.
    OutGameUtility::SetNotShowDateTimeStamp(constant->GetUnsingedInt());
}

// ----- talk scenes -----

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::PreloadAdventures() {
    // Builds the rows PlayAdventure may draw for each group and collects their scene ids for one
    // common load. Both containers start empty, so a repeated load does not mix in rows of an
    // earlier one.
    adventurePlayList_.clear();
    adventureGroups_.clear();
    std::vector<uint32_t> ids;
    Engine::Random& random = adventureRandom_;
    // A negative count in the view becomes 0, which leaves every group empty, so a tap then finds
    // nothing to play. Without a view the count is 5.
    const int loadCount = homeFrameView_ ? std::max(0, homeFrameView_->homeAdventureLoadCount) : 5;
    if (const auto* settings = User().GetHomeUISettings()) {
        for (const Master::HomeUiSetting& setting : *settings) {
            const uint32_t g = setting.HomeAdventureGroupId;
            // Several home settings can name the same group. It is drawn once, so they share the
            // same rows.
            if (adventureGroups_.count(g)) continue;
            std::vector<Master::HomeAdventureGroup> rows;
            User().GetHomeAdventureGroups(g, rows);
            std::vector<Master::HomeAdventureGroup> kept;
            // With a count of 5 and 8 rows, the loop draws from 8, 7, 6, 5 and then 4 rows, and
            // the 3 left over are not loaded. A group of 5 rows or fewer is kept whole, without a
            // draw.
            if (static_cast<int>(rows.size()) > loadCount) {
                // A fresh draw each out-game scene, without replacement.
                for (int i = 0; i < loadCount; ++i) {
                    const int at = random.Range(0, static_cast<int>(rows.size()));
                    kept.push_back(rows[static_cast<size_t>(at)]);
                    rows.erase(rows.begin() + at);
                }
            } else {
                kept = std::move(rows);
            }
            for (const auto& row : kept) {
                // A scene used by two groups is loaded once, in the place where it was first met.
                if (std::find(ids.begin(), ids.end(), row.AdventureId) == ids.end()) ids.push_back(row.AdventureId);
            }
            adventureGroups_[g] = std::move(kept);
        }
    }
    IOutGameHomeAdventure* talk = Talk();
    // The groups are already filled at this point; only the loading of the scenes is left out.
    if (!talk) co_return;
    OutGameUIManager* manager = Manager();
    // The service receives its view root and 3D locator before it is told to load. Either may be
    // null when the view or the manager is missing.
    talk->Init(homeFrameView_ ? homeFrameView_->adventureRoot.get() : nullptr, manager ? manager->HomeAdv3dLocator() : nullptr);
    Engine::Task<void> load = talk->LoadResource(std::move(ids));
    co_await load;
}

// Plays one random scene of the current group without repeats until all have been played. With
// rows A, B and C, three taps play each once. The fourth tap refills the list and may draw the
// last one again.
void OutGameUIHomeFrameWindowPresenter::PlayAdventure() {
    IOutGameHomeAdventure* talk = Talk();
    // A tap during a running scene is ignored before the sound, so it stays silent.
    if (!talk || talk->IsPlay()) return;
    PlayOutGameSE(SoundID::se_sys_tap01);
    OutGameUIManager* manager = Manager();
    const Master::HomeUiSetting* setting = manager ? manager->CurrentHomeUiSetting : nullptr;
    if (!setting) return;
    const uint32_t g = setting->HomeAdventureGroupId;
    auto group = adventureGroups_.find(g);
    // A group with no rows, or one the preload never saw, has nothing to play.
    if (group == adventureGroups_.end() || group->second.empty()) {
        Engine::Debug::LogWarning("[Home] adventure group " + std::to_string(g) + " has no talk scene to play");
        return;
    }
    // A change of group starts with its full list, and what was left of the previous group is
    // dropped. Returning to that group later starts a new round.
    if (g != currentAdventureGroupId_) {
        currentAdventureGroupId_ = g;
        adventurePlayList_ = group->second;
    }
    // The group was found not to be empty above, so after this line the draw has at least one row.
    if (adventurePlayList_.empty()) adventurePlayList_ = group->second;
    Engine::Random& random = adventureRandom_;
    const int at = random.Range(0, static_cast<int>(adventurePlayList_.size()));
    // Copied, because the erase below would leave a reference pointing at another row or past the
    // end.
    const Master::HomeAdventureGroup row = adventurePlayList_[static_cast<size_t>(at)];
    adventurePlayList_.erase(adventurePlayList_.begin() + at);
    // The manager cannot be null here: the setting came from it, and a null setting has already
    // returned.
    talk->Play(row.AdventureId, manager->IsNight);
}

// ----- the frame hooks -----

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnWillShowFrame() {
    // Prepares the frame before it is seen: banners, the special box button, then either the
    // battle result or the sign-in bonuses. These run one after another, each finished before the
    // next starts.
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = User();
    if (!user.IsSignupComplete()) {
        // The out-game tutorial runs before sign-up: no banners, nothing refreshed.
        if (homeFrameView_ && homeFrameView_->bannerContentRoot) homeFrameView_->bannerContentRoot->set_alpha(0.0f);
        co_return;
    }
    Engine::Task<void> banners = InitializeHomeBanner();
    co_await banners;
    if (!*alive) co_return;
    Engine::Task<void> special = CheckAndUpdateSpecialBoxButton();
    co_await special;
    if (!*alive) co_return;
    if (auto* manager = Manager()) {
        // The manager may call this long after the frame was prepared, so the lambda carries the
        // flag and checks it before touching the presenter.
        manager->ActionOnEnableSpecialButton = [this, alive] {
            if (*alive) CheckAndUpdateSpecialBoxButton().Forget("[Home] ");
        };
    }
    // The battle result goes first, and the first-visit flag is left set. ReloadFrame later finds
    // it and loads the bonuses that were passed over here.
    if (user.outGameTransitionID == Utility::OutGameTransitionID::HomeResult) {
        Engine::Task<void> result = CheckAndLoadIngameResult();
        co_await result;
    } else if (user.IsFirstVisitHomeAfterSignIn) {
        Engine::Task<void> bonuses = CheckAndLoadLoginBonus();
        co_await bonuses;
    }
}

// Starts at most one chain. A loaded battle result takes the turn and leaves the first-visit flag
// untouched.
void OutGameUIHomeFrameWindowPresenter::OnShowFrame() {
    if (ingameResult_) {
        ShowInGameResult().Forget("[Home] ");
        return;
    }
    UserDataManager& user = User();
    if (!user.IsSignupComplete() || !user.IsFirstVisitHomeAfterSignIn) return;
    // After a battle the result chain comes first; the arrival chain waits for the reload.
    if (user.outGameTransitionID == Utility::OutGameTransitionID::HomeResult) return;
    // Cleared before the chain starts, so showing the frame again while it runs cannot start a
    // second one.
    user.IsFirstVisitHomeAfterSignIn = false;
    OnAfterSignIn().Forget("[Home] ");
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnWillHideFrame() {
    // The work is immediate, so a finished task is returned instead of making this a coroutine.
    ParkBannerPages();
    return Engine::CompletedTask();
}

// Takes up the arrival chain that OnShowFrame held back after a battle. When the first-visit flag
// is already cleared, a reload does nothing.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ReloadFrame() {
    std::shared_ptr<bool> alive = alive_;
    UserDataManager& user = User();
    if (!user.IsSignupComplete() || !user.IsFirstVisitHomeAfterSignIn) co_return;
    Engine::Task<void> bonuses = CheckAndLoadLoginBonus();
    co_await bonuses;
    if (!*alive) co_return;
    // Cleared only after the bonuses are loaded: if the presenter goes away during that wait, the
    // next home frame still sees a first visit.
    user.IsFirstVisitHomeAfterSignIn = false;
    OnAfterSignIn().Forget("[Home] ");
}

// ----- windows -----

OutGameUIBaseWindowPresenter* OutGameUIHomeFrameWindowPresenter::OpenedWindow(const std::string& name) const {
    // Only looks. Using find keeps a question about an unopened window from adding an entry for
    // it.
    auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.Peek();
}

// Gives the window kept under this name, with the factory as the way to make it when the slot
// needs one. The result is null when there is no factory or it does not know the name, so callers
// have to test it.
Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> OutGameUIHomeFrameWindowPresenter::Lazily(std::string name) {
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get =
        Slot(name).Get([name]() -> std::shared_ptr<OutGameUIBaseWindowPresenter> {
            auto* factory = Engine::World::Current().FindOptional<IOutGameScreenFactory>();
            auto screen = factory ? factory->CreateScreen(name) : nullptr;
            if (!screen) Engine::Debug::LogError("[Home] no screen " + name);
            return screen;
        });
    std::shared_ptr<OutGameUIBaseWindowPresenter> window = co_await get;
    co_return window;
}

Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> OutGameUIHomeFrameWindowPresenter::Prepare(
    std::string name, std::vector<std::string> args, std::function<void(OutGameUIBaseWindowPresenter&)> onMade) {
    std::shared_ptr<bool> alive = alive_;
    // Must be read before Lazily, which makes the window and would turn the answer into false.
    const bool first = OpenedWindow(name) == nullptr;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(name);
    std::shared_ptr<OutGameUIBaseWindowPresenter> window = co_await get;
    // A presenter that has gone away gives null, the same as a screen that could not be made.
    if (!*alive || !window) co_return nullptr;
    // Runs for a newly made window only, and before its Initialize. Hooks added here are therefore
    // not added again on each later opening.
    if (first && onMade) onMade(*window);
    Engine::Task<void> init = InitializeWindow(window.get(), std::move(args));
    co_await init;
    if (!*alive) co_return nullptr;
    co_return window;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::InitializeWindow(OutGameUIBaseWindowPresenter* window,
                                                                      std::vector<std::string> args) {
    // A window without this interface has nothing to initialise and is skipped. A null window is
    // skipped too, as the cast of null gives null.
    if (auto* init = dynamic_cast<IOutGameScreenInitialize*>(window)) {
        Engine::Task<void> run = init->Initialize(std::move(args));
        co_await run;
    }
}

// ----- buttons -----

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickNews() {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    // Window arguments travel as strings, so the enum value is sent as its decimal number.
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get =
        Prepare(HomeScreenNames::News, {std::to_string(static_cast<int>(WebViewType::News))});
    auto news = co_await get;
    if (!*alive || !news) co_return;
    Engine::Task<void> show = news->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickMission() {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    // A true answer ends the tap here, after the sound but before a window is made. The other
    // handlers that ask this stop at the same point, before the loading window goes up.
    if (BarDayChanged()) co_return;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::Mission);
    auto mission = co_await get;
    if (!*alive || !mission) co_return;
    Engine::Task<void> show = mission->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickPresentBox() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    ShowLoading();
    Engine::Task<void> open = OpenWithLoading(HomeScreenNames::PresentBox, {}, [this](OutGameUIBaseWindowPresenter& box) {
        // The id is kept so that Dispose can take this hook off again; the lambda holds the
        // presenter.
        presentWillHideId_ = box.AddActionWillHide([this](OutGameUIBaseWindowPresenter& p) { OnClosePresentBox(p); });
    });
    co_await open;
}

void OutGameUIHomeFrameWindowPresenter::OnClosePresentBox(OutGameUIBaseWindowPresenter&) {
    // Counts the list afresh when the box closes, so the badge shows what is left after presents
    // were taken.
    OnChangePresentCount(static_cast<int>(User().GetPresentBoxList().size()));
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickModeSelect() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    ShowLoading();
    Engine::Task<void> open = OpenWithLoading(HomeScreenNames::ModeSelect, {});
    co_await open;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickMulti() {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    UserDataManager& user = User();
    const bool cardOver = user.IsCardBoxOver();
    const bool charmOver = user.IsCharmBoxOver();
    // A full card or charm box keeps the player from the room list and opens the expansion dialog
    // instead. Both full gives All, and one alone gives its own type.
    if (cardOver || charmOver) {
        const OverBoxExpandType type = cardOver && charmOver ? OverBoxExpandType::All
                                       : cardOver            ? OverBoxExpandType::Card
                                                             : OverBoxExpandType::Charm;
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get =
            Prepare(HomeScreenNames::BoxOver, {std::to_string(static_cast<int>(type))});
        auto dialog = co_await get;
        if (!*alive || !dialog) co_return;
        Engine::Task<void> show = dialog->Show(true);
        co_await show;
        co_return;
    }
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::MultiRoom);
    auto rooms = co_await get;
    if (!*alive || !rooms) co_return;
    Engine::Task<void> show = rooms->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickKizuna() {
    std::shared_ptr<bool> alive = alive_;
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    ShowLoading();
    // The loading window covers both the making and the showing of the bond window. It must come
    // down on every way out, including an exception and a presenter that has gone away.
    try {
        Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::Kizuna);
        auto bonds = co_await get;
        if (*alive && bonds) {
            Engine::Task<void> show = bonds->Show(true);
            co_await show;
        }
    } catch (...) {
        HideLoading();
        throw;
    }
    HideLoading();
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickSpecial() {
    std::shared_ptr<bool> alive = alive_;
    // The footer has played its own sound.
    if (BarDayChanged()) co_return;
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> get = Lazily(HomeScreenNames::SpecialBox);
    auto box = co_await get;
    if (!*alive || !box) co_return;
    // Touches on the footer are blocked only once a box window exists, so the early returns above
    // have nothing to restore.
    if (auto* manager = Manager()) manager->SetBlocksRaycastsFooter(false);
    try {
        Engine::Task<void> init = InitializeWindow(box.get(), {});
        co_await init;
        // Skips the showing but does not return, so the footer is still unblocked below.
        if (*alive) {
            Engine::Task<void> show = box->Show(true);
            co_await show;
        }
    } catch (...) {
        if (auto* manager = Manager()) manager->SetBlocksRaycastsFooter(true);
        throw;
    }
    // The footer belongs to the manager and outlives this frame. It is unblocked even when the
    // presenter is gone, or the player could no longer use it.
    if (auto* manager = Manager()) manager->SetBlocksRaycastsFooter(true);
}

// ----- badges and bonds -----

void OutGameUIHomeFrameWindowPresenter::OnChangePresentCount(int count) {
    if (homeFrameView_ && homeFrameView_->presentBadgeView) homeFrameView_->presentBadgeView->Initialize(count);
}

void OutGameUIHomeFrameWindowPresenter::OnChangeMissionCount(int count) {
    if (homeFrameView_ && homeFrameView_->missionBadgeView) homeFrameView_->missionBadgeView->Initialize(count);
}

// Called with the first values by LoadFrameView and then on each change. The two bond buttons are
// swapped by the uncollected reward, so one is visible at a time, while the badge depends only on
// the rental rewards.
void OutGameUIHomeFrameWindowPresenter::SetKizunaInfo(int currentKizuna, int unReceivedRentalRewardCount, bool unReceivedReward,
                                                      bool isKizunaComplete) {
    OutGameUIHomeView* view = homeFrameView_.get();
    if (!view) return;
    if (view->kizunaButton) view->kizunaButton->SetVisible(!unReceivedReward);
    if (view->getRewardKizunaButton) view->getRewardKizunaButton->SetVisible(unReceivedReward);
    if (view->completeKizunaRoot) view->completeKizunaRoot->set_alpha(isKizunaComplete ? 1.0f : 0.0f);
    if (view->currentKizunaCountText) view->currentKizunaCountText->set_text(std::to_string(currentKizuna));
    if (view->kizunaBadgeView) view->kizunaBadgeView->SetVisible(unReceivedRentalRewardCount > 0);
}

// ----- the special box button -----

std::string OutGameUIHomeFrameWindowPresenter::SpecialBoxPictureAddress(uint32_t specialBoxId) {
    return "UI/OutGame/Parts/Footer/Texture/ButtonBack_Special_Lop_Spb" + Padded(specialBoxId, 5) + ".png";
}

// Cool time is tested first, so a completed box that is still cooling down shows CoolTime.
// Complete appears only after that has passed.
SpecialBoxState OutGameUIHomeFrameWindowPresenter::SpecialBoxStateAt(const Utility::ClientUserSpecialBox& box, uint32_t now) {
    if (box.IsCoolTime(now)) return SpecialBoxState::CoolTime;
    if (box.IsCompleted()) return SpecialBoxState::Complete;
    return SpecialBoxState::Normal;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckAndUpdateSpecialBoxButton() {
    std::shared_ptr<bool> alive = alive_;
    std::optional<uint32_t> before;
    // The old id is saved before the box is replaced. From box 3 to box 3 only the state is
    // refreshed; from no box to 3, or from 3 to 4, the picture is loaded as well.
    if (clientUserSpecialBox_) before = clientUserSpecialBox_->SpecialBoxId;
    clientUserSpecialBox_ = User().GetClientUserSpecialBox();
    if (!clientUserSpecialBox_) co_return;  // no box yet: the button stays as it is
    UpdateSpecialBoxButtonState();
    if (before && *before == clientUserSpecialBox_->SpecialBoxId) co_return;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    std::string address = SpecialBoxPictureAddress(clientUserSpecialBox_->SpecialBoxId);
    // A box without a picture of its own uses the one filed under id 0.
    if (!assets->IsExist(address)) address = SpecialBoxPictureAddress(0);
    AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(address);
    // Kept until Dispose, which releases the handles together, so a picture shown in the footer
    // stays loaded as long as the frame does.
    pictureHandles_.push_back(handle);
    ++specialBoxPictureLoads_;
    co_await handle;
    if (!*alive) co_return;
    auto sprite = handle->GetResult<std::shared_ptr<Engine::Sprite>>();
    if (auto* manager = Manager()) manager->SetFooterSpecialBoxButtonSprite(sprite);
}

void OutGameUIHomeFrameWindowPresenter::UpdateSpecialBoxButtonState() {
    if (!clientUserSpecialBox_) return;
    if (auto* manager = Manager()) {
        // The state is worked out for this moment and does not change by itself when a cool time
        // ends; the method has to be called again.
        manager->SetFooterSpecialBoxButtonState(SpecialBoxStateAt(*clientUserSpecialBox_, Now()),
                                                clientUserSpecialBox_->SpecialPointRatio());
    }
}

// ----- teardown -----

void OutGameUIHomeFrameWindowPresenter::Dispose() {
    *alive_ = false;
    // The flag is already false here, so a coroutine that resumes during the teardown stops at its
    // next check.
    for (auto& d : disposables_) {
        if (d) d->Dispose();
    }
    disposables_.clear();
    for (auto& handle : pictureHandles_) {
        if (handle) handle->Dispose();
    }
    pictureHandles_.clear();
    DisposeBanners();
    // The box is found through windows_, so its hook has to come off before that map is cleared
    // below.
    if (auto* box = OpenedWindow(HomeScreenNames::PresentBox); box && presentWillHideId_) box->RemoveActionWillHide(presentWillHideId_);
    for (auto& [name, window] : windows_) window.Dispose();
    windows_.clear();
    ingameResult_.reset();
    kizunaResult_.reset();
    stageClearProduction_.reset();
    extraStageProduction_.reset();
    // The loop goes over the addresses of the members, so reset empties the members themselves and
    // not copies.
    for (auto* dialog : {&errorDialog_, &searchErrorDialog_, &stageClosedDialog_, &reloadLoginBonusDialog_}) {
        if (*dialog) (*dialog)->Dispose();
        dialog->reset();
    }
    // Ends a room join still waiting for its answer. The network manager keeps the handlers, but
    // they return at once from now on.
    if (auto pending = roomWait_.lock()) *pending = false;
    if (joinTimer_) joinTimer_->Dispose();
    joinTimer_.reset();
    for (auto& bonus : loginBonusPresenters_) {
        if (bonus) bonus->Dispose();
    }
    loginBonusPresenters_.clear();
    // These callbacks point at this object. Left in the user data singleton, they would be called
    // on a presenter that no longer exists.
    if (subscribed_) {
        UserDataManager& user = User();
        user.RemoveOnChangePresentBoxBatchAction({this, &OutGameUIHomeFrameWindowPresenter::OnChangePresentCount});
        user.RemoveOnChangeAchievedMissionCount({this, &OutGameUIHomeFrameWindowPresenter::OnChangeMissionCount});
        user.RemoveOnChangeKizunaInfoAction({this, &OutGameUIHomeFrameWindowPresenter::SetKizunaInfo});
        subscribed_ = false;
    }
    if (auto* manager = Manager()) {
        // Both lambdas hold this presenter, and the manager lives on after it.
        manager->ActionOnClickSpecialButton = nullptr;
        manager->ActionOnEnableSpecialButton = nullptr;
    }
    if (auto* talk = Talk()) talk->Destory();
    // The base class goes last, after everything that belongs to this frame has been released.
    OutGameUIFrameWindowPresenter::Dispose();
}

}  // namespace Ovani::OutGame
