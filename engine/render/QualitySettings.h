#pragma once
// The quality level of the current world (0 is the lowest) and its names.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class QualityState {
public:
    int level = 2;
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // The highest shader detail level any shader may use (0: no limit set).
    int globalMaximumLOD = 0;
};

struct QualitySettings {
    static QualityState& state() { return World::Current().Get<QualityState>(); }
    static int GetQualityLevel() { return state().level; }
    // Levels outside the names are ignored.
    static void SetQualityLevel(int level) {
        if (level >= 0 && level < static_cast<int>(state().names.size())) state().level = level;
    }
    static const std::vector<std::string>& names() { return state().names; }
    static void SetGlobalMaximumLOD(int lod) { state().globalMaximumLOD = lod; }
    static int GlobalMaximumLOD() { return state().globalMaximumLOD; }
};

}  // namespace Engine
