#pragma once
// One parallax layer of a scrolling list: the list's owner stretches the layer to the list's
// height and moves it by the list's scroll value times the offset, so it drifts slower or faster
// than the list itself.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Ovani {

class OutGameUIParallaxContentView : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rootTransform;
    float endPosintPxOffset = 1.0f;

    Engine::RectTransform* ParallaxTransform() const { return rootTransform.get(); }
    float EndPosintPxOffset() const { return endPosintPxOffset; }

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIParallaxContentView, rootTransform)
};

}  // namespace Ovani
