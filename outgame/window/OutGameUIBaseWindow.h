#pragma once
// The pieces every out-game window is made of: a shell (one kind per window family) that owns the
// canvas group through which the whole window fades and takes touches, and a content view whose
// parts play their entrance, idle-loop and shown-state animations through its event group.
#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "outgame/window/OutGameUITransitionEvent.h"

namespace Engine {
class RectTransform;
}

namespace Ovani::OutGame {

class OutGameUIWindowView : public Engine::Component {
public:
    // May be absent: then the view has no animated parts.
    Engine::Ref<OutGameUITransitionEventGroup> eventGroup;

    void InitializeIn();
    void In();
    void InWithAnimation(bool isInEventSyncWindowAnim);
    Engine::Task<void> WaitInAnimations();
    void PlayLoop();
    void StopLoop();
    // A view that registers run-time parts has a group.
    void AddOptionalPartsEventSetting(const OutGameUITransitionEventGroup::SettingPtr& setting);
    void RemoveOptionalPartsEventSetting(const OutGameUITransitionEventGroup::SettingPtr& setting);

    OVANI_REFS(OutGameUIWindowView, eventGroup)
};

class OutGameUIBaseWindow : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Runs once, when the presenter takes the shell: invisible and untouchable.
    virtual void Initialize();
    // Alpha 1 or 0 and touches on or off, each written only when it changes.
    void SetVisible(bool isVisible);

    // The content's forwards, for a shell with a view attached (nothing otherwise).
    OutGameUIWindowView* baseView() const { return view_.get(); }
    void In();
    void InitializeViewIn();
    void InWithAnimation(bool isInEventSyncWindowAnim);
    Engine::Task<void> WaitInAnimations();
    void PlayLoop();
    void StopLoop();
    // Detaches the view reference (the view goes with the shell's object).
    virtual void Dispose() { view_.reset(); }

    OVANI_REFS(OutGameUIBaseWindow, canvasGroup, viewRoot, view_)

    Engine::Ref<Engine::SceneObject> viewRoot;

protected:
    // Stores the view and puts it under the view root at its local placement.
    void AttachView(OutGameUIWindowView* view);
    Engine::Ref<OutGameUIWindowView> view_;
};

// Fades the group from alpha 1 to exactly 0 over time seconds, one step a frame after the call,
// linearly with the frames' elapsed time; its touch blocking is left as it is.
Engine::Task<void> FadeCanvasOut(Engine::Ref<Engine::CanvasGroup> group, float time);

// The inset of a full-screen or production content on a phone taller than 9:16: 34 at the
// bottom and 54 at the top; none on wider screens. The horizontal offsets are kept.
void FitContentsToSafeArea(Engine::RectTransform* contents, int screenWidth, int screenHeight);

}  // namespace Ovani::OutGame
