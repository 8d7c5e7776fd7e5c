#pragma once
// The ports a run's worlds asked for while nothing provided them (Engine::World::MissingPorts),
// gathered over the run's worlds: in the shipping client each is a wiring fault, so the main job
// lists them at its end and fails when there is any.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace OvaniClient {

using MissingPorts = std::vector<Engine::World::MissingPort>;

// Adds `more` to `into`, summing the counts of a port asked for in several worlds; sorted by name.
inline void AddMissingPorts(MissingPorts& into, const MissingPorts& more) {
    for (const auto& port : more) {
        auto it = std::find_if(into.begin(), into.end(), [&](const auto& p) { return p.name == port.name; });
        if (it == into.end()) into.push_back(port);
        else it->asked += port.asked;
    }
    std::sort(into.begin(), into.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
}

// "Ovani::Network::Ports::IRoomSound (asked 12 times), ..." or "none".
inline std::string MissingPortsText(const MissingPorts& ports) {
    if (ports.empty()) return "none";
    std::string text;
    for (const auto& p : ports) {
        text += (text.empty() ? "" : ", ") + p.name + " (asked " + std::to_string(p.asked) +
                (p.asked == 1 ? " time)" : " times)");
    }
    return text;
}

}  // namespace OvaniClient
