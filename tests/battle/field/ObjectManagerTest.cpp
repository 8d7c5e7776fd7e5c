// The object registry: creation through the room's event, removal at the end of the frame,
// the kinds' roots, leaving the battle, and the ground shadows.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/field/PooledRef.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/StageStandIn.h"
#include "engine/math/Half.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkEvents.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::ObjectBaseController;
using Ovani::ObjectTypeID;
namespace StandIn = Ovani::Battle::StandInIDs;

// A kind manager that counts the steps the registry gives it.
struct CountingKind final : Ovani::ObjectTypeManager {
    int updates = 0, lateUpdates = 0;
    void UpdateObject(float) override { ++updates; }
    void LateUpdateObject(float) override { ++lateUpdates; }
};

class ObjectRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
        battle.ForcePlay();
        // The field starts empty: the stage mascot that the start made goes.
        battle.Do([] {
            auto* characters = Ovani::EventCharacterManager::Instance();
            if (auto* mascot = characters ? characters->CurrentCharacter() : nullptr) characters->Remove(mascot);
        });
        battle.Frames(1);
        ASSERT_TRUE(battle.registry->lists().empty());
        // Counts the removal events, and removes as the room's handler does.
        removals = battle.Do([] {
            return EventTap<Engine::Guid>::On(Ovani::AppNetworkEventCode::DestroyObject, [](const Engine::Guid& guid) {
                Ovani::ObjectManager::Instance()->DestroySub(guid);
            });
        });
    }
    ObjectBaseController* Enter(Ovani::ObjectID id, ObjectTypeID type, const Vector3& at) {
        return battle.Do([&]() -> ObjectBaseController* {
            const size_t before = battle.registry->lists().size();
            battle.registry->Entry(id, type, at, {0, 0, 0}, 0, std::nullopt);
            const auto& lists = battle.registry->lists();
            return lists.size() > before ? lists.back().get() : nullptr;
        });
    }
    BattleWorld battle;
    std::shared_ptr<EventTap<Engine::Guid>> removals;
};

TEST_F(ObjectRegistry, EntryListsTheObjectAtOnceAtItsSentPose) {
    const Vector3 at{1.2345f, 0.0f, -3.0303f};
    ObjectBaseController* enemy = Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, at);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->guid(), Engine::Guid::Empty());
    EXPECT_EQ(battle.registry->FindObject(enemy->guid()), enemy);
    EXPECT_EQ(battle.Do([&] { return enemy->transform()->position(); }), Vector3(Engine::HalfRounded(at.x), 0.0f, Engine::HalfRounded(at.z)));
    EXPECT_EQ(battle.standIns->enemies->Count(), 1u);
    // Parented to its kind's root.
    EXPECT_EQ(battle.Do([&] { return enemy->transform()->parent()->sceneObject(); }),
              battle.registry->RootOf(ObjectTypeID::Enemy));
}

TEST_F(ObjectRegistry, Removal) {
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    ObjectBaseController* enemy = Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {1, 0, 0});
    ASSERT_TRUE(item && enemy);
    const Engine::Guid itemGuid = item->guid();

    // Two removals of one object in a frame: two events; the second finds nothing.
    battle.Do([&] {
        battle.registry->Remove(item);
        battle.registry->Remove(item);
    });
    EXPECT_EQ(battle.registry->FindObject(itemGuid), item);  // until the end of the frame
    battle.Frames(1);
    ASSERT_EQ(removals->seen.size(), 2u);
    EXPECT_EQ(removals->seen[0], itemGuid);
    EXPECT_EQ(removals->seen[1], itemGuid);
    EXPECT_EQ(battle.registry->FindObject(itemGuid), nullptr);
    EXPECT_EQ(battle.standIns->items->Count(), 0u);
    EXPECT_EQ(battle.registry->lists().size(), 1u);
    // Back in its pool once: the next two items are that instance and a new one.
    ObjectBaseController* again = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    ObjectBaseController* another = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 1});
    EXPECT_EQ(again, item);
    EXPECT_NE(another, item);

    // An object without a guid (made on this device only) goes at the end of the frame,
    // locally, without an event.
    ObjectBaseController* local = battle.Do([&] {
        return battle.registry->LocalEntry(Engine::Guid::Empty(), battle_test::RecordingIDs::Bullet, ObjectTypeID::Bullet, {0, 0, 2},
                                           {0, 0, 0}, std::nullopt, false);
    });
    ASSERT_NE(local, nullptr);
    Engine::Ref<Engine::SceneObject> localObject = local->sceneObject();
    battle.Do([&] { battle.registry->Remove(local); });
    removals->seen.clear();
    battle.Frames(1);
    EXPECT_EQ(removals->seen.size(), 0u);
    EXPECT_EQ(battle.standIns->bullets->Count(), 0u);
    for (const auto& ref : battle.registry->lists()) EXPECT_NE(ref.get(), local);
    battle.Frames(1);
    EXPECT_EQ(localObject.get(), nullptr);

    // A removal in a later frame, asked for into the room that an earlier frame's walk gave
    // back, goes once; nothing removed before goes again.
    const Engine::Guid enemyGuid = enemy->guid();
    removals->seen.clear();
    battle.Do([&] { battle.registry->Remove(enemy); });
    battle.Frames(2);
    ASSERT_EQ(removals->seen.size(), 1u);
    EXPECT_EQ(removals->seen[0], enemyGuid);
    EXPECT_EQ(battle.registry->FindObject(enemyGuid), nullptr);
}

