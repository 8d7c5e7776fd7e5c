#pragma once
// The Home tab: over the home 3D background its buttons into the present box, missions, bonds,
// news, the quest road and the rooms with their count badges, the bond point counter, the banner
// carousel and, on a tap on its view, a short talk scene. It also drives the footer's special box
// button, and runs the arrival chain after a sign-in (login bonuses, then the news).
//
// The windows it opens belong to folders above it or are not built yet: each is opened by name
// through the screen factory (IOutGameScreenFactory), made and loaded on its first use and kept
// until Dispose.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Cancellation.h"
#include "engine/math/Random.h"
#include "engine/ui/Reactive.h"
#include "outgame/home/OutGameUIHomeView.h"
#include "outgame/ports/OutGameUITypes.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUILazyWindow.h"
#include "outgame/window/OutGameUISimpleDialogs.h"

namespace Engine {
class WaitTimer;
}
namespace Ovani::Api::Game {
struct GameResultInfo;
}

namespace Ovani::OutGame {

// The names the home frame opens its windows by (IOutGameScreenFactory).
namespace HomeScreenNames {
inline constexpr const char* News = "NewsWebView";
inline constexpr const char* Mission = "Mission";
inline constexpr const char* Kizuna = "Kizuna";
inline constexpr const char* SpecialBox = "SpecialBox";
inline constexpr const char* PresentBox = "PresentBox";
inline constexpr const char* ModeSelect = "ModeSelect";
inline constexpr const char* StageSelect = "StageSelect";
inline constexpr const char* GroupSelect = "GroupSelect";
inline constexpr const char* EventStageTop = "EventStageTop";
inline constexpr const char* EventMainStage = "EventMainStage";
inline constexpr const char* EventWarmUpStage = "EventWarmUpStage";
inline constexpr const char* StageClearProduction = "StageClearProduction";
inline constexpr const char* ExtraStageProduction = "ExtraStageProduction";
inline constexpr const char* MultiRoom = "RoomSearch";
inline constexpr const char* BoxOver = "BoxOver";
inline constexpr const char* LoginBonus = "LoginBonus";
inline constexpr const char* EventLoginBonus = "EventLoginBonus";
inline constexpr const char* FriendFound = "FriendSearchResult";
inline constexpr const char* InGameResult = "InGameResult";
inline constexpr const char* KizunaResult = "InGameResultKizuna";
inline constexpr const char* SRankCard = "SRankCompleteCard";
inline constexpr const char* SRankItem = "SRankCompleteItem";
inline constexpr const char* ReceivedReward = "ReceivedReward";
}  // namespace HomeScreenNames

// The news dialog's page types (the web view's Initialize(type)).
enum class WebViewType : int32_t { News = 3 };
// Which box is over its limit (the box-over dialog's Initialize(type)).
enum class OverBoxExpandType : int32_t { Card = 0, Charm = 1, All = 2 };

class OutGameUIHomeFrameWindowPresenter : public OutGameUIFrameWindowPresenter {
public:
    using Window = OutGameUILazyWindow<OutGameUIBaseWindowPresenter>;

    OutGameUIHomeFrameWindowPresenter();
    ~OutGameUIHomeFrameWindowPresenter() override;

    Engine::Task<void> OnWillShowFrame() override;
    Engine::Task<void> OnWillHideFrame() override;
    Engine::Task<void> ReloadFrame() override;
    void Dispose() override;

    OutGameUIHomeView* homeView() const { return homeFrameView_.get(); }

    // ----- the buttons (fire-and-forget tasks; public for the tests' direct calls) -----
    Engine::Task<void> OnClickNews();
    Engine::Task<void> OnClickMission();
    Engine::Task<void> OnClickPresentBox();
    Engine::Task<void> OnClickModeSelect();
    Engine::Task<void> OnClickMulti();
    Engine::Task<void> OnClickKizuna();
    Engine::Task<void> OnClickSpecial();
    // A tap on the view: the next talk scene of the shuffle bag.
    void PlayAdventure();
    void SetKizunaInfo(int currentKizuna, int unReceivedRentalRewardCount, bool unReceivedReward, bool isKizunaComplete);

    // ----- the footer's special box button -----
    Engine::Task<void> CheckAndUpdateSpecialBoxButton();
    void UpdateSpecialBoxButtonState();
    static std::string SpecialBoxPictureAddress(uint32_t specialBoxId);
    // Cool time wins over completion.
    static SpecialBoxState SpecialBoxStateAt(const Utility::ClientUserSpecialBox& box, uint32_t now);

