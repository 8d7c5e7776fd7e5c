#pragma once
// The content of the simple text and action dialogs (and of other dialogs that show one body
// text): the message, which may hold line breaks.
#include <string>

#include "outgame/window/OutGameUIDialogWindow.h"

namespace Engine {
class Scene;
}

namespace Ovani::OutGame {

class OutGameUISimpleTextDialogWindowView : public OutGameUIDialogWindowView {
public:
    Engine::Ref<Engine::Text> bodyText;

    void SetText(const std::string& text);

    OVANI_REFS(OutGameUISimpleTextDialogWindowView, bodyText)
};

namespace SimpleTextDialogNames {
inline constexpr const char* Body = "BodyText";
}

// The content template: a body of 760 x 360 with a centred, wrapping text.
inline constexpr const char* kSimpleTextDialogViewTemplate = "outgame/window/SimpleTextDialogView";
Engine::SceneObject* BuildSimpleTextDialogView(Engine::Scene& scene);

}  // namespace Ovani::OutGame
