#pragma once
// What the end-to-end tests share: a session over the embedded stand-ins with a fixed seed, and
// the error lines of a log capture for a failure message.
#include <string>

#include "ClientSession.h"
#include "engine/core/Debug.h"

namespace e2e_test {

inline OvaniClient::SessionOptions FixtureOptions() {
    OvaniClient::SessionOptions o;
    o.fixtures = OVANI_FIXTURES_DIR;
    o.seed = 1;
    return o;
}

inline std::string ErrorLines(const Engine::LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries()) {
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) out += e.message + "\n";
    }
    return out;
}

}  // namespace e2e_test
