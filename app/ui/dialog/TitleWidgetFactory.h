#pragma once
// Builds the title widgets as the scene editor lays them out, for the title, new-user and comic
// screens (and their tests).
#include <string>

#include "app/ui/dialog/TitleBaseDialogController.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/math/Vector.h"

namespace Ovani {

// A button node `name` with an image hit area and the buttons' animator.
TitleUICommonButton* CreateTitleButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                       Engine::Vector2 size);

// Fills a dialog node with what the base dialog needs: a canvas group on the node, a full-screen
// "TouchGuard" image (dim colour given), a "Contents" child and the "DialogIn"/"DialogOut" clips
// of the given lengths; then initialises the dialog (hidden).
void SetUpTitleDialog(TitleBaseDialogController& dialog, Engine::Color guardColor = Engine::Color(0, 0, 0, 0.6f),
                      float inSeconds = 0.2f, float outSeconds = 0.2f);

}  // namespace Ovani
