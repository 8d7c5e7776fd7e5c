#pragma once
// The ports a run's worlds asked for while nothing provided them (Engine::World::MissingPorts),
// gathered over the run's worlds: in the shipping client each is a wiring fault, so the main job
// lists them at its end and fails when there is any. And which implementation served a port in
// them, so that a run can show it is served by the shipping one.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>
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

// A port and the type of the implementation that served it in a world ("none": nothing did).
struct PortProvider {
    std::string port;
    std::string provider;
};
using PortProviders = std::vector<PortProvider>;

inline std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// Adds the provider of port I in `world` to `into`, unless that pair is there already: worlds
// served alike give one entry, worlds served apart one each.
template <class I>
void AddPortProvider(PortProviders& into, const Engine::World& world) {
    const I* impl = world.FindOptional<I>();
    PortProvider p{ReadableTypeName(typeid(I)), impl ? ReadableTypeName(typeid(*impl)) : std::string("none")};
    const bool known = std::any_of(into.begin(), into.end(), [&](const auto& q) { return q.port == p.port && q.provider == p.provider; });
    if (!known) into.push_back(std::move(p));
}

// "Ovani::Network::Ports::ISceneTransition by Ovani::TransitionRoomScene, ..." or "none".
inline std::string PortProvidersText(const PortProviders& providers) {
    if (providers.empty()) return "none";
    std::string text;
    for (const auto& p : providers) text += (text.empty() ? "" : ", ") + p.port + " by " + p.provider;
    return text;
}

}  // namespace OvaniClient
