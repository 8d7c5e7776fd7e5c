/*
 * Adds a press state machine to the base button. Pointer callbacks go through Notify, which keeps
 * only what the current pressState_ allows; Update then moves the state, counts the press time and
 * runs the actions. Start subscribes separately from the base class, whose own subscriptions stay
 * active, so Update replaces the base step and clears the base state each time it runs.
 */
#include "app/ui/PressGestureButton.h"

#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

// The copy keeps the threshold but starts at rest, without long-press actions and without
// subscriptions until its own Start.
PressGestureButton::PressGestureButton(const PressGestureButton& other)
    : PointerTriggerButton(other), longPressThresholdTime(other.longPressThresholdTime) {}

void PressGestureButton::ResetAction() {
    SetOnClickAction(nullptr);
    onLongPressStartAction_ = nullptr;
    onLongPressEndAction_ = nullptr;
}

void PressGestureButton::Notify(TriggerState s) {
    WakeSteps();
    switch (s) {
        case TriggerState::Down:
            if (pressState_ == PressState::None) gestureTrigger_ = s;
            break;
        case TriggerState::Up:
            if (pressState_ != PressState::None) gestureTrigger_ = s;
            break;
        case TriggerState::Click:
            // pressState_ does not move until Update, so an up followed by a click before the next
            // step ends as a click. During a long press the click is refused and the up stands.
            if (pressState_ == PressState::Press) gestureTrigger_ = s;
            break;
        default:
            break;
    }
}

void PressGestureButton::Start() {
    gestureSubscriptions_ = std::make_shared<Engine::CompositeDisposable>();
    Engine::SceneObject* node = sceneObject();
    auto up = upTrigger ? upTrigger->OnPointerUpAsObservable() : Engine::OnPointerUpAsObservable(node);
    auto down = downTrigger ? downTrigger->OnPointerDownAsObservable() : Engine::OnPointerDownAsObservable(node);
    auto click = clickTrigger ? clickTrigger->OnPointerClickAsObservable() : Engine::OnPointerClickAsObservable(node);
    gestureSubscriptions_->Add(up.Subscribe([this](const Engine::PointerEventData&) { Notify(TriggerState::Up); }));
    gestureSubscriptions_->Add(down.Subscribe([this](const Engine::PointerEventData&) { Notify(TriggerState::Down); }));
    gestureSubscriptions_->Add(click.Subscribe([this](const Engine::PointerEventData&) { Notify(TriggerState::Click); }));
    PointerTriggerButton::Start();
}

void PressGestureButton::OnDestroy() {
    if (gestureSubscriptions_) gestureSubscriptions_->Dispose();
    PointerTriggerButton::OnDestroy();
}

void PressGestureButton::CancelPress() {
    set_triggerState(TriggerState::None);
    gestureTrigger_ = TriggerState::None;
    // pressTime_ may keep its old value here, because it grows only in Press and Update zeroes it
    // when the next press begins.
    pressState_ = PressState::None;
}

void PressGestureButton::DropPendingTrigger() {
    set_triggerState(TriggerState::None);
    gestureTrigger_ = TriggerState::None;
}

void PressGestureButton::Update() {
    // Time is added before the notification is handled, so the step that starts a press counts
    // nothing. With frames of 0.25 s and the default threshold of 0.5, the down step leaves 0, the
    // next gives 0.25 and the one after reaches 0.5 and starts the long press.
    if (pressState_ == PressState::Press) pressTime_ += Engine::Time::deltaTime();
    const TriggerState state = gestureTrigger_;
    gestureTrigger_ = TriggerState::None;
    set_triggerState(TriggerState::None);
    switch (state) {
        case TriggerState::Click:
            pressState_ = PressState::None;
            pressTime_ = 0.0f;
            SetTrigger(PressedTriggerName);
            RunClickAction();
            break;
        case TriggerState::Up:
            if (pressState_ == PressState::LongPress) {
                if (auto end = onLongPressEndAction_) end();
            }
            pressState_ = PressState::None;
            pressTime_ = 0.0f;
            SetTrigger(HighlightedOutTriggerName);
            break;
        case TriggerState::Down:
            pressState_ = PressState::Press;
            pressTime_ = 0.0f;
            SetTrigger(HighlightedTriggerName);
            break;
        default:
            break;
    }
    // Checked after the switch, so a release or click handled in this step has already left Press
    // and cannot start a long press, even if the threshold was crossed in the same step. Without a
    // start action the state stays Press however long the hold, and a click still counts.
    if (pressState_ == PressState::Press && onLongPressStartAction_ && longPressThresholdTime <= pressTime_) {
        // A copy: the action may replace the actions or return the button to its pool.
        if (auto start = onLongPressStartAction_) start();
        pressState_ = PressState::LongPress;
    }
    // At rest with nothing waiting, the button leaves the frame's pass until a pointer event.
    if (pressState_ == PressState::None && gestureTrigger_ == TriggerState::None && triggerState() == TriggerState::None)
        SleepSteps();
}

}  // namespace Ovani