// A handle kept on a pooled object names that object only: it reads null once the object has gone
// back to its pool (its body waiting there is no object of the field), and stays null when the body
// comes out again as another object, which a new handle names.
TEST_F(ObjectRegistry, AHandleToAPooledObjectReadsNullFromItsReturnToThePoolOn) {
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    ASSERT_NE(item, nullptr);
    const Ovani::PooledRef<ObjectBaseController> kept = item;
    battle.Do([&] { battle.registry->Remove(item); });
    EXPECT_EQ(kept.get(), item) << "still on the field until the end of the frame";
    battle.Frames(1);
    ASSERT_EQ(battle.registry->FindObject(item->guid()), nullptr);
    EXPECT_EQ(kept.get(), nullptr) << "given back to its pool";
    EXPECT_EQ(kept.body(), item);
    ObjectBaseController* again = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 1});
    ASSERT_EQ(again, item) << "the pool hands the same body out";
    EXPECT_EQ(kept.get(), nullptr);
    const Ovani::PooledRef<ObjectBaseController> fresh = again;
    EXPECT_EQ(fresh.get(), again);
}

// A removal asked for and then overtaken in its frame: the room's event of the object's
// destruction comes first (a client hearing the turn player's words late takes them all in one
// frame), the instance goes back to its pool, and a creation of that frame takes it out again as
// another object. The frame's end lets the new object be; an object it names still goes.
TEST_F(ObjectRegistry, ARemovalOvertakenByThePoolLeavesTheObjectMadeFromTheSameInstance) {
    ObjectBaseController* old = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    ObjectBaseController* other = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 1});
    ASSERT_TRUE(old && other);
    const Engine::Guid oldGuid = old->guid();
    const Engine::Guid otherGuid = other->guid();
    battle.Do([&] {
        battle.registry->Remove(old);
        battle.registry->Remove(other);
        battle.registry->DestroySub(oldGuid);
    });
    ObjectBaseController* made = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 2});
    ASSERT_EQ(made, old) << "the creation takes the instance just given back";
    const Engine::Guid madeGuid = made->guid();
    ASSERT_NE(madeGuid, oldGuid);

    battle.Frames(1);
    EXPECT_EQ(battle.registry->FindObject(madeGuid), made);
    EXPECT_EQ(battle.standIns->items->Count(), 1u);
    EXPECT_EQ(removals->seen, std::vector<Engine::Guid>{otherGuid}) << "no removal event for the new object";
    EXPECT_EQ(battle.registry->FindObject(otherGuid), nullptr);
}

TEST_F(ObjectRegistry, SetActiveShowsAndHidesOnlyTheKindsWithRoots) {
    const ObjectTypeID withRoot[] = {ObjectTypeID::Player, ObjectTypeID::Enemy, ObjectTypeID::Item,
                                     ObjectTypeID::Ball,   ObjectTypeID::Bullet, ObjectTypeID::Placement};
    const ObjectTypeID without[] = {ObjectTypeID::Boss, ObjectTypeID::BallSkill, ObjectTypeID::EventCharacter,
                                    ObjectTypeID::General};
    auto actives = [&] {
        std::vector<bool> a;
        for (ObjectTypeID t : withRoot) a.push_back(battle.registry->RootOf(t)->activeSelf());
        for (auto* root : {battle.registry->skillRootTransform.get(), battle.registry->eventCharacterRootTransform.get()}) {
            a.push_back(root->activeSelf());
        }
        return a;
    };
    const std::vector<bool> all(8, true);
    ASSERT_EQ(actives(), all);
    battle.Do([&] {
        for (ObjectTypeID t : without) battle.registry->SetActive(t, false);
    });
    EXPECT_EQ(actives(), all);
    for (size_t i = 0; i < std::size(withRoot); ++i) {
        battle.Do([&] { battle.registry->SetActive(withRoot[i], false); });
        std::vector<bool> expected = all;
        expected[i] = false;
        EXPECT_EQ(actives(), expected) << i;
        battle.Do([&] { battle.registry->SetActive(withRoot[i], true); });
    }
}

