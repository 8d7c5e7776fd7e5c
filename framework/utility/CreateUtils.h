#pragma once
// A component whose start and per-frame steps are empty, kept because scenes carry it.
#include "engine/scene/Component.h"

namespace Framework::Utility {

class CreateUtils : public Engine::Component {
public:
    void Start() override {}
};

}  // namespace Framework::Utility
