/*
 * Runs the out-game screen, from the first load through the switches between frames to the
 * teardown. Start launches a coroutine that loads the footer, the header, the frames and the
 * backgrounds in turn, then enters the first frame through ChangeFrame, the same path later
 * switches take. ChangeFrame covers the screen, clears the open windows, swaps the frame
 * presenters and hands over to EnterFrame, which lifts the cover and gives touches back. These
 * steps share the current frame, the modal mode and the header and footer heights, and the heights
 * have to be read before the modal mode first moves the body. A failed start leads to an error
 * dialog and a reboot.
 */
#include "outgame/window/OutGameUIManager.h"

#include <exception>
#include <string>

#include "app/AppSoundManager.h"
#include "app/SystemTimeManager.h"
#include "app/boot/RebootScene.h"
#include "app/system/CanvasScale.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "battle/player/CardManager.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/icons/charm/CharmIconFactory.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "outgame/window/OutGameTempoAnimationManager.h"
#include "outgame/window/OutGameUIBackgroundManager.h"
#include "outgame/window/OutGameUIFade.h"
#include "outgame/window/OutGameUIFooterPresenter.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIHeaderPresenter.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIOperation.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace Ovani::OutGame {

namespace {

Engine::RectTransform* RectOf(const Engine::Ref<Engine::SceneObject>& node) { return node ? node->rectTransform() : nullptr; }

// Moves the top edge alone and keeps the x offset. A negative value pulls the edge down from the
// parent's top, so callers pass a height with a minus sign.
void SetTopOffset(Engine::RectTransform* rect, float top) {
    if (!rect) return;
    Engine::Vector2 max = rect->offsetMax();
    max.y = top;
    rect->set_offsetMax(max);
}

void SetBottomOffset(Engine::RectTransform* rect, float bottom) {
    if (!rect) return;
    Engine::Vector2 min = rect->offsetMin();
    min.y = bottom;
    rect->set_offsetMin(min);
}

// Compares before writing, so a repeated call with the same state leaves the group untouched.
void SetLayerState(Engine::CanvasGroup* group, float alpha, bool blocks) {
    if (!group) return;
    if (group->alpha() != alpha) group->set_alpha(alpha);
    if (group->blocksRaycasts() != blocks) group->set_blocksRaycasts(blocks);
}

// Finds a service in the current world by its type. Callers test the pointer before use, so a
// service that is absent is skipped, except for the frame factory, without which the start fails.
template <class T>
T* Port() {
    return Engine::World::Current().Find<T>();
}

}  // namespace

void OutGameUIManager::Awake() {
    SingletonComponent::Awake();
    SetCanvasScale(Engine::Screen::width(), Engine::Screen::height());
}

void OutGameUIManager::SetCanvasScale(int screenWidth, int screenHeight) {
    // A match of exactly 1 selects the wide layout: an opaque black status bar of the default
    // height, with the areas starting below it. Otherwise the bar is transparent, the safe area
    // keeps its own insets, and the full-screen, dialog and production areas reach the top edge.
    const bool wide = CanvasScale::MatchFor(screenWidth, screenHeight) == 1.0f;
    if (canvasScaler) canvasScaler->matchWidthOrHeight = CanvasScale::MatchFor(screenWidth, screenHeight);
    if (wide) {
        if (statusBar) statusBar->Layout(Engine::Color(0, 0, 0, 1), StatusBarDefaultHeight);
        SetBottomOffset(RectOf(safeAreaRectTransform), 0.0f);
        SetTopOffset(RectOf(safeAreaRectTransform), -StatusBarDefaultHeight);
        SetTopOffset(RectOf(fullScreenRectTransform), -StatusBarDefaultHeight);
        for (auto* area : {RectOf(dialogRectTransform), RectOf(productionRectTransform)}) {
            if (!area) continue;
            // The side offsets become zero while the bottom offset is kept, so these areas span
            // the full width in the wide layout.
            area->set_offsetMin({0.0f, area->offsetMin().y});
            area->set_offsetMax({0.0f, -StatusBarDefaultHeight});
        }
    } else {
        if (statusBar) statusBar->Layout(Engine::Color(0, 0, 0, 0), SafeAreaTop);
        SetBottomOffset(RectOf(safeAreaRectTransform), SafeAreaBottom);
        SetTopOffset(RectOf(safeAreaRectTransform), -SafeAreaTop);
        for (auto* area : {RectOf(fullScreenRectTransform), RectOf(dialogRectTransform), RectOf(productionRectTransform)}) {
            SetTopOffset(area, 0.0f);
        }
    }
}