TEST_F(ObjectRegistry, AfterExitTheFrameUpdateStopsAndTheLateStepGoesOn) {
    CountingKind counting;
    battle.Do([&] { Ovani::ObjectTypeManagers::Set(battle.world(), ObjectTypeID::EventCharacter, &counting); });
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    battle.Frames(2);
    EXPECT_EQ(counting.updates, 2);
    EXPECT_EQ(counting.lateUpdates, 2);
    battle.Do([&] {
        battle.director->Exit();
        battle.registry->Remove(item);
    });
    battle.Frames(3);
    EXPECT_EQ(counting.updates, 2);
    EXPECT_EQ(counting.lateUpdates, 5);
    // The removal waits in its queue.
    EXPECT_EQ(removals->seen.size(), 0u);
    EXPECT_EQ(battle.registry->FindObject(item->guid()), item);
    battle.Do([&] { Ovani::ObjectTypeManagers::Clear(battle.world(), ObjectTypeID::EventCharacter, &counting); });
}

TEST_F(ObjectRegistry, GroundShadows) {
    auto* shown = static_cast<battle_test::RecordingEnemy*>(Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {1, 0, 1}));
    auto* gone = static_cast<battle_test::RecordingEnemy*>(Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {2, 0, 2}));
    ObjectBaseController* flat = Enter(StandIn::Item, ObjectTypeID::Item, {3, 0, 3});
    ObjectBaseController* hidden = Enter(StandIn::Item, ObjectTypeID::Item, {4, 0, 4});
    ASSERT_TRUE(shown && gone && flat && hidden);
    battle.Do([&] {
        shown->circleShadowRadius = 0.5f;
        shown->circleShadowScale = 2.0f;
        gone->disappeared = true;
        flat->circleShadowScale = 0.0f;
        hidden->sceneObject()->SetActive(false);
    });
    battle.Frames(1);
    const auto& shadows = battle.standIns->background->shadows;
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].x, 1.0f);
    EXPECT_EQ(shadows[0].z, 1.0f);
    EXPECT_EQ(shadows[0].radius, 1.0f);
    // Rebuilt every frame: the enemy back on the field casts one again.
    battle.Do([&] { gone->disappeared = false; });
    battle.Frames(1);
    EXPECT_EQ(shadows.size(), 2u);

    // A frame that would give the same shadows leaves the background alone (a mark put in its
    // list stays); a moved object, a shadow's new size, or the shadows switched off and on again
    // give it the whole list afresh.
    auto& background = *battle.standIns->background;
    auto marked = [&] {
        background.shadows.push_back({99.0f, 99.0f, 99.0f});
        battle.Frames(1);
        return shadows.size() == 3u && shadows.back().x == 99.0f;
    };
    EXPECT_TRUE(marked());
    battle.Do([&] { shown->sceneObject()->transform()->set_position({1.5f, 0, 1}); });
    EXPECT_FALSE(marked());
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[0].x, 1.5f);
    battle.Do([&] { shown->circleShadowScale = 3.0f; });
    EXPECT_FALSE(marked());
    EXPECT_EQ(shadows[0].radius, 1.5f);
    EXPECT_TRUE(marked());
    battle.Do([&] { background.circleShadows = false; });
    battle.Frames(1);
    battle.Do([&] { background.circleShadows = true; });
    EXPECT_FALSE(marked());
    EXPECT_EQ(shadows.size(), 2u);

    // Only the moved caster's shadow is taken again: two that meet are one shadow, parted they
    // are two again, and a caster removed takes its shadow along.
    battle.Do([&] {
        gone->circleShadowRadius = 0.5f;
        gone->circleShadowScale = 3.0f;
        gone->sceneObject()->transform()->set_position({1.5f, 0, 1});
    });
    battle.Frames(1);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].x, 1.5f);
    battle.Do([&] { gone->sceneObject()->transform()->set_position({2.5f, 0, 2}); });
    battle.Frames(1);
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[1].x, 2.5f);
    battle.Do([&] { shown->sceneObject()->transform()->set_position({1.25f, 0, 1}); });
    battle.Frames(1);
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[0].x, 1.25f);
    EXPECT_EQ(shadows[1].x, 2.5f);
    battle.Do([&] { battle.registry->Remove(shown); });
    battle.Frames(2);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].x, 2.5f);
}

