#pragma once
// The footer bar: loads its view, turns a tab tap into a frame change through the manager (after
// asking whether to leave a room lobby that holds the room lock), marks the current tab with its
// loop clip, shows the Story balloon while the first chapter is unfinished, and shows the back
// button or the special box button in their shared slot.
#include <functional>
#include <memory>

#include "data/master/MasterTables.h"
#include "data/master/StoryRecords.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameUIRoomLeaveQuestion.h"

namespace Engine {
class Sprite;
}

namespace Ovani::OutGame {

class OutGameUIFooterView;

class OutGameUIFooterPresenter final : public IOutGameFooterPresenter {
public:
    OutGameUIFooterPresenter();
    ~OutGameUIFooterPresenter() override;

    Engine::Task<void> LoadView(Engine::SceneObject* root) override;
    // Releases the room-leave question and destroys the view.
    void Dispose();
    void SetBackButtonAction(std::function<void()> action) override { ActionOnClickBackButton = std::move(action); }
    void SetSpecialButtonAction(std::function<void()> action) override { ActionOnClickSpecialButton = std::move(action); }
    void SetBackButtonActive(bool enable) override { SetActiveBackButton(enable); }
    void ChangeSelectFrame(OutGameUIFrameType type) override;
    void AddLock(OutGameUIHeaderFooterLockFlag flag) override;
    void RemoveLock(OutGameUIHeaderFooterLockFlag flag) override;
    void SetIntaractiveFooter(bool isInteractable) override;
    void SetSpecialBoxButtonState(SpecialBoxState state, float pointRatio) override;
    void SetSpecialBoxButtonSprite(const std::shared_ptr<Engine::Sprite>& sprite) override;
    void SetActiveBackButton(bool enable);

    std::function<void()> ActionOnClickBackButton;
    std::function<void()> ActionOnClickSpecialButton;

    OutGameUIFooterView* footerView() const { return footerView_.get(); }
    OutGameUIFrameType currentSelectFrame() const { return currentSelectFrame_; }
    OutGameUIHeaderFooterLockFlag lockFlag() const { return lockFlag_; }
    OutGameUIRoomLeaveQuestion& roomLeaveQuestion() { return roomLeave_; }

    // Whether the first story chapter has a section the player has not finished. No story part,
    // chapter or section in the master: nothing to invite to.
    static bool IsFirstChapterUnfinished();
    // A story section is finished once read, a quest section once cleared at least once.
    static bool IsAnySectionUnfinished(const Master::RecordList<Master::StorySection>& sections);

private:
    Engine::Task<void> OnClickElement(int index);
    Engine::Task<void> OnRoomLeaveOk(int index);
    void OnClickBackButton();
    void OnClickSpecialButton();

    OutGameUIFrameType currentSelectFrame_ = OutGameUIFrameType::Home;
    Engine::Ref<OutGameUIFooterView> footerView_;
    OutGameUIHeaderFooterLockFlag lockFlag_ = OutGameUIHeaderFooterLockFlag::None;
    OutGameUIRoomLeaveQuestion roomLeave_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Ovani::OutGame
