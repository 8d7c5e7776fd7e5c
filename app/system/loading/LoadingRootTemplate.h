#pragma once
// The overlay root the loading windows instantiate: one screen-space canvas holding, in drawing
// order, the battle loading screen, the out-game cover, the tips screen and the spinner, each
// under its own canvas group, with their clips. Registered as a template so that the asset
// catalogue can name it like any other object asset.
#include <string_view>

#include "engine/scene/Templates.h"

namespace Ovani {

struct LoadingRootTemplate {
    static constexpr std::string_view Address = "system/loading_root";
    // Clip lengths in seconds.
    static constexpr float InLength = 0.5f;
    static constexpr float LoopLength = 1.0f;
    static constexpr float FadeLength = 0.3f;
    static constexpr const char* FadeInName = "FadeIn";
    static constexpr const char* FadeOutName = "FadeOut";
    static constexpr const char* DefaultTipsTitle = "";

    static void Register(Engine::Templates& templates);
};

}  // namespace Ovani