// The background keeps one shadow of equal values, in the order first registered, however many
// stand (an equal one found at every place of a long list, past the growths of its look-up):
// each value compared as a float, so a negative zero is the zero it equals and a NaN equals
// nothing; a shadow that differs in one value alone is its own.
TEST(GroundShadowList, EqualShadowsAreOneInTheOrderFirstRegistered) {
    Ovani::Battle::GameBackgroundStandIn bg;
    using Shadow = Ovani::Battle::GameBackgroundStandIn::Shadow;
    std::vector<Shadow> wanted;
    const auto registerBoth = [&](float x, float z, float r) {
        bg.RegisterCircleShadow(x, z, r);
        bool held = false;
        for (const Shadow& s : wanted) held = held || (s.x == x && s.z == z && s.radius == r);
        if (!held) wanted.push_back({x, z, r});
        ASSERT_EQ(bg.shadows.size(), wanted.size()) << x << ", " << z << ", " << r;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int length = 0; length <= 27; ++length) {
        bg.ClearCircleShadow();
        wanted.clear();
        for (int i = 0; i < length; ++i) {
            registerBoth(0.25f * static_cast<float>(i), i % 3 == 0 ? 0.0f : static_cast<float>(i), 0.5f + static_cast<float>(i % 2));
        }
        for (int i = 0; i < length; ++i) {
            const Shadow s = wanted[static_cast<size_t>(i)];
            registerBoth(s.x, s.z, s.radius);                    // equal: not again
            registerBoth(s.x, s.z == 0.0f ? -0.0f : s.z, s.radius);  // a negative zero is zero
            registerBoth(s.x, s.z, s.radius + 4.0f);             // another radius: its own
        }
        registerBoth(7.0f, 7.0f, nan);
        registerBoth(7.0f, 7.0f, nan);  // a NaN equals nothing, not even itself
        registerBoth(nan, 1.0f, 0.5f);
        ASSERT_EQ(bg.shadows.size(), wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(std::memcmp(&bg.shadows[i], &wanted[i], sizeof(Shadow)), 0) << "length " << length << ", shadow " << i;
        }
        EXPECT_EQ(bg.shadows.size(), static_cast<size_t>(2 * length + 3));
    }
    // Many more, past several growths of the look-up, each given twice.
    bg.ClearCircleShadow();
    wanted.clear();
    for (int i = 0; i < 700; ++i) registerBoth(0.5f * static_cast<float>(i % 350), static_cast<float>(i % 350 / 7), 1.0f);
    EXPECT_EQ(bg.shadows.size(), 350u);
    // A shadow put in the list by hand is found as any other.
    bg.shadows.push_back({-3.0f, -3.0f, 2.0f});
    wanted.push_back({-3.0f, -3.0f, 2.0f});
    registerBoth(-3.0f, -3.0f, 2.0f);
    registerBoth(-3.0f, -3.0f, 2.5f);
    // One changed by hand in place, the list's size kept, through an element or an iterator: its
    // new values are found, its old ones are free again.
    const Shadow before = wanted[5], beforeLast = wanted[200];
    bg.shadows[5] = {-7.0f, -7.0f, 3.0f};
    wanted[5] = {-7.0f, -7.0f, 3.0f};
    registerBoth(-7.0f, -7.0f, 3.0f);
    registerBoth(before.x, before.z, before.radius);
    *(bg.shadows.begin() + 200) = {-8.0f, -8.0f, 3.0f};
    wanted[200] = {-8.0f, -8.0f, 3.0f};
    registerBoth(-8.0f, -8.0f, 3.0f);
    registerBoth(beforeLast.x, beforeLast.z, beforeLast.radius);
    ASSERT_EQ(bg.shadows.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(std::memcmp(&bg.shadows[i], &wanted[i], sizeof(Shadow)), 0) << "shadow " << i;
    }
}