void OutGameUIManager::Start() {
    // The task is kept in a member, and Forget takes the exception that StartOutGame rethrows
    // after FailStart has run.
    startTask_ = StartOutGame();
    startTask_.Forget("[OutGame] the out-game did not start: ");
}

void OutGameUIManager::FailStart(const std::string& why) {
    // Never a covered screen with the back key blocked: the error, then back to the title.
    Engine::Debug::LogError("[OutGame] the out-game did not start: " + why);
    // The scene load's block, which the first frame's cover would have released.
    if (!sceneLoadBlockReleased_) {
        // CoverDown uses the same flag, so whichever of the two runs first gives the scene load's
        // block back and the other leaves it alone.
        sceneLoadBlockReleased_ = true;
        if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
    }
    // The cover is lifted so that the error dialog can be seen. The fade is not awaited, as this
    // method is no coroutine.
    if (auto* loading = LoadingWindowManager::Instance()) loading->TipsTransitionFadeIn().Forget("[OutGame] ");
    auto reboot = [] { Boot::RebootScene::Reboot().Forget("[OutGame] reboot: "); };
    // Without an initialized dialog manager nobody could press OK, so the reboot starts at once.
    if (auto* dialogs = SystemDialogManager::Instance(); dialogs && dialogs->IsInitialized()) {
        dialogs->CreateOkDialog("エラー", "ホーム画面を開けませんでした。\nタイトルに戻ります。", reboot);
    } else {
        reboot();
    }
}

