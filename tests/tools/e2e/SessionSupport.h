#pragma once
// What the end-to-end tests share: a session over the embedded stand-ins with a fixed seed, and
// the error lines of a log capture for a failure message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "engine/core/Debug.h"

namespace e2e_test {

inline OvaniClient::SessionOptions FixtureOptions() {
    OvaniClient::SessionOptions o;
    o.fixtures = OVANI_FIXTURES_DIR;
    o.seed = 1;
    return o;
}

// The battle-start loads a test holds back (frames by asset key) past the ones they usually end
// before: the start-up objects' mascot past the background, the director's object registry past
// its other presentation objects and the formation's manager, its event camera past the first
// wave's pools.
inline std::vector<std::pair<std::string, int>> HeldBackStartLoads() {
    return {{"guid-standin-mascot", 12},
            {"ingame/objectmanager/objectmanager.prefab", 9},
            {"ingame/presentation/gameeventcamera.prefab", 20}};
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

// The session takes the player out of a battle that could not be loaded or could not go on (its
// reason): the battle's error dialog, shown once, whose OK the player taps, then the out-game.
inline ::testing::AssertionResult LeftThroughErrorDialog(OvaniClient::ClientSession& client, const std::string& reason) {
    client.SetPlayerEnabled(true);  // it answers the error dialog
    client.LeaveBattle(reason);
    if (!client.RunUntil([&] { return client.BackInOutGame(); }, 1200)) {
        return ::testing::AssertionFailure() << "not back in the out-game: in " << client.activeScene();
    }
    if (client.activeScene() != "OutGameUIScene") return ::testing::AssertionFailure() << "in " << client.activeScene();
    const auto& player = client.player();
    const std::string dialog = "エラー: バトルの準備に失敗しました。\nホーム画面に戻ります。";
    if (std::count(player.dialogs.begin(), player.dialogs.end(), dialog) != 1) {
        return ::testing::AssertionFailure() << "the error dialog is not shown once: " << ::testing::PrintToString(player.dialogs);
    }
    if (std::find(player.taps.begin(), player.taps.end(), "dialog エラー: OK") == player.taps.end()) {
        return ::testing::AssertionFailure() << "its OK was not tapped: " << ::testing::PrintToString(player.taps);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e_test
