#pragma once
// The heading a ball leaves a warp's exit hole with, as the warp's obstacle trigger carries it:
// the turn player's client asks its hole once and every client turns the ball the same way, so
// a heading the hole draws is drawn once for the room. Three numbers "x,y,z" that read back to
// the very floats written; zero keeps the ball's own heading.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace Ovani {

std::string WarpHeadingText(const Engine::Vector3& heading);
// None unless the text is three finite numbers.
std::optional<Engine::Vector3> ParseWarpHeading(std::string_view text);

}  // namespace Ovani
