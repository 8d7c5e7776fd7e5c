#pragma once
// The order a battle made its objects in, for the tests that compare two battles' starts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace e2e_test {

// The current world's battle components in their creation order: each its object's name and its
// class, from the battle's root scene on (what the out-game made before is the session's).
inline std::vector<std::string> BattleCreationOrder() {
    std::vector<std::pair<uint64_t, std::string>> made;
    uint64_t rootOrder = 0;
    Engine::SceneObject::ForEachLoadedComponent(
        [&](Engine::Component* c) {
            if (c->creationOrder() == 0) return true;  // not stepped: no place in the order
            const std::string type = typeid(*c).name();
            if (type.find("GameSceneRoot") != std::string::npos) rootOrder = c->creationOrder();
            made.emplace_back(c->creationOrder(), c->sceneObject()->name() + " " + type);
            return true;
        },
        true);
    std::sort(made.begin(), made.end());
    std::vector<std::string> out;
    for (const auto& [order, name] : made) {
        if (order >= rootOrder) out.push_back(name);
    }
    return out;
}

// Where two orders first part, for the failure message (the lists are hundreds long).
inline std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return "at " + std::to_string(i) + ": " + a[i] + " in place of " + b[i];
    }
    return a.size() == b.size() ? "" : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

}  // namespace e2e_test
