/*
 * Splits the work in two: a part's event knows how to play its own steps, while a setting holds
 * the part's delays and window-sync flag, so the timing stays outside the part. The group keeps
 * fixed and optional settings in separate lists and declares one task per setting for the entrance
 * and one for the loop. Only the loop task is handed a cancellation token.
 */
#pragma once
// The entrance, idle-loop and shown-state animations of a window's parts. Each part carries a
// transition event; the content view's group lists the parts with their timing and starts,
// counts, loops and stops them for the whole view.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"

namespace Ovani::OutGame {

// InWithAnimation is the only step that returns a task, so it is the only one a caller can await.
// A concrete part must override all five.
class OutGameUITransitionEventBase : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual Engine::Task<void> InWithAnimation() = 0;
    virtual void In() = 0;
    virtual void PlayLoop() = 0;
    virtual void StopLoop() = 0;
};

// Plays named clips of the part's clip player; an empty name plays nothing for that step.
class OutGameUITransitionEventAnimation : public OutGameUITransitionEventBase {
public:
    Engine::Ref<Engine::Animation> animationComponent;
    std::string initializeAnimationClipName;
    std::string inAnimationClipName;
    std::string normalAnimationClipName;
    std::string loopAnimationClipName;

    void Initialize() override;
    Engine::Task<void> InWithAnimation() override;
    void In() override;
    void PlayLoop() override;
    void StopLoop() override;

    OVANI_REFS(OutGameUITransitionEventAnimation, animationComponent)
};

struct OutGameUITransitionEventSetting {
    OutGameUITransitionEventSetting() = default;
    // Two parameters share their names with members: in the initializer list the name outside the
    // parentheses is the member and the one inside is the argument.
    OutGameUITransitionEventSetting(OutGameUITransitionEventBase* eventBase, bool isInEventSyncWindowAnim, float inDelay,
                                    float loopDelay)
        : outGameUITransitionEvent(eventBase), isInEventSyncWindowAnim(isInEventSyncWindowAnim), inDelay(inDelay),
          loopDelay(loopDelay) {}

    Engine::Ref<OutGameUITransitionEventBase> outGameUITransitionEvent;
    bool isInEventSyncWindowAnim = false;
    float inDelay = 0.0f;
    float loopDelay = 0.0f;

    OutGameUITransitionEventBase* OutGameUITransitionEvent() const { return outGameUITransitionEvent.get(); }
    bool IsInEventSyncWindowAnim() const { return isInEventSyncWindowAnim; }
    float InDelay() const { return inDelay; }
    float LoopDelay() const { return loopDelay; }
};

class OutGameUITransitionEventGroup : public Engine::Component {
public:
    using SettingPtr = std::shared_ptr<OutGameUITransitionEventSetting>;
    // Settings are shared pointers, so a caller that adds an optional one can keep the same object
    // and pass it back for removal.
    std::vector<SettingPtr> partsEventSettings;
    std::vector<SettingPtr> optionalPartsEventSettings;

    void Initialize();
    void In();
    // Returns nothing to await, unlike the parts' method of the same name; WaitInAnimation is the
    // group's awaitable.
    void InWithAnimation(bool isInEventSyncWindowAnim);
    Engine::Task<void> WaitInAnimation();
    void PlayLoop();
    void StopLoop();
    void AddOptionalPartsEventSetting(const SettingPtr& setting);
    void RemoveOptionalPartsEventSetting(const SettingPtr& setting);

    int animationCount() const { return animationCount_; }
    void OnDestroy() override;

private:
    // Declared without a body, so it can be instantiated only where its definition is visible.
    template <class F>
    void ForEach(F&& f);
    Engine::Task<void> RunEntrance(SettingPtr setting);
    // The pointer comes by value: the call holds its own share of the setting, which is not freed
    // if a list drops it meanwhile.
    Engine::Task<void> RunLoop(SettingPtr setting, Engine::CancellationToken token);
    void DropToken();

    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    int animationCount_ = 0;
};

}  // namespace Ovani::OutGame
