#pragma once
// The part views every icon family has in the same form, each a kind of its family's part base:
// a tag, only shown or hidden (Bit makes each tag a kind of its own), and an acquisition effect,
// which plays its in clip when shown and its hide clip when hidden.
#include <string>

#include "engine/anim/Animation.h"
#include "kit/icons/IconPartsView.h"

namespace Ovani {

template <class Family, int Bit>
class IconTagView final : public Family {
public:
    void Initialize() override { this->SetVisible(false); }
};

template <class Family>
class IconGetEffectView : public Family {
public:
    Engine::Ref<Engine::Animation> effectAnimation;
    std::string inAnimationClipName = "In";
    std::string hideAnimationClipName = "Hide";
    void Initialize() override { SetVisible(false); }
    void SetVisible(bool isVisible) override {
        if (Engine::Animation* a = effectAnimation.get()) {
            a->Stop();
            a->Play(isVisible ? inAnimationClipName : hideAnimationClipName);
        }
        Family::SetVisible(isVisible);
    }
    OVANI_REFS(IconGetEffectView, effectAnimation)
};

}  // namespace Ovani
