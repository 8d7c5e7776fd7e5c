#pragma once
// Easing identifiers of tables and editor settings (camera moves, enemy attack events, object
// moves).
#include <cstdint>

namespace Framework {

enum class EasingID : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

}  // namespace Framework
