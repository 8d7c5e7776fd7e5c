/*
 * Turns template load paths into builder addresses and makes the nodes that icon templates share,
 * with the base icon's views wired to them.
 */
#include "kit/icons/IconTemplates.h"

#include <cctype>

namespace Ovani::IconTemplates {

std::string BuilderAddress(std::string_view loadPath) {
    std::string out(loadPath);
    // Only an ending is cut: "a.prefab" gives "a", while "a.prefab.bak" keeps its full length.
    if (const size_t dot = out.rfind(".prefab"); dot != std::string::npos && dot + 7 == out.size()) out.resize(dot);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Engine::Text* NumberLabel(Engine::SceneObject* parent, const char* name) {
    return Ui::Label(parent, name, "", Ui::Fill(), Ui::Centred(20));
}

Engine::CanvasGroup* GroupNode(Engine::SceneObject* parent, const char* name) {
    return Ui::Node(parent, name)->AddComponent<Engine::CanvasGroup>();
}

void WireBaseIcon(BaseIconView& view, Engine::SceneObject& root, float size) {
    (void)size;
    view.canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    view.baseRectTransform = root.rectTransform();
    Engine::Image* picture = Ui::Picture(&root, "Image");
    // Made after the picture, so it draws over it once shown.
    Engine::Image* grey = Ui::Picture(&root, "DisabledImage", Ui::Fill(), Engine::Color(0.45f, 0.45f, 0.45f, 1.0f));
    grey->raycastTarget = false;  // the picture below takes the touches
    grey->sceneObject()->SetActive(false);
    view.image = picture;
    view.disabledImage = grey;
    Ui::WireAnimatedButton(view, *picture);
    view.CaptureDesignSize();
}

}  // namespace Ovani::IconTemplates
