#pragma once
// The header's and the footer's view templates, built with the screen kit.
namespace Engine {
class Templates;
}

namespace Ovani::OutGame {

namespace BarTemplates {
inline constexpr const char* Header = "outgame/window/HeaderView";
inline constexpr const char* Footer = "outgame/window/FooterView";
}  // namespace BarTemplates

void RegisterBarTemplates(Engine::Templates& templates);

}  // namespace Ovani::OutGame
