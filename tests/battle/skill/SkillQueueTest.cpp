// The skill manager's queue of picked-up items, in a battle built the shipping way: one item
// handed over at a time through the room's item-get event; a skill panel waits at the head while
// another panel's pick-up runs and holds up what is behind it, while another item is handed
// over; the crowd cheers plainly for the first three hand-overs after a clear, then the last cheer.
// A panel handed to a ball runs its card's effects as ridden by that ball.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/ActuateSkillBase.h"
#include "battle/actuator/SkillIds.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/core/World.h"

namespace battle_test {
namespace {

using Ovani::Battle::ItemStandIn;
using Ovani::Battle::SkillPanelStandIn;

class SkillQueue : public ::testing::Test {
protected:
    SkillQueue() {
        s.Start();
        s.Frames(3);
        s.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(s.world()); });
    }
    template <class T>
    T* Make(Ovani::ObjectID id, int n) {
        return s.Do([&] {
            const Engine::Guid guid(std::string_view(fmt::format("a{:07d}-0000-4000-8000-000000000000", n)));
            return dynamic_cast<T*>(s.registry->LocalEntry(guid, id, Ovani::ObjectTypeID::Item, {static_cast<float>(n), 0, 3}, {},
                                                           std::nullopt, false));
        });
    }
    Ovani::SkillManager& skills() { return *s.standIns->skills; }
    void Exec() {
        s.Do([&] { skills().ExecQue(); });
    }
    std::vector<std::string> Cheers() const {
        std::vector<std::string> out;
        for (const auto& c : sound->calls) {
            if (c == "SE(500001)" || c == "SE(500002)") out.push_back(c);
        }
        return out;
    }

    BattleWorld s;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
};

TEST_F(SkillQueue, APanelWaitsForTheRunningPickUpAndHoldsUpTheQueueBehindIt) {
    auto* first = Make<ItemStandIn>(Ovani::Battle::StandInIDs::Item, 1);
    auto* panel = Make<SkillPanelStandIn>(Ovani::Battle::StandInIDs::SkillPanel, 2);
    auto* behind = Make<ItemStandIn>(Ovani::Battle::StandInIDs::Item, 3);
    ASSERT_TRUE(first && panel && behind);
    s.Do([&] {
        s.director->skillItemPickup.BeginGetSkillItem();
        skills().Enqueue(first, nullptr);
        skills().Enqueue(panel, nullptr);
        skills().Enqueue(behind, nullptr);
    });
    Exec();  // the plain item goes, pick-up or not
    Exec();  // the panel waits, and the item behind it with it
    Exec();
    EXPECT_EQ(skills().skillQue().size(), 2u);
    EXPECT_EQ(skills().skillQue().front().Item, panel->guid());
    s.Frames(3);
    EXPECT_EQ(first->takers.size(), 1u);
    EXPECT_TRUE(behind->takers.empty());
    s.Do([&] { s.director->skillItemPickup.EndGetSkillItem(); });
    Exec();
    Exec();
    EXPECT_TRUE(skills().skillQue().empty());
    s.Frames(3);
    EXPECT_EQ(behind->takers.size(), 1u);
    // The panel's hand-over started its pick-up on the field.
    EXPECT_TRUE(s.director->isGetSkillItem());
    EXPECT_EQ(Cheers(), (std::vector<std::string>{"SE(500001)", "SE(500001)", "SE(500001)"}));
}

TEST_F(SkillQueue, TheFourthHandOverCheersLastAndAClearStartsTheCountAgain) {
    std::vector<ItemStandIn*> items;
    for (int n = 0; n < 6; ++n) items.push_back(Make<ItemStandIn>(Ovani::Battle::StandInIDs::Item, 10 + n));
    s.Do([&] {
        for (int n = 0; n < 4; ++n) skills().Enqueue(items[static_cast<size_t>(n)], nullptr);
    });
    for (int n = 0; n < 4; ++n) Exec();
    EXPECT_EQ(skills().orderIndex(), 4);
    s.Do([&] {
        skills().Enqueue(items[4], nullptr);
        skills().ClearQue();  // the play ends: what waits is dropped, the count starts again
        skills().Enqueue(items[5], nullptr);
    });
    Exec();
    s.Frames(3);
    EXPECT_TRUE(items[4]->takers.empty());
    EXPECT_EQ(items[5]->takers.size(), 1u);
    EXPECT_EQ(Cheers(), (std::vector<std::string>{"SE(500001)", "SE(500001)", "SE(500001)", "SE(500002)", "SE(500001)"}));
}

// An item that leaves the field while it waits is no hand-over: nothing is sent for it, no cheer,
// and the next item goes in its place.
TEST_F(SkillQueue, AnItemGoneWhileQueuedIsPassedOver) {
    auto* gone = Make<ItemStandIn>(Ovani::Battle::StandInIDs::Item, 20);
    auto* next = Make<ItemStandIn>(Ovani::Battle::StandInIDs::Item, 21);
    s.Do([&] {
        skills().Enqueue(gone, nullptr);
        skills().Enqueue(next, nullptr);
        Engine::DestroyImmediate(gone->sceneObject());
    });
    Exec();
    s.Frames(3);
    EXPECT_TRUE(skills().skillQue().empty());
    EXPECT_EQ(next->takers.size(), 1u);
    EXPECT_EQ(Cheers(), (std::vector<std::string>{"SE(500001)"}));
}

// The card's effects name the ball that took the panel by its Guid's text.
TEST_F(SkillQueue, APanelHandedToABallRunsItsCardsEffectsWithTheBallsGuid) {
    struct Recording final : Ovani::ActuateSkillBase {
        explicit Recording(std::vector<std::optional<std::string>>& seen) : seen_(seen) {}
        void Exec(Engine::World&, const Ovani::ActuateSkillParam& p) override { seen_.push_back(p.guidString); }
        std::vector<std::optional<std::string>>& seen_;
    };
    std::vector<std::optional<std::string>> seen;
    s.Do([&] {
        s.standIns->quest->cards[0].skillEffects = {{701, Ovani::PlayerSkillIDs::Dummy_001}};
        skills().actuateSkillExec().AddPlayerSkill(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::Dummy_001),
                                                   std::make_unique<Recording>(seen));
    });
    auto* panel = Make<SkillPanelStandIn>(Ovani::Battle::StandInIDs::SkillPanel, 30);
    auto* ball = s.EnterBall({0, 0, 1}, 0.0f, 3, 1.0f);
    ASSERT_TRUE(panel && ball);
    s.Do([&] { skills().Enqueue(panel, ball); });
    Exec();
    s.Frames(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::optional<std::string>(ball->guid().ToString()));
}

}  // namespace
}  // namespace battle_test