    // ----- the banner carousel -----
    Engine::Task<void> InitializeHomeBanner();
    // Loaded once per banner id for the out-game scene; none when the build was cancelled meanwhile.
    Engine::Task<std::shared_ptr<Engine::Sprite>> GetHomeBannerSprite(uint32_t bannerId, Engine::CancellationToken token);
    void ActionIsPageChange(int changePage);
    Engine::Task<void> OnClickHomeBanner(Master::HomeBanner banner);
    static std::string HomeBannerPictureAddress(uint32_t bannerId);
    // Both ends included.
    static bool IsInPeriod(const Master::HomeBanner& banner, uint32_t t);
    // An unsigned decimal number, nothing else (no sign, no spaces).
    static std::optional<uint32_t> ParseId(const std::string& text);
    const std::vector<Master::HomeBanner>& viewHomeBannerList() const { return viewHomeBannerList_; }
    size_t bannerPoolSize() const { return bannerPageQueueList_.size(); }
    int bannerPagesMade() const { return bannerPagesMade_; }
    int bannerPictureLoads() const { return bannerPictureLoads_; }
    OutGameUISimpleTextDialogWindowPresenter* termOverDialog() const { return termOverDialog_.get(); }

    // ----- the arrival chain -----
    Engine::Task<void> CheckAndLoadLoginBonus();
    Engine::Task<void> OnAfterSignIn();
    Engine::Task<void> ShowLoginBonus();
    Engine::Task<void> ShowNews();
    // ----- the post-battle chain -----
    // Takes the battle's result (once), rebuilds the screens under it and lays the results over
    // them, all still; the transition is reset on every way out.
    Engine::Task<void> CheckAndLoadIngameResult();
    // Plays the results, the S-rank complete rewards and the notices in order.
    Engine::Task<void> ShowInGameResult();
    bool IsResultChainRunning() const { return resultChainRunning_; }

    // The pending room or friend link, taken up at the end of the arrival chain.
    Engine::Task<void> CheckSchemaPamameter();
    // The room steps, each once per link: the lobby, the room-not-found notice (also for a room
    // left), the daily-limit notice; and the friend search's error notice.
    void OnCallbackRoomJoin();
    void OnCallbackRoomLeave();
    void OnErrorDailyClearLimitOver();
    void OnCallErrorSearchFriend();
    // A room link's join that hears neither the join nor the leave gives up after this.
    static constexpr int64_t kRoomJoinTimeoutMs = 10000;
    // The query of an address, percent-decoded; the first of a repeated key counts.
    static std::map<std::string, std::string> QueryOf(const std::string& uri);
    OutGameUISimpleTextDialogWindowPresenter* roomErrorDialog() const { return errorDialog_.get(); }
    OutGameUISimpleTextDialogWindowPresenter* searchErrorDialog() const { return searchErrorDialog_.get(); }

    // ----- what tests and the main job look at -----
    // The window of that name when it has been made.
    OutGameUIBaseWindowPresenter* OpenedWindow(const std::string& name) const;
    uint32_t currentAdventureGroupId() const { return currentAdventureGroupId_; }
    const std::vector<Master::HomeAdventureGroup>& adventurePlayList() const { return adventurePlayList_; }
    const std::map<uint32_t, std::vector<Master::HomeAdventureGroup>>& adventureGroups() const { return adventureGroups_; }
    size_t pendingLoginBonusCount() const { return loginBonusPresenters_.size(); }
    // From the frame's show after a sign-in until the arrival chain's last step has ended.
    bool IsArrivalChainRunning() const { return arrivalRunning_; }
    // Special box pictures loaded so far (one per change of box).
    int specialBoxPictureLoads() const { return specialBoxPictureLoads_; }

protected:
    Engine::Task<void> LoadFrameView() override;
    void OnShowFrame() override;
    void OnHideFrame() override {}

private:
    // The server clock's time in seconds, as the home's periods are written.
    static uint32_t Now();
    // The counted loading overlay, when the app's loading windows are up.
    static void ShowLoading();
    static void HideLoading();
    Window& Slot(const std::string& name) { return windows_[name]; }
    // The window of that name, made and loaded on its first use (null when no screen has the name).
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> Lazily(std::string name);
    // Awaits the window's Initialize with these arguments when it takes one.
    static Engine::Task<void> InitializeWindow(OutGameUIBaseWindowPresenter* window, std::vector<std::string> args);
    Engine::Task<void> PreloadAdventures();
    // Shows the window and waits, a frame at a time, until it starts to close.
    Engine::Task<void> ShowAndWaitWillHide(OutGameUIBaseWindowPresenter& window);
    // Opens the window under the loading overlay the caller has shown, which comes down before
    // the show on every exit.
    Engine::Task<void> OpenWithLoading(const char* name, std::vector<std::string> args,
                                       std::function<void(OutGameUIBaseWindowPresenter&)> onMade = {});
    // Waits for the window under the loading overlay the caller has shown, takes the overlay down
    // on every exit, then shows the window when there is one and the frame is still there.
    Engine::Task<void> ShowOnceMade(Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> made);
    // The window made and loaded on its first use (onMade runs then), and initialised with the
    // arguments; null when there is no such screen or the frame went meanwhile.
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> Prepare(
        std::string name, std::vector<std::string> args,
        std::function<void(OutGameUIBaseWindowPresenter&)> onMade = {});
    Engine::Task<void> LoadBannerPageOrigin();
    OutGameUIHomeViewBannerPartsView* TakeBannerPage();
    void ParkBannerPages();
    void DisposeBanners();
    // The period-over dialog; with the loading overlay already up (an event or quest group not
    // running) or put up here (the banner's own period over).
    Engine::Task<void> ShowBannerTermOver(bool loadingShown);
    Engine::Task<void> OnClickStageBanner(Master::HomeBanner banner, uint32_t t);
    Engine::Task<void> TakeRoomLink(std::string roomId);
    // A window opened still, under what follows.
    Engine::Task<void> OpenStill(const char* name, std::vector<std::string> args);
    Engine::Task<void> CheckSRankCompleteRewards(const Api::Game::GameResultInfo& result, const Master::QuestGroup& group);
    // The screens of the played event stage: mode select, the event top, then its warm-up or
    // main stage window, with the productions the result earned.
    Engine::Task<void> OpenEventStages(const Api::Game::GameResultInfo& result, const Master::QuestGroup& group);
    // A production made, loaded and initialised now, disposed with the frame; null when there is
    // no such screen or the frame went meanwhile.
    Engine::Task<std::shared_ptr<OutGameUIBaseWindowPresenter>> MakeProduction(std::string name, std::vector<std::string> args);
    // Shows a production and waits until the player has dismissed it.
    Engine::Task<void> ShowProduction(std::shared_ptr<OutGameUIBaseWindowPresenter> production);
    Engine::Task<void> ShowSRankCompleteRewards();
    Engine::Task<void> TakeFriendLink(std::optional<uint64_t> code);
    // Hides the loading indicator once the notice is loaded, then shows it.
    Engine::Task<void> ShowRoomError(std::string title, std::string body);
    Engine::Task<void> LoadLoginBonus(Utility::ClientUserLoginBonus loginBonus);
    void OnClosePresentBox(OutGameUIBaseWindowPresenter& presenter);
    void OnChangePresentCount(int count);
    void OnChangeMissionCount(int count);
    void ReadNotShowDateTimeStamp();

