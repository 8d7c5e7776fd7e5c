// The home frame's banner carousel: the running banners of the day's schedule as pages (one in a
// fixed frame when exactly one runs), their pictures cached per banner id for the out-game scene,
// and a tap that follows the banner's kind.
#include <charconv>
#include <string>
#include <utility>

#include "app/links/WebUrl.h"
#include "app/ui/UiKit.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "kit/loaders/ScreenPictureLoader.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/window/OutGameUIBarSupport.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

using Utility::UserDataManager;

namespace {

// Moves a page out of the visible layout without destroying it. A null page or target leaves
// everything as it is.
void Park(OutGameUIHomeViewBannerPartsView* page, Engine::SceneObject* under) {
    if (page && under) page->sceneObject()->SetParent(under, false);
}

}  // namespace

bool OutGameUIHomeFrameWindowPresenter::IsInPeriod(const Master::HomeBanner& banner, uint32_t t) {
    // Both ends count: with StartAt 100 and EndAt 200, the times 100 and 200 are inside and 201 is
    // outside.
    return banner.StartAt <= t && t <= banner.EndAt;
}

std::optional<uint32_t> OutGameUIHomeFrameWindowPresenter::ParseId(const std::string& text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be one decimal number that fits 32 bits: "12" gives 12, while "",
    // "+5", " 12", "12a" and "4294967296" give nothing.
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so comparing with the end is
    // what rejects "12a".
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string OutGameUIHomeFrameWindowPresenter::HomeBannerPictureAddress(uint32_t bannerId) {
    // The id appears in both the folder and the file name. Id 0 names the stand-by picture that
    // GetHomeBannerSprite turns to when a banner has none of its own.
    const std::string id = Padded(bannerId, 5);
    return "HomeBanners/homeb" + id + "/banner_home_set" + id + ".png";
}

// Loads the one page that TakeBannerPage copies, and connects the carousel's page changes to the
// description text. It has to finish before a banner build, since without the origin no page can
// be made.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::LoadBannerPageOrigin() {
    std::shared_ptr<bool> alive = alive_;
    OutGameUIHomeView* view = homeFrameView_.get();
    Engine::Task<OutGameUIHomeViewBannerPartsView*> load =
        LoadContent<OutGameUIHomeViewBannerPartsView>(OutGameResourceID::OutGameUIHomeBannerPartsItem);
    OutGameUIHomeViewBannerPartsView* origin = co_await load;
    if (!*alive) co_return;
    bannerPageOrigin_ = Engine::Ref<OutGameUIHomeViewBannerPartsView>(origin);
    // The origin itself is never shown; it stays in the stash as the source of the copies.
    Park(origin, view ? view->stashNodeContent.get() : nullptr);
    if (OutGameUIPageScrollRect* scroll = view ? view->ScrollRect() : nullptr) {
        scroll->SetPageInfoItemViews(view->pageInfoItems);
        scroll->ActionIsPageChange = [this](int page) { ActionIsPageChange(page); };
    }
}

OutGameUIHomeViewBannerPartsView* OutGameUIHomeFrameWindowPresenter::TakeBannerPage() {
    // Pooled pages are reused from the front before a new copy is made. A taken page leaves the
    // queue, so the caller has to put it back; InitializeHomeBanner does so at the end of its
    // build. Null means there is no origin yet or the copy failed.
    if (!bannerPageQueueList_.empty()) {
        Engine::Ref<OutGameUIHomeViewBannerPartsView> page = bannerPageQueueList_.front();
        bannerPageQueueList_.pop_front();
        return page.get();
    }
    if (!bannerPageOrigin_) return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(bannerPageOrigin_->sceneObject());
    if (copy && homeFrameView_) copy->SetParent(homeFrameView_->stashNodeContent.get(), false);
    ++bannerPagesMade_;
    return copy ? copy->GetComponent<OutGameUIHomeViewBannerPartsView>() : nullptr;
}

