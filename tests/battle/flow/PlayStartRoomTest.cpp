// The play's start in a room of two worlds, under relays that bring the turn player's release
// and the first of her play together: the watcher, whose world sat those frames out, runs what
// she sent from within her play only once its own play has begun, as she had, whether it all
// reached it in one batch with her release or in messages of their own.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"

namespace {

using battle_test::BattleSetup;
using Code = Ovani::AppNetworkEventCode;
using Ovani::GameStateID;

// How often a world has entered the play: its coverage counts each entry to a state.
uint64_t PlaysOf(BattleSetup& s) {
    const auto counts = s.world().Get<Engine::Coverage>().Snapshot();
    const auto& states = counts.Names(Engine::Coverage::Family::State);
    const auto it = states.find("Play");
    return it == states.end() ? uint64_t{0} : it->second;
}

// Stands in for the comparison handler on the watcher: where its battle stood as each of the
// turn player's comparisons ran there.
class RunWhere final : public Ovani::AppNetworkRaiseEventBase {
public:
    explicit RunWhere(BattleSetup& s) : s_(s) {}
    void OnRaiseEventBytes(Code, std::span<const uint8_t>, const std::string&) override {
        seen.push_back(std::string(Ovani::GameStateName(s_.director->stateMachine.GetCurrentState())) + "#" +
                       std::to_string(PlaysOf(s_)));
    }
    void OnRaiseEventObject(Code, const void*, std::type_index, const std::string&) override {}
    std::vector<std::string> seen;

private:
    BattleSetup& s_;
};

// Alice releases after `lead` frames at her serve while Bob sits the frames out, and sends a
// comparison on each of her first `frames` frames of play; then Bob steps again. Which of her
// batches holds her release, her play and her comparisons follows the lead.
std::vector<std::string> WatcherRunsOfTheFirstPlay(int lead, int frames) {
    battle_test::HarnessBattles w;
    EXPECT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.ToAlicesServe();
    EXPECT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    room.Frames(lead);
    auto where = std::make_shared<RunWhere>(b);
    b.Do([&] {
        auto& executor = Ovani::AppNetworkManager::Of(b.world()).EventExecutor();
        executor.Remove(Code::DebugCompare);
        executor.Add(Code::DebugCompare, where);
    });
    const uint64_t before = PlaysOf(b);
    room.held = [](size_t c) { return c == 1; };
    battle_test::ReleaseShot(a);
    EXPECT_TRUE(room.Until([&] { return a.director->stateMachine.GetCurrentState() == GameStateID::Play; }, 30));
    for (int f = 0; f < frames; ++f) {
        a.Do([&] { Ovani::AppNetworkManager::Of(a.world()).DebugCompare("play", f, "x"); });
        room.Frames(1);
    }
    room.Frames(6);  // every batch flushed and relayed
    room.held = nullptr;
    EXPECT_TRUE(room.Until([&] { return where->seen.size() == static_cast<size_t>(frames); }, 60));
    EXPECT_EQ(PlaysOf(b), before + 1);
    return where->seen;
}

class PlayStartRoom : public testing::TestWithParam<int> {};

TEST_P(PlayStartRoom, WhatTheTurnPlayerSentInHerPlayRunsInTheWatchersPlay) {
    const std::vector<std::string> seen = WatcherRunsOfTheFirstPlay(GetParam(), 4);
    ASSERT_EQ(seen.size(), 4u);
    for (const std::string& at : seen) EXPECT_EQ(at.substr(0, at.find('#')), "Play") << at;
}

// Three leads put the release at each frame of the 0.1 s flush: one of them brings the release,
// the play and its first comparison to the watcher in one batch.
INSTANTIATE_TEST_SUITE_P(Leads, PlayStartRoom, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "lead" + std::to_string(info.param); });

}  // namespace
