#pragma once
// The shared core of the game's animated buttons: three pointer streams (down, up, click) record
// the frame's last pointer event, and the button's own per-frame step turns it into an animator
// trigger and, for a click, the click action. So only the last pointer event of a frame counts,
// and the click action runs at most once a frame, after the event system's pass. What the
// button looks like when it is (not) interactable is the subclass's layout.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Reactive.h"

namespace Ovani {

enum class ButtonTriggerState { None = 0, Normal = 1, Down = 2, Up = 3, Click = 4 };

class PointerTriggerButton : public Engine::Component {
public:
    using TriggerState = ButtonTriggerState;
    static constexpr const char* NormalTriggerName = "Normal";
    static constexpr const char* HighlightedTriggerName = "Highlighted";
    static constexpr const char* HighlightedOutTriggerName = "Highlighted_Out";
    static constexpr const char* PressedTriggerName = "Pressed";

    // Set in the editor; an unset trigger is taken from (or added to) the button's own node.
    Engine::Ref<Engine::ObservablePointerUpTrigger> upTrigger;
    Engine::Ref<Engine::ObservablePointerDownTrigger> downTrigger;
    Engine::Ref<Engine::ObservablePointerClickTrigger> clickTrigger;
    Engine::Ref<Engine::Animator> animator;
    // The graphic that receives the button's touches.
    Engine::Ref<Engine::Graphic> raycastDetector;

    bool Interactable() const { return interactable_; }
    void set_Interactable(bool value) { SetInteractable(value); }
    // A new value is stored and the layout applied; the same value changes nothing. Virtual so
    // that a button whose label follows the state (a tab) sees every call.
    virtual void SetInteractable(bool value);
    // Replaces the single click action (an empty one removes it).
    void SetOnClickAction(std::function<void()> action) { onClickAction_ = std::move(action); }
    bool hasClickAction() const { return static_cast<bool>(onClickAction_); }
    TriggerState triggerState() const { return triggerState_; }
    // Resets every trigger parameter of the animator.
    void ResetTriggers();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    OVANI_REFS(PointerTriggerButton, upTrigger, downTrigger, clickTrigger, animator, raycastDetector)

protected:
    PointerTriggerButton() = default;
    PointerTriggerButton(const PointerTriggerButton& other);
    virtual void ApplyLayout() = 0;
    void SetTrigger(const char* name);
    // Lets the hit area receive touches or not.
    void SetHitArea(bool receives);
    void set_triggerState(TriggerState s) { triggerState_ = s; }
    void RunClickAction();

private:
    void Subscribe();
    bool interactable_ = true;
    TriggerState triggerState_ = TriggerState::None;
    std::function<void()> onClickAction_;
    std::shared_ptr<Engine::CompositeDisposable> disposables_;
};

}  // namespace Ovani