Engine::Task<void> OutGameUIManager::StartOutGame() {
    // The loads below can outlast this component. The reference turns false once it is destroyed,
    // and the checks after the awaits then leave before a member is touched.
    Engine::Ref<OutGameUIManager> self(this);
    // The exception is carried out of the try block, so any failing step, whether it threw in a
    // load or in a check below, reaches the same handling at the end.
    std::exception_ptr failure;
    try {
        if (auto* cards = Battle::CardManager::Instance()) {
            Engine::Task<void> attributes = cards->LoadCardAttribute();
            co_await attributes;
        }
        // The out-game's own icon factories, for as long as this manager lives. One whose base
        // template does not load has logged it; the out-game goes on, its screens get no icons.
        Engine::Debug::Log("[Icons] DeckIconFactory.Init(" + std::to_string(DeckIconFactory::DefaultCacheCapacity) + ")");
        Engine::Task<bool> decks = DeckIconFactory::Init(DeckIconFactory::DefaultCacheCapacity);
        co_await decks;
        if (!self) co_return;
        Engine::Debug::Log("[Icons] CharmIconFactory.Init(" + std::to_string(CharmIconFactory::DefaultCacheCapacity) + ")");
        Engine::Task<bool> charms = CharmIconFactory::Init(CharmIconFactory::DefaultCacheCapacity);
        co_await charms;
        if (!self) co_return;
        if (auto* touch = TouchEffectManager::Instance()) touch->set_Enable(true);
        OutGameTempoAnimationManager::SetupTempoCallBack();
        if (statusBar) statusBar->Initialize();
        if (auto* body = RectOf(bodyRectTransform)) {
            // The scene's own layout of the body gives the bar heights: a lower offset of 200 and
            // an upper offset of -150 mean a footer of 200 and a header of 150. This must come
            // before the first ChangeModalMode, which overwrites both offsets with values built
            // from these two.
            footerHeight = body->offsetMin().y;
            headerHeight = -body->offsetMax().y;
        }
        // No window counts as open at the start, and the layers stay hidden while the loads run.
        // The frame layer is turned on again below, once the backgrounds are ready.
        activeModalPresenter.clear();
        activeModalWindows.clear();
        SetVisibleModalRoot(false);
        SetBlocksRaycastsModalRoot(false);
        activeFullScreenPresenter.clear();
        activeFullScreenWindows.clear();
        SetVisibleFullScreenRoot(false);
        activeDialogPresenter.clear();
        activeDialogWindows.clear();
        SetVisibleDialogRoot(false);
        activeProductionWindows.clear();
        SetVisibleProductionRoot(false);
        SetVisibleFrameRoot(false);
        SetBlocksRaycastsFrameRoot(false);

        auto* frames = Port<IOutGameFrameFactory>();
        // CreateAllFramePresenter looks the factory up again and, without one, would build no
        // frames and report nothing. Testing it here makes the start fail with a clear reason,
        // before the footer and header are loaded.
        if (!frames) throw std::runtime_error("no frame factory");
        footerPresenter = std::make_shared<OutGameUIFooterPresenter>();
        {
            Engine::Task<void> footer = footerPresenter->LoadView(footerRoot.get());
            co_await footer;
            if (!self) co_return;
            // The footer's button and the device's back key both end in OnClickBackButton, so they
            // behave alike.
            footerPresenter->SetBackButtonAction([this] { OnClickBackButton().Forget("[OutGame] back: "); });
            footerPresenter->SetSpecialButtonAction([this] { OnClickSpecialButton(); });
        }
        headerPresenter = std::make_shared<OutGameUIHeaderPresenter>();
        {
            Engine::Task<void> header = headerPresenter->LoadView(headerRoot.get());
            co_await header;
            if (!self) co_return;
        }
        Engine::Task<void> create = CreateAllFramePresenter();
        co_await create;
        if (!self) co_return;
        if (backgroundManager) {
            Engine::Task<void> backgrounds = backgroundManager->Initialize();
            co_await backgrounds;
            if (!self) co_return;
        }
        SetVisibleFrameRoot(true);
        SetBlocksRaycastsFrameRoot(true);
        // A player coming back from a story result lands on the story frame instead of the
        // configured first one.
        if (Utility::UserDataManager::Instance().outGameTransitionID == Utility::OutGameTransitionID::StoryResult) {
            startFrameType = OutGameUIFrameType::Story;
        }
        if (tutorialManager) tutorialManager->Initialize();
        // Passing true says the scene load's cover is still up, so ChangeFrame does not fade out
        // again and CoverDown removes the tips cover.
        Engine::Task<void> change = ChangeFrame(startFrameType, true, LoadType::None);
        co_await change;
        if (!self) co_return;
        // ChangeFrame returns without an error when the frame has no presenter, so a missing
        // current presenter is the sign that nothing was shown.
        started_ = currentFramePresenter != nullptr;
        if (!started_) throw std::runtime_error("the first frame has no presenter");
    } catch (...) {
        failure = std::current_exception();
    }
    // If the manager is already gone, there is no screen left to report on and the failure ends
    // here.
    if (failure && self) {
        std::string why = "unknown error";
        try {
            // Rethrowing is the way to read the message out of an exception_ptr. Something thrown
            // that is not a std::exception keeps "unknown error".
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        FailStart(why);
        // Thrown once more so that the start task itself ends as failed.
        std::rethrow_exception(failure);
    }
}

Engine::Task<void> OutGameUIManager::CreateAllFramePresenter() {
    // Each frame's load is awaited; the manager may be gone when one comes back.
    Engine::Ref<OutGameUIManager> self(this);
    framePresenters.clear();
    auto* frames = Port<IOutGameFrameFactory>();
    // Read once, so all frames are created with the same sign-up state.
    const bool signedUp = Utility::UserDataManager::Instance().IsSignupComplete();
    for (int value = 0; value < kOutGameUIFrameTypeCount; ++value) {
        std::shared_ptr<OutGameUIFrameWindowPresenter> presenter =
            frames ? frames->CreateFrame(static_cast<OutGameUIFrameType>(value), signedUp) : nullptr;
        // A frame the factory does not give is left out of the map, and ChangeFrame then treats a
        // switch to it as nothing to do.
        if (!presenter) continue;
        Engine::Task<void> load = presenter->LoadWindow();
        co_await load;
        if (!self) co_return;
        // Entered after its load has finished, so ChangeFrame cannot find a frame that is still
        // loading. The loads run one after the other, in the order of the enum values.
        framePresenters[value] = std::move(presenter);
    }
}

void OutGameUIManager::StopHomeTalk() {
    if (auto* talk = Port<IOutGameHomeAdventure>()) talk->Stop();
}

Engine::Task<void> OutGameUIManager::CoverDown(bool isFromOtherScene) {
    auto* loading = LoadingWindowManager::Instance();
    // Two covers exist: the tips cover of a scene load and the shorter fade ChangeFrame puts up
    // between frames. The flag has to match the one that is up.
    if (isFromOtherScene) {
        if (loading) {
            Engine::Task<void> tips = loading->TipsTransitionFadeIn();
            co_await tips;
        }
        // The block the scene load took.
        if (!sceneLoadBlockReleased_) {
            // Done after the fade, so the back key stays blocked while the cover is coming down.
            // It is released even when there is no loading manager.
            sceneLoadBlockReleased_ = true;
            if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
        }
    } else if (loading) {
        Engine::Task<void> fade = loading->OutGameTransitionFadeIn();
        co_await fade;
    }
}

Engine::Task<void> OutGameUIManager::ChangeFrame(OutGameUIFrameType nextFrame, bool isFromOtherScene, LoadType type) {
    Engine::Ref<OutGameUIManager> self(this);
    // The early exits and the end of the method all call operation.Done() first; a new way out has
    // to do the same.
    OutGameUIOperation operation(*this);
    auto found = framePresenters.find(static_cast<int>(nextFrame));
    if (found == framePresenters.end() || !found->second) {
        operation.Done();
        co_return;
    }
    // Counted from here until the coroutine ends. The destructor below lowers the count on a
    // return and on an exception alike, and skips it when the manager is gone.
    ++changingFrames_;
    struct Counting {
        Engine::Ref<OutGameUIManager> manager;
        ~Counting() {
            if (manager) --manager->changingFrames_;
        }
    } counting{self};
    OutGameUIFrameWindowPresenter* next = found->second.get();
    // The frame takes no touches from here on; EnterFrame gives them back when the entrance is
    // over.
    SetBlocksRaycastsFrameRoot(false);
    StopHomeTalk();
    auto* loading = LoadingWindowManager::Instance();
    // The cover goes up before any window or frame changes, so the swap is not seen. Coming from
    // another scene, the screen is covered already.
    if (!isFromOtherScene && loading) {
        Engine::Task<void> cover = loading->OutGameTransitionFadeOut();
        co_await cover;
    }
    ChangeModalMode(OutGameUIModalMode::Normal);
    Engine::Task<void> modals = HideAllModalWindow();
    co_await modals;
    Engine::Task<void> dialogs = HideAllDialogWindow();
    co_await dialogs;
    if (type == LoadType::Fade && commonUIFade) {
        commonUIFade->FadeIn(nullptr);
        Engine::Task<void> fade = commonUIFade->WaitFade();
        co_await fade;
    }
    // This has to stay below the ChangeModalMode call above, whose Normal mode makes both bars
    // take touches again.
    SetBlocksRaycastsHeader(false);
    SetBlocksRaycastsFooter(false);
    // Other frames keep the home setting and the day or night choice from the last visit to Home,
    // so the music and background do not change halfway through a visit.
    if (nextFrame == OutGameUIFrameType::Home || isFromOtherScene) {
        auto& user = Utility::UserDataManager::Instance();
        CurrentHomeUiSetting = user.GetCurrentHomeUISetting();
        const int hour = SystemTimeManager::Instance().GetTime().Hour();
        // Night runs from 17:00 to 4:59: hours 4 and 17 are night, 5 and 16 are day.
        IsNight = hour < 5 || hour > 16;
    }
    // Choosing the frame that is already shown reloads it in place. There is no hide or show, and
    // the footer selection and back button stay as they are.
    if (next == currentFramePresenter) {
        Engine::Task<void> reload = next->ReloadFrame();
        co_await reload;
        ShowFrameBackGround(false);
        Engine::Task<void> entrance = EnterFrame(next, isFromOtherScene);
        co_await entrance;
        operation.Done();
        co_return;
    }
    {
        // User data still being saved is waited for before the old frame is left.
        Engine::Task<void> saving = Utility::UserDataManager::Instance().WaitSaving();
        co_await saving;
    }
    // Set before the background call, which picks its picture from this field.
    currentFrameType = nextFrame;
    ShowFrameBackGround(false);
    // On the first change there is no frame to hide, so the new one is just prepared and shown.
    if (!currentFramePresenter) {
        currentFramePresenter = next;
        Engine::Task<void> will = next->OnWillShowFrame();
        co_await will;
        Engine::Task<void> show = next->Show(true);
        co_await show;
    } else {
        OutGameUIFrameWindowPresenter* before = currentFramePresenter;
        currentFramePresenter = next;
        // Both presenters finish preparing before Hide and Show are called, so neither frame
        // begins its transition while the other is still getting ready.
        Engine::Task<void> willHide = before->OnWillHideFrame();
        Engine::Task<void> willShow = next->OnWillShowFrame();
        co_await willHide;
        co_await willShow;
        Engine::Task<void> hide = before->Hide(true);
        Engine::Task<void> show = next->Show(true);
        co_await hide;
        co_await show;
    }
    if (footerPresenter) footerPresenter->ChangeSelectFrame(nextFrame);
    auto& user = Utility::UserDataManager::Instance();
    // Until sign-up is complete, the gacha frame locks the footer and header so the player cannot
    // wander off, and Home unlocks them again.
    if (!user.IsSignupComplete()) {
        if (nextFrame == OutGameUIFrameType::Gacha) {
            if (tutorialManager) tutorialManager->Hide();
            if (footerPresenter) footerPresenter->SetIntaractiveFooter(false);
            if (headerPresenter) headerPresenter->SetInteractiveHeader(false);
        } else if (nextFrame == OutGameUIFrameType::Home) {
            if (footerPresenter) footerPresenter->SetIntaractiveFooter(true);
            if (headerPresenter) headerPresenter->SetInteractiveHeader(true);
            if (tutorialManager) {
                // An id of 0 means no tutorial card has been recorded yet, so Home shows the
                // tutorial's start; any other id shows its finish.
                if (user.tutorialGachaCardMasterId != 0) {
                    tutorialManager->ShowTutorialFinish();
                } else {
                    tutorialManager->ShowTutorialStart();
                }
            }
        }
    }
    // Counted after the old windows were hidden and the new frame was shown, so a window opened
    // while the frame was being shown leads to the second branch.
    const size_t shownModals = activeModalPresenter.size();
    const size_t shownDialogs = activeDialogPresenter.size();
    if (shownModals == 0 && shownDialogs == 0) {
        // Home is where the back button leads, so it gets none itself; its special button is
        // refreshed through the callback instead.
        if (nextFrame != OutGameUIFrameType::Home) {
            InstallBackButton();
        } else {
            RemoveBackButton();
            if (ActionOnEnableSpecialButton) ActionOnEnableSpecialButton();
        }
        Engine::Task<void> entrance = EnterFrame(next, isFromOtherScene);
        co_await entrance;
    } else {
        // With a window already on top, the frame comes in without the entrance that EnterFrame
        // plays and waits for.
        next->In();
        PlayBGM(OutGameBGM::Home, true, true);
        Engine::Task<void> cover = CoverDown(isFromOtherScene);
        co_await cover;
        if (shownModals > 0) {
            // Applying the current mode again restores the bars' touches, which were blocked
            // above, but just for the bars this mode shows. With NoFooter the header comes back
            // and the footer stays hidden.
            ChangeModalMode(modalMode);
        } else {
            SetBlocksRaycastsHeader(true);
            SetBlocksRaycastsFooter(true);
            next->PlayLoop();
        }
    }
    operation.Done();
}

Engine::Task<void> OutGameUIManager::EnterFrame(OutGameUIFrameWindowPresenter* frame, bool isFromOtherScene) {
    // The synced parts enter with the cover coming down, the others after it; then the frame,
    // header and footer take touches and the frame's loops start.
    frame->InitializeViewIn();
    frame->InWithAnimation(true);
    PlayBGM(OutGameBGM::Home, true, true);
    Engine::Task<void> cover = CoverDown(isFromOtherScene);
    co_await cover;
    frame->InWithAnimation(false);
    // Waiting here keeps touches off the parts while they are still moving.
    Engine::Task<void> parts = frame->WaitInAnimations();
    co_await parts;
    // These three calls undo the blocks from ChangeFrame; without them the frame and both bars
    // would stay deaf to touches.
    SetBlocksRaycastsFrameRoot(true);
    SetBlocksRaycastsHeader(true);
    SetBlocksRaycastsFooter(true);
    frame->PlayLoop();
}

// The mode is remembered because ChangeFrame applies it again when a modal is open at the end of a
// switch.
void OutGameUIManager::ChangeModalMode(OutGameUIModalMode mode) {
    modalMode = mode;
    auto* body = RectOf(bodyRectTransform);
    auto apply = [&](float bottom, float top, bool footer, bool header) {
        SetBottomOffset(body, bottom);
        SetTopOffset(body, top);
        // A hidden bar stops blocking touches too, since a group with zero alpha alone would still
        // catch them over the enlarged body.
        SetLayerState(footerRootCanvasGroup.get(), footer ? 1.0f : 0.0f, footer);
        SetLayerState(headerRootCanvasGroup.get(), header ? 1.0f : 0.0f, header);
    };
    // With a footer of 200 and a header of 150, the body's bottom and top offsets are 200 and -150
    // in Normal, 0 and -150 in NoFooter, and 0 and 0 in NoHeaderFooter, where the body fills its
    // parent.
    switch (mode) {
        case OutGameUIModalMode::Normal: apply(footerHeight, -headerHeight, true, true); break;
        case OutGameUIModalMode::NoFooter: apply(0.0f, -headerHeight, false, true); break;
        case OutGameUIModalMode::NoHeaderFooter: apply(0.0f, 0.0f, false, false); break;
    }
}

// Header and footer get the same flag, so a lock added here is lifted by passing that flag to
// RemoveHeaderFooterLock.
void OutGameUIManager::AddHeaderFooterLock(OutGameUIHeaderFooterLockFlag lockFlag) {
    if (headerPresenter) headerPresenter->AddLock(lockFlag);
    if (footerPresenter) footerPresenter->AddLock(lockFlag);
}

void OutGameUIManager::RemoveHeaderFooterLock(OutGameUIHeaderFooterLockFlag lockFlag) {
    if (headerPresenter) headerPresenter->RemoveLock(lockFlag);
    if (footerPresenter) footerPresenter->RemoveLock(lockFlag);
}

void OutGameUIManager::SetHeaderMenuAndProfileEnabled(bool isEnabled) {
    if (!headerPresenter) return;
    headerPresenter->SetMenuButtonActive(isEnabled);
    headerPresenter->SetProfileButtonActive(isEnabled);
}

// Changes touches alone; the bar's alpha stays as ChangeModalMode left it. A later ChangeModalMode
// overwrites what is set here.
void OutGameUIManager::SetBlocksRaycastsHeader(bool isBlocksRaycasts) {
    if (headerRootCanvasGroup) headerRootCanvasGroup->set_blocksRaycasts(isBlocksRaycasts);
}

void OutGameUIManager::SetBlocksRaycastsFooter(bool isBlockRaycasts) {
    if (footerRootCanvasGroup) footerRootCanvasGroup->set_blocksRaycasts(isBlockRaycasts);
}

void OutGameUIManager::SetFooterSpecialBoxButtonState(SpecialBoxState state, float pointRatio) {
    if (footerPresenter) footerPresenter->SetSpecialBoxButtonState(state, pointRatio);
}

void OutGameUIManager::SetFooterSpecialBoxButtonSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (footerPresenter) footerPresenter->SetSpecialBoxButtonSprite(sprite);
}

