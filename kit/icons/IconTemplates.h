#pragma once
// The icon templates as the catalogue names them: each family registers a builder per template
// under the address its load path gives (lower case, without the template extension), and the
// builders make the nodes the views expect, as the editor would.
#include <string>
#include <string_view>

#include "app/ui/UiKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kit/icons/PartedIconView.h"

namespace Ovani::IconTemplates {

// "UI/Common/Icon/CardIcon/cardicon.prefab" -> "ui/common/icon/cardicon/cardicon"
std::string BuilderAddress(std::string_view loadPath);

// A base icon of design size `size`: the picture, its greyed copy (hidden), the hit area, the
// group and animator, and one locator per part bit (named by `locatorNames`, empty for none).
// Locators listed in `behind` draw behind the picture.
template <class View>
View* BuildBaseIcon(Engine::Scene& scene, const std::string& name, float size, const char* const* locatorNames,
                    uint32_t behind);

// A part's root: a node with a group and the view component, sized `size`.
template <class Part>
Part* BuildPart(Engine::Scene& scene, const std::string& name, Engine::Vector2 size) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    Ui::Place(*root, Ui::Box({0, 0}, size));
    auto* part = root->AddComponent<Part>();
    part->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
    return part;
}

// The parts common to every base icon, wired onto `view`.
void WireBaseIcon(BaseIconView& view, Engine::SceneObject& root, float size);

template <class View>
View* BuildBaseIcon(Engine::Scene& scene, const std::string& name, float size, const char* const* locatorNames,
                    uint32_t behind) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    Ui::Place(*root, Ui::Box({0, 0}, {size, size}));
    auto* view = root->AddComponent<View>();
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit)
        if (locatorNames[bit] && (behind & (uint32_t{1} << bit)))
            view->locators[static_cast<size_t>(bit)] = Ui::Node(root, locatorNames[bit])->transform();
    WireBaseIcon(*view, *root, size);
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit)
        if (locatorNames[bit] && !(behind & (uint32_t{1} << bit)))
            view->locators[static_cast<size_t>(bit)] = Ui::Node(root, locatorNames[bit])->transform();
    return view;
}

}  // namespace Ovani::IconTemplates
