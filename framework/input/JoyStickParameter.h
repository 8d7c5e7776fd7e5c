#pragma once
// The controller's state of the last frame: raw axes and the four fire buttons.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Framework::Peripheral {

class JoyStickParameter {
public:
    enum class InputFlag : uint32_t {
        None = 0,
        Fire1 = 1,
        Fire2 = 2,
        Fire3 = 4,
        Fire4 = 8,
        Up = 16,  // the direction bits are never produced
        Down = 32,
        Left = 64,
        Right = 128,
    };

    Engine::Vector2 Axis() const { return axis; }
    InputFlag InputTrigger() const { return inputTrigger; }
    InputFlag InputOn() const { return inputOn; }
    InputFlag InputRelease() const { return inputRelease; }

    // Reads the engine's "Horizontal"/"Vertical" axes and "Fire1".."Fire4" buttons.
    void Update();

private:
    Engine::Vector2 axis;
    InputFlag inputTrigger = InputFlag::None;
    InputFlag inputOn = InputFlag::None;
    InputFlag inputRelease = InputFlag::None;
};

constexpr JoyStickParameter::InputFlag operator|(JoyStickParameter::InputFlag a, JoyStickParameter::InputFlag b) {
    return static_cast<JoyStickParameter::InputFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr JoyStickParameter::InputFlag operator&(JoyStickParameter::InputFlag a, JoyStickParameter::InputFlag b) {
    return static_cast<JoyStickParameter::InputFlag>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(JoyStickParameter::InputFlag set, JoyStickParameter::InputFlag flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

}  // namespace Framework::Peripheral