void OutGameUIManager::AddFrame(OutGameUIFrameWindow* frame) {
    if (frame && frameWindowRoot) frame->sceneObject()->SetParent(frameWindowRoot.get(), false);
}

void OutGameUIManager::RemoveFrame(OutGameUIFrameWindow* frame) {
    // The frame is detached from the window root, not destroyed.
    if (frame) frame->sceneObject()->SetParent(nullptr, false);
}

void OutGameUIManager::PlayBGM(OutGameBGM bgm, bool isLoop, bool isStopBGP) {
    auto* sound = AppSoundManager::Instance();
    std::string cue;
    if (bgm == OutGameBGM::Home) {
        if (CurrentHomeUiSetting) cue = IsNight ? CurrentHomeUiSetting->NightBgmName : CurrentHomeUiSetting->NoonBgmName;
        // A home setting without a name for this time of day falls back to the default cue, as
        // does a missing setting.
        if (cue.empty()) cue = "bgm_home_noon";
        // An emptied cue means leave the music alone, so going between frames does not restart the
        // home track. The test follows the fallback, or the default cue would be filled in again.
        if (sound && sound->IsPlayBGM(cue)) cue.clear();
    } else if (bgm == OutGameBGM::Gacha) {
        cue = "bgm_gacha";
    } else {
        // An unknown type is logged, and the default home music plays instead of silence.
        Engine::Debug::LogError("Invalid BGM Type : " + std::to_string(static_cast<int>(bgm)));
        cue = "bgm_home_noon";
    }
    // Stays null when no music is started, and the tempo set for the earlier track is then kept.
    AppSoundManager::SoundObjectBGMPtr started;
    if (!cue.empty() && sound) {
        if (isStopBGP) sound->StopBGM(0.5f);
        started = sound->PlayBGM(cue, isLoop, 0.0f);
    }
    auto* tempo = Port<IStageTempoAnimation>();
    if (tempo) {
        // Removed before it is set up again, so calling PlayBGM repeatedly does not pile up
        // callbacks.
        tempo->RemoveTempoCallBack();
        tempo->SetupTempoCallBack();
    }
    // The started music's own tempo, so the tempo animations follow the beat they hear.
    if (started) {
        const Framework::Sound::BGMSection* section = started->soundParameter.CurrentSection();
        // Music without a current section has no tempo of its own and uses the base value.
        const float bpm = section ? static_cast<float>(section->Tempo) : OutGameTempoAnimationManager::BaseBPM;
        if (tempo) tempo->SetFlags(1, bpm);
        OutGameTempoAnimationManager::SetBPM(bpm);
    }
}

