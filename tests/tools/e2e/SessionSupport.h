#pragma once
// What the end-to-end tests share: a session over the embedded stand-ins with a fixed seed, and
// the error lines of a log capture for a failure message.
#include <gtest/gtest.h>

#include <string>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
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

// A returning player's session in the out-game with its first frame change ended, the stand-ins'
// log cleared from then on.
inline ::testing::AssertionResult ReachOutGame(OvaniClient::ClientSession& client, const Engine::LogCapture& log) {
    if (!client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3)) {
        return ::testing::AssertionFailure() << "the account could not be seeded";
    }
    client.Launch();
    if (!client.RunUntil([&] { return client.Reached("OutGameUIScene") && client.OutGameReady(); }, 600)) {
        return ::testing::AssertionFailure() << "stopped in " << client.activeScene() << "\n" << ErrorLines(log);
    }
    // The player stays: in the out-game it taps only what the session asks of it (the quest to
    // start, a story result to take).
    client.standIns()->ClearLog();
    return ::testing::AssertionSuccess();
}

}  // namespace e2e_test
