#pragma once
// The card illustration service's own templates, as the content names them: the service (its
// render camera and the root its pictures hang under) and one animated picture, which every
// card's illustration entry of the content builds.
#include <string_view>

namespace Engine {
class Templates;
}

namespace Ovani::Battle {

// The builder address of one card's picture (every card's illustration asset names it).
inline constexpr std::string_view kCardIllustBuilder = "battle/cardillust";
// The builder address of the service itself.
inline constexpr std::string_view kCardIllustManagerBuilder = "battle/cardillustmanager";

void RegisterCardIllustTemplates(Engine::Templates& templates);

}  // namespace Ovani::Battle
