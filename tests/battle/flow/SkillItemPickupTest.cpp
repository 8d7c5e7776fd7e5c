// The skill-item pause on two clients fed the same events: dark at least its minimum time, held
// while a bullet fades (for a limited time), released by the turn player's two events on both; a second pickup while
// one runs is ignored; no active boss attack during it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/SkillItemPickup.h"

namespace {

using Ovani::Battle::SkillItemPickup;
using State = SkillItemPickup::GetSkillState;

struct Room {
    SkillItemPickup turn, other;
    std::vector<std::string> log;
    Room() {
        for (auto* p : {&turn, &other}) {
            const std::string who = p == &turn ? "turn" : "other";
            p->hooks.freezeField = [this, who] { log.push_back(who + " freeze"); };
            p->hooks.releaseField = [this, who] { log.push_back(who + " release"); };
        }
        // The turn player's events run on every client, its own first.
        turn.hooks.sendFadeFinish = [this] {
            turn.GetSkillItemFadeFinish();
            other.GetSkillItemFadeFinish();
        };
        turn.hooks.sendFinish = [this] {
            turn.EndGetSkillItem();
            other.EndGetSkillItem();
        };
    }
    void Frame(bool fading = false) {
        turn.UpdateGetSkillItem(1.0f / 30.0f, true, fading);
        other.UpdateGetSkillItem(1.0f / 30.0f, false, fading);
    }
};

TEST(SkillItemPickupTest, TheTurnPlayerReleasesEveryClientTogether) {
    Room room;
    ASSERT_TRUE(room.turn.BeginGetSkillItem());
    ASSERT_TRUE(room.other.BeginGetSkillItem());
    EXPECT_FALSE(room.turn.BeginGetSkillItem());  // one at a time
    EXPECT_FALSE(room.turn.IsAbleToActiveAttack(true));
    int frames = 0;
    // Six frames make the 0.2 s of dark time; a fading bullet holds it for three more.
    while (!room.turn.IsGetItemFinish() && frames < 100) {
        room.Frame(frames < 9);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(room.turn.state(), State::End);
    EXPECT_EQ(room.other.state(), State::End);
    EXPECT_TRUE(room.other.IsGetSkillItem());
    while (room.turn.IsGetSkillItem() && frames < 100) {
        room.Frame();
        ++frames;
    }
    EXPECT_FALSE(room.other.IsGetSkillItem());
    EXPECT_EQ(room.other.state(), State::Exit);
    EXPECT_TRUE(room.turn.IsAbleToActiveAttack(true));
    EXPECT_EQ(room.log, (std::vector<std::string>{"turn freeze", "other freeze", "turn release", "other release"}));
}

// A bullet whose fade waits on the frozen field never stops fading: the hold ends at its limit
// and both clients are released together all the same.
TEST(SkillItemPickupTest, ABulletThatNeverStopsFadingHoldsTheDarkTimeOnlyToItsLimit) {
    Room room;
    room.turn.BeginGetSkillItem();
    room.other.BeginGetSkillItem();
    int frames = 0;
    while (!room.turn.IsGetItemFinish() && frames < 1000) {
        room.Frame(true);
        ++frames;
    }
    // 0.2 s of dark time and the limit's 3 s at 30 frames a second: the frame that passes 3.2 s.
    EXPECT_EQ(frames, 97);
    EXPECT_EQ(room.other.state(), State::End);
    while (room.turn.IsGetSkillItem() && frames < 1000) {
        room.Frame(true);
        ++frames;
    }
    EXPECT_FALSE(room.other.IsGetSkillItem());
    EXPECT_EQ(room.log, (std::vector<std::string>{"turn freeze", "other freeze", "turn release", "other release"}));
}

TEST(SkillItemPickupTest, WithoutTheTurnPlayersEventsTheOthersStayPaused) {
    SkillItemPickup alone;
    alone.BeginGetSkillItem();
    for (int i = 0; i < 100; ++i) alone.UpdateGetSkillItem(1.0f / 30.0f, false, false);
    EXPECT_TRUE(alone.IsGetSkillItem());
    EXPECT_EQ(alone.state(), State::Wait);
}

}  // namespace
