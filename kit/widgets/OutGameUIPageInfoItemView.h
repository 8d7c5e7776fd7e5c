#pragma once
// One dot of a pager's page indicator: the "on" picture while its page is current, the "off"
// picture otherwise.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

class OutGameUIPageInfoItemView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> onImage;
    Engine::Ref<Engine::Image> offImage;

    void set_IsOn(bool value) {
        if (onImage) onImage->set_enabled(value);
        if (offImage) offImage->set_enabled(!value);
    }

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIPageInfoItemView, onImage, offImage)
};

}  // namespace Ovani
