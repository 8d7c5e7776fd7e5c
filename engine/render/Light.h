#pragma once
// A light as logic sees it: its kind, colour and intensity, and the direction it shines along
// (its transform's forward axis). Shaders that take a light's direction read it from here.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
};

}  // namespace Engine