// A whole list given again keeps what registering it one by one keeps, bit for bit, as casters
// move, come, go and meet: a seeded run of frames, each list from the last with a few shadows
// moved (often onto another's values, a zero's sign flipped, a NaN), some added or dropped, now
// and then a hand edit between, short lists and long ones (past the look-up's threshold); a
// shadow registered after a take is found among the moved ones.
TEST(GroundShadowList, AWholeListGivenAgainKeepsWhatRegisteringItKeeps) {
    using Shadow = Ovani::Battle::GameBackgroundStandIn::Shadow;
    Ovani::Battle::GameBackgroundStandIn taken, registered;
    const auto same = [&] {
        if (taken.shadows.size() != registered.shadows.size()) return false;
        for (size_t i = 0; i < taken.shadows.size(); ++i) {
            if (std::memcmp(&taken.shadows[i], &registered.shadows[i], sizeof(Shadow)) != 0) return false;
        }
        return true;
    };
    const auto give = [&](const std::vector<Shadow>& list) {
        taken.SetCircleShadows(list);
        registered.ClearCircleShadow();
        for (const Shadow& s : list) registered.RegisterCircleShadow(s.x, s.z, s.radius);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, -0.0f, 0.5f, 1.0f, 1.5f, 2.0f, nan};
    std::mt19937 random(881u);
    const auto value = [&] { return values[random() % std::size(values)]; };
    std::vector<Shadow> list;
    int fastFrames = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        const int step = static_cast<int>(random() % 10);
        if (step == 0 && list.size() < 40) {
            list.push_back({value(), value(), value()});
        } else if (step == 1 && !list.empty()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(random() % list.size()));
        } else if (step == 2 && !list.empty()) {
            const size_t from = random() % list.size(), to = random() % list.size();
            list[to] = list[from];  // onto another's place
        } else if (step == 3) {
            taken.shadows.push_back({9.0f, 9.0f, 9.0f});
            registered.shadows.push_back({9.0f, 9.0f, 9.0f});
        } else if (!list.empty()) {
            for (int k = 1 + static_cast<int>(random() % 2); k > 0; --k) {
                const size_t at = random() % list.size();
                list[at].x = 3.0f + static_cast<float>(random() % 64);
            }
        }
        const uint64_t edits = taken.shadows.edits();
        give(list);
        ASSERT_TRUE(same()) << "frame " << frame;
        // A take that wrote in place opened the list no more often than its moved shadows.
        if (taken.shadows.edits() - edits <= list.size() / 2) ++fastFrames;
        if (frame % 97 == 0 && !list.empty()) {
            const Shadow& s = list[random() % list.size()];
            taken.RegisterCircleShadow(s.x, s.z, s.radius);
            registered.RegisterCircleShadow(s.x, s.z, s.radius);
            ASSERT_TRUE(same()) << "registered after frame " << frame;
        }
    }
    EXPECT_GT(fastFrames, 200);
}

// A creation parameter from the room is read and checked before an instance leaves the pool:
// a bad one registers nothing, and the pool keeps its instance for the next good one.
TEST_F(ObjectRegistry, ABadCreationParameterRegistersNothing) {
    Ovani::BallBaseController* pooled = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f);
    ASSERT_NE(pooled, nullptr);
    battle.Do([&] { battle.balls->DestroyAll(); });
    battle.Frames(1);
    ASSERT_EQ(battle.balls->Count(), 0u);
    const size_t listed = battle.registry->lists().size();
    for (const char* text : {"not a record", R"({"Life": -5, "State": 2})", R"({"State": 99})", R"({"CardIndex": 99})",
                             R"({"SpeedPower": "fast"})", R"([1, 2, 3])"}) {
        battle.Do([&] {
            battle.registry->EntrySub(Engine::Guid::NewGuid(), static_cast<int32_t>(Ovani::ObjectIDs::Ball_Normal),
                                      static_cast<int32_t>(ObjectTypeID::Ball), {0, 0, -5}, {0, 0, 0}, 0, 0,
                                      std::string(text), 0, 0, false);
        });
        EXPECT_EQ(battle.registry->lists().size(), listed) << text;
        EXPECT_EQ(battle.balls->Count(), 0u) << text;
    }
    // An unknown kind is refused the same way.
    battle.Do([&] {
        battle.registry->EntrySub(Engine::Guid::NewGuid(), 424242, static_cast<int32_t>(ObjectTypeID::Enemy), {0, 0, 0},
                                  {0, 0, 0}, 0, 0, std::nullopt, 0, 0, false);
        battle.registry->EntrySub(Engine::Guid::NewGuid(), static_cast<int32_t>(battle_test::RecordingIDs::Enemy), 77, {0, 0, 0}, {0, 0, 0}, 0,
                                  0, std::nullopt, 0, 0, false);
    });
    EXPECT_EQ(battle.registry->lists().size(), listed);
    EXPECT_EQ(battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f), pooled);
}

}  // namespace
}  // namespace battle_test
