#pragma once
// The base of every part view of every icon family: a component on the root of its own
// template, drawn through one canvas group. Initialize returns it to its pooled look; the
// factories call it whenever they take a part off an icon.
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Ovani {

class IconPartsView : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    virtual void Initialize() = 0;
    virtual void SetVisible(bool isVisible);
    bool IsShown() const;
    OVANI_REFS(IconPartsView, canvasGroup)

protected:
    IconPartsView() = default;
    IconPartsView(const IconPartsView&) = default;
};

}  // namespace Ovani