    Engine::Ref<OutGameUIHomeView> homeFrameView_;
    std::vector<Engine::Disposable> disposables_;
    std::vector<AssetSystem::HandlePtr> pictureHandles_;
    std::map<std::string, Window> windows_;
    std::vector<std::shared_ptr<OutGameUIBaseWindowPresenter>> loginBonusPresenters_;
    std::optional<Utility::ClientUserSpecialBox> clientUserSpecialBox_;
    int presentWillHideId_ = 0;
    int specialBoxPictureLoads_ = 0;
    bool subscribed_ = false;
    bool arrivalRunning_ = false;

    std::vector<Master::HomeBanner> viewHomeBannerList_;
    // The banner of each page of the current build, in page order (the single layout's one too).
    std::vector<Master::HomeBanner> pageBanners_;
    std::deque<Engine::Ref<OutGameUIHomeViewBannerPartsView>> bannerPageQueueList_;
    Engine::Ref<OutGameUIHomeViewBannerPartsView> bannerPageOrigin_;
    std::map<uint32_t, AssetSystem::HandlePtr> getBannerSpriteHandleList_;
    std::shared_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    std::shared_ptr<OutGameUISimpleTextDialogWindowPresenter> termOverDialog_;
    std::shared_ptr<OutGameUISimpleTextDialogWindowPresenter> errorDialog_;
    std::shared_ptr<OutGameUISimpleTextDialogWindowPresenter> stageClosedDialog_;
    std::shared_ptr<OutGameUISimpleTextDialogWindowPresenter> reloadLoginBonusDialog_;
    // The post-battle chain's work list: each filled one is played, then emptied.
    std::shared_ptr<OutGameUIBaseWindowPresenter> ingameResult_;
    std::shared_ptr<OutGameUIBaseWindowPresenter> kizunaResult_;
    std::shared_ptr<OutGameUIBaseWindowPresenter> stageClearProduction_;
    std::shared_ptr<OutGameUIBaseWindowPresenter> extraStageProduction_;
    std::optional<std::pair<std::string, std::vector<std::string>>> sRankProduction_;  // screen, its arguments
    std::optional<std::pair<std::string, std::vector<std::string>>> sRankDialog_;
    bool resultChainRunning_ = false;
    std::shared_ptr<OutGameUISimpleTextDialogWindowPresenter> searchErrorDialog_;
    // True while a room link's join waits for its answer.
    std::weak_ptr<bool> roomWait_;
    std::shared_ptr<Engine::WaitTimer> joinTimer_;
    int bannerPagesMade_ = 0;
    int bannerPictureLoads_ = 0;

    uint32_t currentAdventureGroupId_ = 0;
    // The talk scenes' own draws: the world's generator is drawn on frames the network decides,
    // so the same run would pick other scenes.
    Engine::Random adventureRandom_{49};
    std::vector<Master::HomeAdventureGroup> adventurePlayList_;
    std::map<uint32_t, std::vector<Master::HomeAdventureGroup>> adventureGroups_;

    // Turned false by Dispose: a task still running then stops at its next step.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Ovani::OutGame
