#pragma once
// The component of the scene of the same name. It has no behaviour: the scene only marks the
// place between two others.
#include "engine/scene/Component.h"

namespace Ovani {

class TransitionScene : public Engine::Component {};

}  // namespace Ovani
