#pragma once
// The check a talk scene's content passes once everything it names has loaded. What would make
// a scene index past a list, wait on nothing or spin forever is taken out here, with a log line,
// so the scene code can trust what it plays.
#include <cstdint>
#include <functional>
#include <memory>

#include "outgame/home/OutGameHomeAdventureFrameView.h"
#include "outgame/home/OutGameHomeAdventureSetting.h"

namespace Ovani::OutGame {

struct HomeAdventureContent {
    const OutGameHomeAdventureSetting* setting = nullptr;  // none: it did not load
    const OutGameHomeAdventureFrameView* frame = nullptr;  // none: its frame did not load
    bool buddyLoaded = false;
    std::function<bool(int32_t balloonId)> balloonLoaded;
};

// The setting as it may play: without the events that break the scene, or none (the scene is
// left out) when the setting or its frame is missing.
std::shared_ptr<const OutGameHomeAdventureSetting> CheckHomeAdventureContent(uint32_t id, const HomeAdventureContent& content);

}  // namespace Ovani::OutGame
