#pragma once
// A component with no behaviour of its own, kept because scenes and templates carry it.
#include "engine/scene/Component.h"

// Hosts routines that outlive the objects that started them.
class GlobalRoutineHost : public Engine::Component {
public:
};
