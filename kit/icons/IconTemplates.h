#pragma once
// The icon templates as the catalogue names them: each family registers a builder per template
// under the address its load path gives (lower case, without the template extension), and the
// builders make the nodes the views expect, as the editor would.
#include <string>
#include <string_view>

#include "app/ui/UiKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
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

// The nodes the shared part views expect, as the families' part templates lay them out.
Engine::Text* NumberLabel(Engine::SceneObject* parent, const char* name);
Engine::CanvasGroup* GroupNode(Engine::SceneObject* parent, const char* name);

// A tag: a coloured plate with its name.
template <class Part>
Engine::SceneObject* BuildTag(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {48, 20});
    Ui::Picture(part->sceneObject(), "Tag", Ui::Fill(), Engine::Color(0.9f, 0.8f, 0.2f, 1.0f));
    Ui::Label(part->sceneObject(), "Text", name, Ui::Fill(), Ui::Centred(14));
    return part->sceneObject();
}
// An acquisition effect with its in and hide clips, over the whole icon.
template <class Part>
Engine::SceneObject* BuildGetEffect(Engine::Scene& scene, const char* name, float size) {
    auto* part = BuildPart<Part>(scene, name, {size, size});
    part->effectAnimation = Ui::ClipPlayer(part->sceneObject(), {Ui::Clip("In", 0.5f), Ui::Clip("Hide", 0.2f)});
    return part->sceneObject();
}
// A part with one number label (counts, bonus numbers, ball time in seconds).
template <class Part>
Part* BuildNumberPart(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {64, 24});
    part->numText = NumberLabel(part->sceneObject(), "Num");
    return part;
}
// Level and skill level: the number under its root and the max mark under another.
template <class Part>
Engine::SceneObject* BuildLevelPart(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {64, 24});
    part->numberRoot = GroupNode(part->sceneObject(), "NumberRoot");
    part->numText = NumberLabel(part->numberRoot->sceneObject(), "Num");
    part->maxRoot = GroupNode(part->sceneObject(), "MaxRoot");
    Ui::Label(part->maxRoot->sceneObject(), "Max", "MAX", Ui::Fill(), Ui::Centred(16));
    return part->sceneObject();
}
template <class Part>
Engine::SceneObject* BuildGradePart(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {64, 24});
    part->normalGradeRoot = GroupNode(part->sceneObject(), "NormalGradeRoot");
    part->numText = NumberLabel(part->normalGradeRoot->sceneObject(), "Num");
    part->maxGradeRoot = GroupNode(part->sceneObject(), "MaxGradeRoot");
    Ui::Label(part->maxGradeRoot->sceneObject(), "Max", "MAX", Ui::Fill(), Ui::Centred(16));
    return part->sceneObject();
}
template <class Part>
Engine::SceneObject* BuildRarityPart(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {64, 20});
    part->rarity3Root = GroupNode(part->sceneObject(), "Rarity3");
    part->rarity4Root = GroupNode(part->sceneObject(), "Rarity4");
    part->rarity5Root = GroupNode(part->sceneObject(), "Rarity5");
    Ui::Label(part->rarity3Root->sceneObject(), "Stars", "***", Ui::Fill(), Ui::Centred(16));
    Ui::Label(part->rarity4Root->sceneObject(), "Stars", "****", Ui::Fill(), Ui::Centred(16));
    Ui::Label(part->rarity5Root->sceneObject(), "Stars", "*****", Ui::Fill(), Ui::Centred(16));
    return part->sceneObject();
}
template <class Part>
Engine::SceneObject* BuildStatusPart(Engine::Scene& scene, const char* name) {
    auto* part = BuildPart<Part>(scene, name, {96, 24});
    part->statusText = Ui::Label(part->sceneObject(), "Label", "", Ui::Box({-24, 0}, {48, 24}), Ui::Centred(14));
    part->numText = Ui::Label(part->sceneObject(), "Num", "", Ui::Box({24, 0}, {48, 24}), Ui::Centred(16));
    return part->sceneObject();
}
template <class Part>
Engine::SceneObject* BuildEventBonusPart(Engine::Scene& scene, const char* name) {
    auto* part = BuildNumberPart<Part>(scene, name);
    part->eventCoinImage = Ui::Picture(part->sceneObject(), "EventCoin", Ui::Box({-40, 0}, {20, 20}));
    return part->sceneObject();
}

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
