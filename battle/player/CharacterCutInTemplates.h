#pragma once
// The character cut-ins' own templates, as the battle's content names them: one animated figure
// (with its camera) that every character's figure entry builds, and one cut-in view (raw image
// over a background and a frame) that every layout's entry builds; and the manager's object of the
// battle screen, with the root its figures hang under and the stash its views are parked in.
#include <string_view>

namespace Engine {
class Scene;
class SceneObject;
class Templates;
}  // namespace Engine

namespace Ovani::Battle {

inline constexpr std::string_view kCutInFigureBuilder = "battle/cutinfigure";
inline constexpr std::string_view kCutInViewBuilder = "battle/cutinview";

void RegisterCharacterCutInTemplates(Engine::Templates& templates);

// The battle screen's cut-in manager, woken in `scene`.
Engine::SceneObject* BuildCharacterCutInManager(Engine::Scene& scene);

}  // namespace Ovani::Battle
