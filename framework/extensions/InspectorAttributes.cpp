/*
 * Looks up pull-down names in a table held by the current world, and draws MinMaxAttribute's
 * random values from the shared random source.
 */
#include "framework/extensions/InspectorAttributes.h"

#include "engine/math/Random.h"
#include "engine/core/World.h"

namespace {
struct PulldownSourceTable {
    std::map<std::string, std::vector<std::string>> sources;
};
}  // namespace

std::map<std::string, std::vector<std::string>>& PulldownAttribute::Sources() {
    return Engine::World::Current().Get<PulldownSourceTable>().sources;
}

PulldownAttribute::PulldownAttribute(const std::string& className, const std::string& fieldName) {
    auto& sources = Sources();
    for (const std::string& key : {"Ovani." + className + "." + fieldName, className + "." + fieldName}) {
        auto it = sources.find(key);
        // The first match wins and its list is copied, so later changes to the table do not reach
        // this attribute. With no match names stays empty.
        if (it != sources.end()) {
            names = it->second;
            return;
        }
    }
}

namespace Framework::Utility {

float MinMaxAttribute::RandomValue() const { return Engine::Random::Current().Range(MinLimit, MaxLimit); }

}  // namespace Framework::Utility
