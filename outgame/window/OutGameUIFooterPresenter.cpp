/*
 * Connects the footer's buttons to frame changes and keeps its tabs, balloons and shared button
 * slot in step with the current frame. LoadView wires the buttons, and the methods that change the
 * view do nothing until it has succeeded. A tab tap changes the frame at once when no lock is set,
 * or first goes through the room-leave question under the MultiRoom lock. Tasks that outlive a
 * wait share alive_, which tells them whether the presenter may still be used.
 */
#include "outgame/window/OutGameUIFooterPresenter.h"

#include <string>

#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/scene/SceneObject.h"
#include "outgame/window/OutGameUIBarSupport.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

namespace {

// A frame type's value doubles as the index of its tab, balloon and clips, so the view's lists
// must follow the enum's order.
constexpr size_t kStoryTab = static_cast<size_t>(OutGameUIFrameType::Story);

// The change is started without waiting for it, and nothing happens when there is no manager.
void ChangeFrameTo(int index) {
    if (auto* manager = OutGameUIManager::Instance())
        manager->ChangeFrame(static_cast<OutGameUIFrameType>(index), false, LoadType::None).Forget("[Footer] ");
}

// An index past the end gives null just like an empty entry, so the view's lists may differ in
// length and callers need a single test.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

OutGameUIFooterPresenter::OutGameUIFooterPresenter() = default;
// Tasks still waiting hold their own copy of the pointer, so they can read the flag after the
// presenter is gone.
OutGameUIFooterPresenter::~OutGameUIFooterPresenter() { *alive_ = false; }

Engine::Task<void> OutGameUIFooterPresenter::LoadView(Engine::SceneObject* root) {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<OutGameUIFooterView*> load = LoadBarView<OutGameUIFooterView>(OutGameResourceID::OutGameUIFooterView, root, alive);
    OutGameUIFooterView* view = co_await load;
    if (!view) co_return;
    footerView_ = Engine::Ref<OutGameUIFooterView>(view);

    for (size_t i = 0; i < view->footerButtons.size(); ++i) {
        OutGameUIFooterButtonView* tab = view->footerButtons[i].get();
        if (!tab) continue;
        const int index = static_cast<int>(i);
        // The index is captured by value, as the loop variable is gone by the time of a tap. Both
        // faces of the tab share the action, so a tap on the selected tab arrives in
        // OnClickElement too.
        auto action = [this, index] { OnClickElement(index).Forget("[Footer] "); };
        if (auto* b = tab->DefaultButton()) b->SetOnClickAction(action);
        if (auto* b = tab->SelectedButton()) b->SetOnClickAction(action);
        // No tab shows as selected until the first frame change.
        tab->SetEnableFooterButton(false);
    }
    if (auto* b = view->BackButton()) b->SetOnClickAction([this] { OnClickBackButton(); });
    if (auto* b = view->SpecialButton()) b->SetOnClickAction([this] { OnClickSpecialButton(); });
}

// Clearing alive_ stops a task that resumes later from using this presenter. Nothing here sets the
// flag back to true, so a presenter is finished after this call.
void OutGameUIFooterPresenter::Dispose() {
    roomLeave_.Dispose();
    if (footerView_) Engine::Destroy(footerView_->sceneObject());
    footerView_ = {};
    *alive_ = false;
}

void OutGameUIFooterPresenter::AddLock(OutGameUIHeaderFooterLockFlag flag) { lockFlag_ = WithLock(lockFlag_, flag, true); }

void OutGameUIFooterPresenter::RemoveLock(OutGameUIHeaderFooterLockFlag flag) { lockFlag_ = WithLock(lockFlag_, flag, false); }

// Follows the first part's ChapterGroupId to its chapters, then the first chapter's SectionGroupId
// to its sections. Later parts and chapters are not looked at.
bool OutGameUIFooterPresenter::IsFirstChapterUnfinished() {
    auto* master = Master::MasterDataManager::Instance();
    if (!master) return false;
    const auto parts = master->GetStoryPartList();
    if (parts.empty() || !parts.front()) return false;
    const auto chapters = master->GetStoryChapterList(parts.front()->ChapterGroupId);
    if (chapters.empty() || !chapters.front()) return false;
    return IsAnySectionUnfinished(master->GetStorySectionList(chapters.front()->SectionGroupId));
}

bool OutGameUIFooterPresenter::IsAnySectionUnfinished(const Master::RecordList<Master::StorySection>& sections) {
    const auto& user = Utility::UserDataManager::Instance();
    for (const auto& section : sections) {
        if (!section) continue;
        bool finished = false;
        // The section's type decides whether StoryQuestId names a scenario or a quest. For a
        // scenario the user's record is enough; a quest record with ClearCount 0 still counts as
        // unfinished. One unfinished section settles the answer, and an empty list gives false.
        if (section->StoryQuestType == StoryQuestType::Story) {
            finished = user.GetUserScenario(section->StoryQuestId) != nullptr;
        } else {
            const auto* quest = user.GetUserQuest(section->StoryQuestId);
            finished = quest && quest->ClearCount != 0;
        }
        if (!finished) return true;
    }
    return false;
}

void OutGameUIFooterPresenter::ChangeSelectFrame(OutGameUIFrameType type) {
    OutGameUIFooterView* view = footerView_.get();
    if (!view) return;
    const auto& buttons = view->footerButtons;
    // The old tab is switched off here and the new one on at the end, so choosing the current tab
    // again, say Home to Home, still leaves it selected.
    if (auto* old = At(buttons, static_cast<size_t>(currentSelectFrame_))) old->SetEnableFooterButton(false);

    const bool signedUp = Utility::UserDataManager::Instance().IsSignupComplete();
    const bool balloons = type == OutGameUIFrameType::Home && signedUp;
    // The master data is searched only when balloons can show at all, that is on Home after
    // sign-up.
    const bool storyBalloon = balloons && IsFirstChapterUnfinished();
    for (size_t i = 0; i < view->footerButtonBalloonRootList.size(); ++i) {
        // Both clips stop before any is played below, so the loop of the tab just left doesn't run
        // on. On Home after sign-up with the first chapter unfinished, only the Story index then
        // gets alpha 1 and its balloon loop; the others get empty text and alpha 0.
        if (auto* a = At(view->footerBalloonAnimations, i)) a->Stop();
        if (auto* a = At(view->footerButtonAnimations, i)) a->Stop();
        Engine::CanvasGroup* root = view->footerButtonBalloonRootList[i].get();
        if (!balloons) {
            if (root) root->set_alpha(0.0f);
            continue;
        }
        Engine::Text* text = At(view->footerBalloonTextList, i);
        const bool shown = i == kStoryTab && storyBalloon;
        if (text) text->set_text(i == kStoryTab ? OutGameUIFooterView::kStoryBalloonText : "");
        if (root) root->set_alpha(shown ? 1.0f : 0.0f);
        if (shown) {
            if (auto* a = At(view->footerBalloonAnimations, i)) a->Play(view->footerBalloonLoopAnimationName);
        }
    }
    // Before sign-up no tab plays its loop.
    if (signedUp) {
        if (auto* a = At(view->footerButtonAnimations, static_cast<size_t>(type))) a->Play(view->footerLoopAnimationName);
    }
    if (auto* tab = At(buttons, static_cast<size_t>(type))) tab->SetEnableFooterButton(true);
    currentSelectFrame_ = type;
}

// Both buttons share one slot, so alpha and touch are switched together and in opposite ways: true
// gives the back button alpha 1 with touch and the special button alpha 0 without. Alpha alone
// would leave the hidden button taking taps.
void OutGameUIFooterPresenter::SetActiveBackButton(bool enable) {
    OutGameUIFooterView* view = footerView_.get();
    if (!view) return;
    if (auto* g = view->BackButtonCanvas()) {
        g->set_alpha(enable ? 1.0f : 0.0f);
        g->set_blocksRaycasts(enable);
    }
    if (auto* g = view->SpecialButtonCanvas()) {
        g->set_alpha(enable ? 0.0f : 1.0f);
        g->set_blocksRaycasts(!enable);
    }
}

void OutGameUIFooterPresenter::SetIntaractiveFooter(bool isInteractable) {
    OutGameUIFooterView* view = footerView_.get();
    if (!view) return;
    if (auto* b = view->BackButton()) b->SetInteractable(isInteractable);
    if (auto* b = view->SpecialButton()) b->SetInteractable(isInteractable);
    for (const auto& tab : view->footerButtons) {
        if (tab) tab->SetInteractableFooterButton(isInteractable);
    }
}

void OutGameUIFooterPresenter::SetSpecialBoxButtonSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (footerView_ && footerView_->SpecialButtonView()) footerView_->SpecialButtonView()->SetIconSprite(sprite);
}

