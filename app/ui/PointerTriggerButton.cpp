/*
 * Turns pointer events into animator triggers and a click action in two phases. Start subscribes
 * to up, down and click; each callback only overwrites triggerState_ and wakes the step, and the
 * next Update consumes that state, acts on it and goes back to sleep. Subclasses supply
 * ApplyLayout, which runs at Start and again whenever the interactable flag changes.
 */
#include "app/ui/PointerTriggerButton.h"

#include "engine/scene/SceneObject.h"

namespace Ovani {

// A copy takes the references and the interactable flag, but not the click action, the pending
// state or the subscriptions. The subscribed callbacks capture the original's this, so the copy
// has to subscribe for itself in Start.
PointerTriggerButton::PointerTriggerButton(const PointerTriggerButton& other)
    : Engine::Component(other),
      upTrigger(other.upTrigger),
      downTrigger(other.downTrigger),
      clickTrigger(other.clickTrigger),
      animator(other.animator),
      raycastDetector(other.raycastDetector),
      interactable_(other.interactable_) {}

void PointerTriggerButton::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    ApplyLayout();
}

void PointerTriggerButton::ResetTriggers() {
    Engine::Animator* a = animator.get();
    if (!a) return;
    for (const auto& p : a->parameters())
        if (p.type == Engine::AnimatorControllerParameterType::Trigger) a->ResetTrigger(p.name);
}

void PointerTriggerButton::SetTrigger(const char* name) {
    if (Engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void PointerTriggerButton::SetHitArea(bool receives) {
    if (Engine::Graphic* g = raycastDetector.get()) g->raycastTarget = receives;
}

void PointerTriggerButton::RunClickAction() {
    // A copy: the action may replace itself or destroy the button.
    if (auto action = onClickAction_) action();
}

void PointerTriggerButton::Subscribe() {
    disposables_ = std::make_shared<Engine::CompositeDisposable>();
    Engine::SceneObject* node = sceneObject();
    auto up = upTrigger ? upTrigger->OnPointerUpAsObservable() : Engine::OnPointerUpAsObservable(node);
    auto down = downTrigger ? downTrigger->OnPointerDownAsObservable() : Engine::OnPointerDownAsObservable(node);
    auto click = clickTrigger ? clickTrigger->OnPointerClickAsObservable() : Engine::OnPointerClickAsObservable(node);
    disposables_->Add(up.Subscribe([this](const Engine::PointerEventData&) {
        triggerState_ = TriggerState::Up;
        WakeSteps();
    }));
    disposables_->Add(down.Subscribe([this](const Engine::PointerEventData&) {
        triggerState_ = TriggerState::Down;
        WakeSteps();
    }));
    disposables_->Add(click.Subscribe([this](const Engine::PointerEventData&) {
        triggerState_ = TriggerState::Click;
        WakeSteps();
    }));
}

void PointerTriggerButton::Start() {
    Subscribe();
    ApplyLayout();
}

void PointerTriggerButton::Update() {
    const TriggerState state = triggerState_;
    // Cleared before the switch, so a pointer event recorded while the click action runs is kept
    // for the next step instead of being wiped.
    triggerState_ = TriggerState::None;
    switch (state) {
        case TriggerState::Click:
            SetTrigger(PressedTriggerName);
            RunClickAction();
            break;
        case TriggerState::Up:
            SetTrigger(HighlightedOutTriggerName);
            break;
        case TriggerState::Down:
            SetTrigger(HighlightedTriggerName);
            break;
        default:
            break;
    }
    // Nothing to turn into a trigger until the next pointer event wakes the button.
    if (triggerState_ == TriggerState::None) SleepSteps();
}

void PointerTriggerButton::OnDestroy() {
    onClickAction_ = nullptr;
    // The callbacks hold a bare this, so they must not outlive the button. The pointer is still
    // null if Start never ran.
    if (disposables_) disposables_->Dispose();
}

}  // namespace Ovani
