#pragma once
// The animated button core with a press gesture on top: a press and release over the button is
// a click, a press held for longPressThresholdTime starts a long press (only while a long-press
// start action is set), whose release runs the end action and no click. A release away from
// the button plays "Highlighted_Out" and runs nothing but a started long press's end action.
// Time is counted in frame time, so a paused game pauses the gesture too.
//
// Pointer notifications are filtered by the gesture's state as they arrive: a down only starts a
// press from rest, an up only ends a running press or long press, a click only counts during a
// plain press (so a long press's release is no click). The core's own record of the frame's last
// notification is not used.
#include <functional>

#include "app/ui/PointerTriggerButton.h"

namespace Ovani {

class PressGestureButton : public PointerTriggerButton {
public:
    enum class PressState { None = 0, Press = 1, LongPress = 2 };

    // Press time after which a long press starts.
    float longPressThresholdTime = 0.5f;

    void SetOnLongPressAction(std::function<void()> startAction, std::function<void()> endAction) {
        onLongPressStartAction_ = std::move(startAction);
        onLongPressEndAction_ = std::move(endAction);
    }
    // Clears the click and both long-press actions.
    void ResetAction();

    PressState pressState() const { return pressState_; }
    float pressTime() const { return pressTime_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    PressGestureButton() = default;
    PressGestureButton(const PressGestureButton& other);
    // Ends a running gesture without running any action: the layout does it on a state change.
    void CancelPress();
    // Forgets the pointer notification waiting for the next frame and leaves the gesture's
    // state as it is.
    void DropPendingTrigger();

private:
    // A pointer notification as the gesture's state lets it through; a refused one leaves the
    // frame's earlier notification standing.
    void Notify(TriggerState s);
    std::shared_ptr<Engine::CompositeDisposable> gestureSubscriptions_;
    TriggerState gestureTrigger_ = TriggerState::None;
    std::function<void()> onLongPressStartAction_;
    std::function<void()> onLongPressEndAction_;
    PressState pressState_ = PressState::None;
    float pressTime_ = 0.0f;
};

}  // namespace Ovani