void OutGameUIManager::ShowFrameBackGround(bool isAnimation) {
    if (!backgroundManager) return;
    switch (currentFrameType) {
        // Home has a 3D background that differs by day and night; the other frames share the
        // common backgrounds, one type each.
        case OutGameUIFrameType::Home: backgroundManager->ShowHome3dBackground(isAnimation, IsNight); break;
        case OutGameUIFrameType::Card: backgroundManager->ShowCommonBackground(CommonBackgroundType::Card, isAnimation); break;
        case OutGameUIFrameType::Story: backgroundManager->ShowCommonBackground(CommonBackgroundType::Story, isAnimation); break;
        case OutGameUIFrameType::Gacha: backgroundManager->ShowCommonBackground(CommonBackgroundType::Gacha, isAnimation); break;
        case OutGameUIFrameType::Shop: backgroundManager->ShowCommonBackground(CommonBackgroundType::Shop, isAnimation); break;
    }
}

void OutGameUIManager::ShowModalBackGround(bool isAnimation) {
    if (!backgroundManager) return;
    // Behind a modal, Home swaps its 3D scene for the common home picture. The other frames keep
    // the background they already have.
    if (currentFrameType == OutGameUIFrameType::Home) {
        backgroundManager->ShowCommonBackground(CommonBackgroundType::Home, isAnimation);
    } else {
        ShowFrameBackGround(isAnimation);
    }
}

