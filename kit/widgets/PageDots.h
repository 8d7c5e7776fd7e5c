#pragma once
// A pager's row of page dots made with the screen kit: `count` dots of 24 x 24, 40 apart,
// centred on `centre`, each a white "on" and a grey "off" picture that take no touches.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "kit/widgets/OutGameUIPageInfoItemView.h"

namespace Ovani::Widgets {

std::vector<Engine::Ref<OutGameUIPageInfoItemView>> PageDots(Engine::SceneObject* parent, int count, Engine::Vector2 centre);

}  // namespace Ovani::Widgets
