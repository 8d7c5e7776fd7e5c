#pragma once
// The home frame's templates, built with the screen kit: its view and one banner page.
namespace Engine {
class Templates;
}

namespace Ovani::OutGame {

namespace HomeTemplates {
inline constexpr const char* View = "outgame/home/HomeView";
inline constexpr const char* BannerParts = "outgame/home/HomeBannerParts";
}  // namespace HomeTemplates

void RegisterHomeTemplates(Engine::Templates& templates);

}  // namespace Ovani::OutGame