// A plain method around the coroutine, so that installing and removing the back key override can
// both name it.
void OutGameUIManager::OnBackKey() { OnClickBackButton().Forget("[OutGame] back: "); }

void OutGameUIManager::InstallBackButton() {
    if (footerPresenter) footerPresenter->SetBackButtonActive(true);
    if (auto* backKey = BackKeyActionManager::Instance()) {
        backKey->SetOverrideAction(BackKeyActionManager::Action(this, &OutGameUIManager::OnBackKey));
    }
}

void OutGameUIManager::RemoveBackButton() {
    if (footerPresenter) footerPresenter->SetBackButtonActive(false);
    if (auto* backKey = BackKeyActionManager::Instance()) {
        // The override is identified by the same object and method that InstallBackButton passed.
        backKey->RemoveOverrideAction(BackKeyActionManager::Action(this, &OutGameUIManager::OnBackKey));
    }
}

Engine::Task<void> OutGameUIManager::OnClickBackButton() {
    // With no modal open, back means going to Home. Otherwise it closes the newest modal: with A
    // and then B open, the first press hides B and the next one A.
    if (activeModalPresenter.empty()) {
        Engine::Task<void> change = ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None);
        co_await change;
        co_return;
    }
    Engine::Task<void> hide = activeModalPresenter.back()->Hide(true, true);
    co_await hide;
}

