/*
 * Builds a centred row of page dots under a parent, each with a white "On" and a grey "Off"
 * picture, for a pager to switch. Neither picture is enabled or disabled here; that is left to
 * set_IsOn.
 */
#include "kit/widgets/PageDots.h"

#include <string>

#include "app/ui/UiKit.h"

namespace Ovani::Widgets {

std::vector<Engine::Ref<OutGameUIPageInfoItemView>> PageDots(Engine::SceneObject* parent, int count, Engine::Vector2 centre) {
    std::vector<Engine::Ref<OutGameUIPageInfoItemView>> dots;
    for (int i = 0; i < count; ++i) {
        // Dots stand 40 apart around the centre: with centre.x 100, three dots land at 60, 100 and
        // 140, and two at 80 and 120.
        const float x = centre.x + 40.0f * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f);
        Engine::SceneObject* dot = Ui::Node(parent, "PageDot" + std::to_string(i), Ui::Box({x, centre.y}, {24, 24}));
        auto* item = dot->AddComponent<OutGameUIPageInfoItemView>();
        item->onImage = Engine::Ref<Engine::Image>(Ui::Picture(dot, "On", Ui::Fill(), Engine::Color(1, 1, 1, 1)));
        item->offImage = Engine::Ref<Engine::Image>(Ui::Picture(dot, "Off", Ui::Fill(), Engine::Color(0.4f, 0.4f, 0.4f, 1)));
        // Keeps the dots from catching pointer input meant for what lies beneath.
        item->onImage->raycastTarget = false;
        item->offImage->raycastTarget = false;
        dots.emplace_back(item);
    }
    return dots;
}

}  // namespace Ovani::Widgets
