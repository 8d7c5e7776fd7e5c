#pragma once
// Modal windows: screens over the frame that stack on each other. The shell plays its show and
// hide clips (chosen by the modal's depth) and fades out when covered; the manager's modal stack
// decides everything around it.
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "outgame/window/OutGameUIBaseWindowPresenter.h"

namespace Ovani::OutGame {

class OutGameUIModalWindow : public OutGameUIBaseWindow {
public:
    static constexpr const char* InAnimationName = "In_";
    static constexpr const char* OutAnimationName = "Out_";

    Engine::Ref<Engine::Animation> windowAnimation;
    std::vector<std::shared_ptr<Engine::AnimationClip>> inAnimationClips;
    std::vector<std::shared_ptr<Engine::AnimationClip>> outAnimationClips;

    // Invisible, and the clips registered as In_0, In_1, ... and Out_0, Out_1, ...
    void Initialize() override;
    void SetWindowView(OutGameUIWindowView* view) { AttachView(view); }
    OutGameUIWindowView* view() const { return baseView(); }

    // activeModalCount: this modal's depth (1 = directly over the frame). A shell without clips
    // shows and hides at once.
    Engine::Task<void> Show(bool isAnimation, int activeModalCount);
    Engine::Task<void> Hide(bool isAnimation, int activeModalCount);
    // The fade of a covered modal: touches off at once, alpha falling linearly to exactly 0.
    Engine::Task<void> CanvasHideAnimation(float time);
    // The clip last started by Show or Hide ("" before any).
    const std::string& lastClip() const { return lastClip_; }

    OVANI_REFS(OutGameUIModalWindow, windowAnimation)

private:
    Engine::Task<void> PlayAndWait(const std::string& name);
    std::string lastClip_;
};

class OutGameUIModalWindowPresenter : public OutGameUIBaseWindowPresenter {
public:
    Engine::Task<void> LoadWindow() override;
    Engine::Task<void> Show(bool isAnimation) override;
    Engine::Task<void> Hide(bool isAnimation, bool isCheckFrameRaycast);
    // A shown modal is first hidden without animation, so the stack never keeps a presenter
    // whose shell is gone.
    void Dispose() override;
    // True when the screen shows a background of its own (the manager then shows none).
    virtual bool SetOverrideBackground(bool isAnimation);

    OutGameUIModalWindow* modalWindow() const { return modalWindow_.get(); }

protected:
    Engine::Task<void> LoadView() override { return LoadModalView(); }
    Engine::Task<void> OnWillShow() override { return OnWillShowModal(); }
    void OnShow() override { OnShowModal(); }
    Engine::Task<void> OnWillHide() override;
    void OnHide() override { OnHideModal(); }

    virtual Engine::Task<void> LoadModalView() = 0;
    virtual Engine::Task<void> OnWillShowModal() = 0;
    virtual void OnShowModal() = 0;
    virtual Engine::Task<void> OnWillHideModal() = 0;
    virtual void OnHideModal() = 0;

    Engine::Ref<OutGameUIModalWindow> modalWindow_;
};

}  // namespace Ovani::OutGame