void OutGameUIManager::OnClickSpecialButton() {
    if (ActionOnClickSpecialButton) ActionOnClickSpecialButton();
}

Engine::Task<void> OutGameUIManager::SetHideFrameRootAnimation(float time) {
    // Hands back the fade's own task, so the caller decides whether to wait for it.
    return FadeCanvasOut(frameWindowRootCanvasGroup, time);
}

void OutGameUIManager::Dispose() {
    // A second call does nothing, so the icon factories are torn down once.
    if (disposed_) return;
    disposed_ = true;
    OutGameTempoAnimationManager::ClearTempCallBack();
    // Every frame is disposed even when one fails, so the icon factories below always go.
    for (auto& [type, presenter] : framePresenters) {
        if (!presenter) continue;
        try {
            presenter->Dispose();
        } catch (const std::exception& e) {
            Engine::Debug::LogError("[OutGame] frame " + std::to_string(type) + " failed to dispose: " + e.what());
        }
    }
    framePresenters.clear();
    // This pointer is borrowed from the map just cleared, so it must not be kept.
    currentFramePresenter = nullptr;
    // The footer is left to go with the scene, as designed; the header lets go of its windows and
    // its user-data callbacks.
    if (headerPresenter) headerPresenter->Dispose();
    if (backgroundManager) backgroundManager->Dispose();
    Engine::Debug::Log("[Icons] DeckIconFactory.Destory");
    DeckIconFactory::Destory();
    Engine::Debug::Log("[Icons] CharmIconFactory.Destory");
    CharmIconFactory::Destory();
    if (auto* backKey = BackKeyActionManager::Instance()) {
        // The action refers to this manager, so it is withdrawn before the manager goes; otherwise
        // a back press could call into a destroyed object.
        backKey->RemoveOverrideAction(BackKeyActionManager::Action(this, &OutGameUIManager::OnBackKey));
    }
}