void OutGameUIHomeFrameWindowPresenter::ParkBannerPages() {
    OutGameUIHomeView* view = homeFrameView_.get();
    if (!view) return;
    // Pages move to the stash first, so the pooled ones are no longer under the carousel when
    // RemoveAll empties it. The queue itself keeps its entries.
    for (auto& page : bannerPageQueueList_) Park(page.get(), view->stashNodeContent.get());
    if (OutGameUIPageScrollRect* scroll = view->ScrollRect()) scroll->RemoveAll();
}

Engine::Task<std::shared_ptr<Engine::Sprite>> OutGameUIHomeFrameWindowPresenter::GetHomeBannerSprite(
    uint32_t bannerId, Engine::CancellationToken token) {
    // A held entry answers without a load, even when its handle is null.
    if (auto held = getBannerSpriteHandleList_.find(bannerId); held != getBannerSpriteHandleList_.end()) {
        co_return held->second ? held->second->GetResult<std::shared_ptr<Engine::Sprite>>() : nullptr;
    }
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return nullptr;
    std::string address = HomeBannerPictureAddress(bannerId);
    // The fallback picture is still stored under the banner's own id below, so later calls for
    // that id neither look for the file nor load again.
    if (!assets->IsExist(address)) address = HomeBannerPictureAddress(0);
    AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(address);
    ++bannerPictureLoads_;
    co_await handle;
    // Tested before the member map is touched. A cancelled load disposes of its own handle here,
    // because it never enters the map that DisposeBanners clears.
    if (token.IsCancellationRequested()) {
        handle->Dispose();
        co_return nullptr;
    }
    getBannerSpriteHandleList_[bannerId] = handle;
    co_return handle->GetResult<std::shared_ptr<Engine::Sprite>>();
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::InitializeHomeBanner() {
    std::shared_ptr<bool> alive = alive_;
    OutGameUIHomeView* view = homeFrameView_.get();
    if (!view) co_return;
    // Only the newest build may fill the layout. An older one still waiting for a picture sees its
    // token cancelled when it resumes and stops before it places the page.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_ = std::make_shared<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = cancellationTokenSource_->Token();
    ParkBannerPages();

    std::vector<Engine::Ref<OutGameUIHomeViewBannerPartsView>> built;
    viewHomeBannerList_.clear();
    // One time serves the whole build, so the count and the placing loop below agree on which
    // banners run even if one ends during a picture load.
    const uint32_t t = Now();
    const std::vector<Master::HomeBanner> banners = UserDataManager::Instance().GetHomeBannes();
    int n = 0;
    for (const auto& banner : banners) {
        if (!IsInPeriod(banner, t)) continue;
        ++n;
        // A notice's page address came with the banner schedule's reply.
        if (banner.InfoType == Master::InfoType::Notice && WebUrl::IsHttpAddress(banner.Param1)) {
            WebUrl::RegisterServerAddress(banner.Param1);
        }
    }
    // With no running banner the whole area turns transparent, and the single and carousel
    // layouts, both switched off next, stay off.
    if (view->bannerContentRoot) view->bannerContentRoot->set_alpha(n < 1 ? 0.0f : 1.0f);
    Ui::SetLayer(view->bannerSingleRoot.get(), 0.0f, false);
    Ui::SetLayer(view->bannerMultiRoot.get(), 0.0f, false);

    pageBanners_.clear();
    // A page's button taps the banner its place in this build shows; a page keeps its action
    // from one build to the next.
    auto place = [this](OutGameUIHomeViewBannerPartsView* page, const std::shared_ptr<Engine::Sprite>& sprite,
                        const Master::HomeBanner& banner) {
        page->Initailize(sprite);
        const size_t at = pageBanners_.size();
        pageBanners_.push_back(banner);
        if (OutGameUICommonButton* button = page->BannerButton()) {
            // The button keeps an index, not a banner. After a build of three pages and then one
            // of a single page, an old button with index 2 finds only one entry and does nothing.
            button->SetOnClickAction([this, at] {
                if (at < pageBanners_.size()) OnClickHomeBanner(pageBanners_[at]).Forget("[Home] ");
            });
        }
    };
    // A picture already loaded is taken at once; only a new one waits for its load.
    auto cached = [this](uint32_t bannerId, std::shared_ptr<Engine::Sprite>& sprite) {
        // True means the id was already looked up, not that there is a picture: `sprite` may be
        // null, and the page is then placed without one.
        auto held = getBannerSpriteHandleList_.find(bannerId);
        if (held == getBannerSpriteHandleList_.end()) return false;
        sprite = held->second ? held->second->GetResult<std::shared_ptr<Engine::Sprite>>() : nullptr;
        return true;
    };

    if (n >= 1) {
        const bool single = n == 1;
        Ui::SetLayer(single ? view->bannerSingleRoot.get() : view->bannerMultiRoot.get(), 1.0f, true);
        OutGameUIPageScrollRect* scroll = view->ScrollRect();
        // The single layout shows the first running banner; the carousel one page per dot.
        const size_t pages = single ? 1 : view->pageInfoItems.size();
        // Places are given in schedule order: with seven running banners and five dots, the first
        // five are shown and the other two left out.
        for (const auto& banner : banners) {
            if (built.size() >= pages) break;
            if (!IsInPeriod(banner, t)) continue;
            OutGameUIHomeViewBannerPartsView* page = TakeBannerPage();
            if (!page) break;
            built.emplace_back(page);
            std::shared_ptr<Engine::Sprite> sprite;
            if (!cached(banner.Id, sprite)) {
                Engine::Task<std::shared_ptr<Engine::Sprite>> get = GetHomeBannerSprite(banner.Id, token);
                sprite = co_await get;
                // During the wait the presenter may have gone or a newer build may have started;
                // either way the layout is no longer this build's to change.
                if (!*alive || token.IsCancellationRequested()) co_return;
            }
            place(page, sprite, banner);
            if (single) {
                page->sceneObject()->SetParent(view->bannerSingleContent.get(), false);
                // The single layout sets its text directly. viewHomeBannerList_ stays empty here,
                // so a page change from the carousel cannot overwrite it.
                if (view->bannerDescriptionText) view->bannerDescriptionText->set_text(banner.Description);
            } else {
                if (scroll) scroll->SetItem(page->sceneObject());
                // Pushed in step with SetItem, so the carousel's page number is also the index
                // into this list, which ActionIsPageChange relies on.
                viewHomeBannerList_.push_back(banner);
            }
        }
        if (!single) {
            for (size_t i = 0; i < view->pageInfoItems.size(); ++i) {
                // Three running banners with five dots leave dots 0 to 2 on and switch 3 and 4
                // off; with seven banners all five stay on.
                if (auto& dot = view->pageInfoItems[i]) dot->sceneObject()->SetActive(static_cast<int>(i) < n);
            }
            if (scroll && !viewHomeBannerList_.empty()) scroll->InitPage(0);
        }
    }
    // Pages this build did not take stay in the pool behind those it did, so the pool never
    // grows past the most pages one build has needed.
    for (auto& spare : bannerPageQueueList_) built.push_back(spare);
    // Pages in use go first: a pool of A, B, C with one banner takes A and ends as A, B, C again,
    // so the next build reuses the same page.
    bannerPageQueueList_.assign(built.begin(), built.end());
}

void OutGameUIHomeFrameWindowPresenter::ActionIsPageChange(int changePage) {
    // Covers an empty list too: with no carousel banners, every page number is out of range and
    // the text stays.
    if (changePage < 0 || static_cast<size_t>(changePage) >= viewHomeBannerList_.size()) return;
    if (homeFrameView_ && homeFrameView_->bannerDescriptionText) {
        homeFrameView_->bannerDescriptionText->set_text(viewHomeBannerList_[static_cast<size_t>(changePage)].Description);
    }
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowBannerTermOver(bool loadingShown) {
    std::shared_ptr<bool> alive = alive_;
    // `loadingShown` tells whether the caller has already put the loading cover up. Either way
    // this method takes it down, so a caller passing true must not hide it again.
    if (!loadingShown) ShowLoading();
    try {
        // The dialog is loaded at the first need and then kept for later taps until
        // DisposeBanners.
        if (!termOverDialog_) {
            termOverDialog_ = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
            Engine::Task<void> load = termOverDialog_->LoadWindow();
            co_await load;
            if (!*alive) co_return HideLoading();
        }
        termOverDialog_->SetTitle("エラー");
        termOverDialog_->SetBodyText("期間が終了しています");
        // The rebuild comes before the dialog opens, so the ended banner is already gone from the
        // layout behind it.
        Engine::Task<void> rebuild = InitializeHomeBanner();
        co_await rebuild;
    } catch (...) {
        HideLoading();
        throw;
    }
    HideLoading();
    if (!*alive) co_return;
    Engine::Task<void> show = termOverDialog_->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OpenWithLoading(
    const char* name, std::vector<std::string> args, std::function<void(OutGameUIBaseWindowPresenter&)> onMade) {
    // The caller has to call ShowLoading first; ShowOnceMade takes the cover down again whether
    // the window is made, missing or fails.
    Engine::Task<void> open = ShowOnceMade(Prepare(name, std::move(args), onMade));
    co_await open;
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::ShowOnceMade(Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> made) {
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<OutGameUIBaseWindowPresenter> window;
    try {
        window = co_await made;
    } catch (...) {
        HideLoading();
        throw;
    }
    // Comes before the null test, so the cover goes away even when no window was made, and before
    // Show, so it does not hide the opening.
    HideLoading();
    if (!*alive || !window) co_return;
    Engine::Task<void> show = window->Show(true);
    co_await show;
}

// The banner is taken by value because a rebuild during one of the waits clears pageBanners_, and
// a reference into that list would dangle.
Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickHomeBanner(Master::HomeBanner banner) {
    PlayOutGameSE(SoundID::se_sys_tap01);
    if (BarDayChanged()) co_return;
    const uint32_t t = Now();
    // The period is checked again at the tap, since a banner that ran when the carousel was built
    // may have ended while it stayed on screen.
    if (!IsInPeriod(banner, t)) {
        Engine::Task<void> over = ShowBannerTermOver(false);
        co_await over;
        co_return;
    }
    OutGameUIManager* manager = OutGameUIManager::Instance();
    switch (banner.InfoType) {
        case Master::InfoType::Notice: {
            ShowLoading();
            // Only a page the server named, over http or https, goes to the web view; anything
            // else opens the standard news page.
            std::vector<std::string> args;
            if (WebUrl::IsAllowedForWebView(banner.Param1)) {
                args = {banner.Param1, "お知らせ"};
            } else {
                args = {std::to_string(static_cast<int>(WebViewType::News))};
            }
            Engine::Task<void> open = OpenWithLoading(HomeScreenNames::News, std::move(args));
            co_await open;
            break;
        }
        case Master::InfoType::Gacha:
        case Master::InfoType::Shop:
        case Master::InfoType::Story: {
            // Without a manager there is no frame to change, so the tap ends after its sound.
            if (!manager) break;
            const OutGameUIFrameType frame = banner.InfoType == Master::InfoType::Gacha  ? OutGameUIFrameType::Gacha
                                             : banner.InfoType == Master::InfoType::Shop ? OutGameUIFrameType::Shop
                                                                                         : OutGameUIFrameType::Story;
            Engine::Task<void> change = manager->ChangeFrame(frame, false, LoadType::None);
            co_await change;
            break;
        }
        case Master::InfoType::Event: {
            ShowLoading();
            const std::optional<uint32_t> e = ParseId(banner.Param1);
            // An unreadable id and a closed event end in the same dialog, but only the unreadable
            // id is logged. True is passed below because the cover is already up.
            if (!e || !UserDataManager::Instance().IsOpenRegularEvent(*e)) {
                if (!e) Engine::Debug::LogWarning("[Home] an event banner names no event id");
                Engine::Task<void> over = ShowBannerTermOver(true);
                co_await over;
                break;
            }
            Engine::Task<void> open = OpenWithLoading(HomeScreenNames::EventStageTop, {std::to_string(*e)});
            co_await open;
            break;
        }
        case Master::InfoType::Url:
            // The system browser takes only http and https: any other scheme is unusable.
            if (WebUrl::IsHttpAddress(banner.Param1)) Engine::Application::OpenURL(banner.Param1);
            break;
        case Master::InfoType::Stage: {
            // Hands on the tap's time, so the quest group's schedule is judged at the same moment
            // as the banner's period.
            Engine::Task<void> stage = OnClickStageBanner(banner, t);
            co_await stage;
            break;
        }
        default: break;
    }
}

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::OnClickStageBanner(Master::HomeBanner banner, uint32_t t) {
    UserDataManager& user = UserDataManager::Instance();
    const std::optional<uint32_t> q = ParseId(banner.Param1);
    // Null covers both a parameter that is no number and a group with no schedule at `t`; both
    // lead to the term-over dialog.
    const Master::QuestGroupSchedule* s = q ? user.GetQuestGroupSchedule(*q, t) : nullptr;
    if (!s) {
        if (!q) Engine::Debug::LogWarning("[Home] a stage banner names no quest group id");
        ShowLoading();
        Engine::Task<void> over = ShowBannerTermOver(true);
        co_await over;
        co_return;
    }
    const Master::QuestGroup* g = user.GetQuestGroup(s->QuestGroupId);
    if (!g) {
        Engine::Debug::LogWarning("[Home] quest group " + std::to_string(s->QuestGroupId) + " is not in the quest schedule");
        co_return;
    }
    const auto category = static_cast<QuestCategory>(g->QuestCategory);
    // Story and event groups are not opened from a stage banner; the tap ends without a message.
    if (category == QuestCategory::Story || category == QuestCategory::Event) co_return;
    const auto* u = user.GetUserQusetGroup(s->QuestGroupId);
    // A DailyClearLimit of 0 means no limit, and a group without a user record counts as not yet
    // cleared. With a limit of 3, counts 0 to 2 go on to the stage list and 3 is used up.
    if (u && s->DailyClearLimit != 0 && u->DailyClearCount >= s->DailyClearLimit) {
        // Kept as designed: a used-up group of another category does nothing, without a message.
        if (category != QuestCategory::Resource) co_return;
        ShowLoading();
        // A used-up resource group leads to the list of resource groups, where another one can be
        // picked, instead of its own stages.
        Engine::Task<void> open =
            OpenWithLoading(HomeScreenNames::GroupSelect, {std::to_string(static_cast<int>(QuestCategory::Resource))});
        co_await open;
        co_return;
    }
    ShowLoading();
    Engine::Task<void> open = OpenWithLoading(HomeScreenNames::StageSelect, {std::to_string(s->QuestGroupId)});
    co_await open;
}

void OutGameUIHomeFrameWindowPresenter::DisposeBanners() {
    if (homeFrameView_) {
        if (OutGameUIPageScrollRect* scroll = homeFrameView_->ScrollRect()) scroll->RemoveAll();
    }
    // Cancelled before the handles are disposed of, so a picture still loading drops its own
    // handle when it resumes instead of adding it to the map cleared below.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_.reset();
    if (termOverDialog_) termOverDialog_->Dispose();
    termOverDialog_.reset();
    for (auto& [id, handle] : getBannerSpriteHandleList_) {
        if (handle) handle->Dispose();
    }
    getBannerSpriteHandleList_.clear();
}

void OutGameUIHomeViewBannerPartsView::Initailize(const std::shared_ptr<Engine::Sprite>& sprite) {
    // Both images get the same picture, so the page looks alike whichever of the two is shown;
    // either one may be unset.
    if (bannerImage) bannerImage->set_sprite(sprite);
    if (disableBannerImage) disableBannerImage->set_sprite(sprite);
}

}  // namespace Ovani::OutGame