void OutGameUIFooterPresenter::SetSpecialBoxButtonState(SpecialBoxState state, float pointRatio) {
    if (footerView_ && footerView_->SpecialButtonView()) footerView_->SpecialButtonView()->SetState(state, pointRatio);
}

Engine::Task<void> OutGameUIFooterPresenter::OnClickElement(int index) {
    PlayOutGameSE(SoundID::se_sys_footer);
    if (BarDayChanged()) co_return;
    if (lockFlag_ == OutGameUIHeaderFooterLockFlag::None) {
        // The tab already selected goes the same way: the manager reloads that frame.
        ChangeFrameTo(index);
        co_return;
    }
    // With a lock set but MultiRoom not among them, the tap ends here with just its sound.
    if (!HasLock(lockFlag_, OutGameUIHeaderFooterLockFlag::MultiRoom)) co_return;
    std::shared_ptr<bool> alive = alive_;
    // The answer may come after the presenter is gone, so the flag is read before this is used.
    // The lambda only returns a task and never waits itself, so its captures are not needed once
    // OnRoomLeaveOk has started with its own copies.
    Engine::Task<void> ask = roomLeave_.Ask([this, alive, index]() -> Engine::Task<void> {
        if (!*alive) return Engine::CompletedTask();
        return OnRoomLeaveOk(index);
    });
    co_await ask;
}

Engine::Task<void> OutGameUIFooterPresenter::OnRoomLeaveOk(int index) {
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<bool> leave = roomLeave_.LeaveRoom([this] { RemoveLock(OutGameUIHeaderFooterLockFlag::MultiRoom); });
    const bool left = co_await leave;
    // If the room was not left, the player stays on the current frame. The flag is tested through
    // the local copy, since alive_ itself may no longer exist after the wait.
    if (!left || !*alive) co_return;
    // The change closes the room lobby, which leaves the room.
    ChangeFrameTo(index);
}

void OutGameUIFooterPresenter::OnClickBackButton() {
    PlayOutGameSE(SoundID::se_sys_cancel);
    if (BarDayChanged()) return;
    // Calling an empty std::function throws, so a tap before an action is set does nothing.
    if (ActionOnClickBackButton) ActionOnClickBackButton();
}

void OutGameUIFooterPresenter::OnClickSpecialButton() {
    PlayOutGameSE(SoundID::se_sys_footer);
    if (ActionOnClickSpecialButton) ActionOnClickSpecialButton();
}

}  // namespace Ovani::OutGame