void OutGameUIManager::OnDestroy() {
    // Frames, header, backgrounds and icon factories are released in Dispose, not here.
    if (auto* talk = Port<IOutGameHomeAdventure>()) talk->Destory();
    SingletonComponent::OnDestroy();
}

// ----- root switches -----

void OutGameUIManager::SetVisibleFrameRoot(bool isVisible) {
    // Changes the alpha alone: a frame root hidden here still catches touches until
    // SetBlocksRaycastsFrameRoot(false), which is why StartOutGame calls both.
    if (auto* g = frameWindowRootCanvasGroup.get(); g && g->alpha() != (isVisible ? 1.0f : 0.0f)) g->set_alpha(isVisible ? 1.0f : 0.0f);
}
void OutGameUIManager::SetBlocksRaycastsFrameRoot(bool isBlocksRaycasts) {
    if (auto* g = frameWindowRootCanvasGroup.get(); g && g->blocksRaycasts() != isBlocksRaycasts) g->set_blocksRaycasts(isBlocksRaycasts);
}
void OutGameUIManager::SetVisibleModalRoot(bool isVisible) {
    // As with the frame root, visibility and touches of the modal root are switched separately.
    if (auto* g = modalWindowRootCanvasGroup.get(); g && g->alpha() != (isVisible ? 1.0f : 0.0f)) g->set_alpha(isVisible ? 1.0f : 0.0f);
}
void OutGameUIManager::SetBlocksRaycastsModalRoot(bool isBlocksRaycasts) {
    if (auto* g = modalWindowRootCanvasGroup.get(); g && g->blocksRaycasts() != isBlocksRaycasts) g->set_blocksRaycasts(isBlocksRaycasts);
}
void OutGameUIManager::SetVisibleFullScreenRoot(bool isVisible) {
    // Here alpha and touches change together, so a hidden full-screen layer does not swallow taps
    // meant for what lies under it.
    SetLayerState(fullScreenWindowRootCanvasGroup.get(), isVisible ? 1.0f : 0.0f, isVisible);
}
void OutGameUIManager::SetBlocksRaycastsFullScreenRoot(bool isBlocksRaycasts) {
    // Turns touches off or on while the layer stays visible; the next SetVisibleFullScreenRoot
    // sets them again.
    if (auto* g = fullScreenWindowRootCanvasGroup.get(); g && g->blocksRaycasts() != isBlocksRaycasts) {
        g->set_blocksRaycasts(isBlocksRaycasts);
    }
}
void OutGameUIManager::SetVisibleDialogRoot(bool isVisible) {
    SetLayerState(dialogWindowRootCanvasGroup.get(), isVisible ? 1.0f : 0.0f, isVisible);
}
void OutGameUIManager::SetVisibleProductionRoot(bool isVisible) {
    // The production layer also blocks touches for as long as it is visible.
    SetLayerState(productionWindowRootCanvasGroup.get(), isVisible ? 1.0f : 0.0f, isVisible);
}

}  // namespace Ovani::OutGame
