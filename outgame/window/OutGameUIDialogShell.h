#pragma once
// The dialog family's shell template, as the editor would lay it out: the dim, the frame with
// its header (title) and footer (a centred row of buttons), the content's root between them,
// the show and hide clips and the three button templates, parked in a node that never shows.
namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::OutGame {

namespace DialogShellNames {
inline constexpr const char* Frame = "DialogBase";
inline constexpr const char* Title = "Title";
inline constexpr const char* Footer = "Footer";
inline constexpr const char* ViewRoot = "ViewRoot";
// The footer's buttons keep their template's name.
inline constexpr const char* PositiveButton = "PositiveButton";
inline constexpr const char* NegativeButton = "NegativeButton";
inline constexpr const char* CommonButton = "CommonButton";
}  // namespace DialogShellNames

namespace DialogShellLayout {
inline constexpr float HeaderHeight = 110.0f;
inline constexpr float FooterHeight = 170.0f;
inline constexpr float HorizontalMargin = 40.0f;
inline constexpr float ShowSeconds = 0.2f;
inline constexpr float HideSeconds = 0.15f;
}  // namespace DialogShellLayout

Engine::SceneObject* BuildDialogShell(Engine::Scene& scene);

}  // namespace Ovani::OutGame
