#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

#include "engine/scene/ObjectFixture.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"

namespace {

using Engine::Component;
using Engine::ComponentCast;

// An interface no component derives from by default, and a second one to sit in front of the
// component in a class with several bases (so that the component is not at the object's start).
struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};

struct Plain : Component {};
struct MarkedFirst : Marked, Component {};
struct MarkedBehind : Padding, Component, Marked {};
struct MarkedDeeper : MarkedBehind {};

// The cast must give dynamic_cast's pointer on the first call (a miss) and on the next (a hit).
template <class T>
void ExpectSameTwice(Component* c) {
    T* const expected = dynamic_cast<T*>(c);
    EXPECT_EQ(ComponentCast<T>(c), expected);
    EXPECT_EQ(ComponentCast<T>(c), expected);
}

TEST(RememberedCast, GivesDynamicCastsPointerForEveryPlaceOfTheBase) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Plain plain;
    MarkedFirst first;
    MarkedBehind behind;
    MarkedDeeper deeper;
    // Two objects of one class share a vtable: the second is served from the first's answer.
    MarkedBehind behindToo;
    std::vector<Component*> all{&plain, &first, &behind, &deeper, &behindToo};
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            ExpectSameTwice<Marked>(c);
            ExpectSameTwice<Padding>(c);
            ExpectSameTwice<MarkedBehind>(c);
            ExpectSameTwice<Plain>(c);
        }
    }
    ASSERT_NE(ComponentCast<Marked>(static_cast<Component*>(&behindToo)), nullptr);
    EXPECT_EQ(ComponentCast<Marked>(static_cast<Component*>(&behindToo))->mark, 7);
    EXPECT_NE(static_cast<void*>(ComponentCast<Marked>(static_cast<Component*>(&behind))), static_cast<void*>(&behind))
        << "the interface sits away from the object's start, so an offset was applied";
    EXPECT_EQ(ComponentCast<Marked>(static_cast<Component*>(nullptr)), nullptr);
}

// A class whose base casts itself while being built and while being torn down: at those times
// the object is only its base, and dynamic_cast says so; the remembered answer of the finished
// class must not leak into them, nor theirs into the finished class.
struct SelfCasting : Component {
    explicit SelfCasting(std::vector<Marked*>* seen) : seen_(seen) { seen_->push_back(ComponentCast<Marked>(static_cast<Component*>(this))); }
    ~SelfCasting() override { seen_->push_back(ComponentCast<Marked>(static_cast<Component*>(this))); }
    std::vector<Marked*>* seen_;
};
struct BuiltOnSelfCasting : SelfCasting, Marked {
    using SelfCasting::SelfCasting;
};

TEST(RememberedCast, AnObjectBeingBuiltOrTornDownIsOnlyItsBase) {
    Engine::World world;
    Engine::World::Scope scope(world);
    std::vector<Marked*> seen;
    {
        BuiltOnSelfCasting first(&seen);
        Component* c = &first;
        EXPECT_EQ(ComponentCast<Marked>(c), static_cast<Marked*>(&first));
        // A second one built after the finished class's answer is remembered.
        BuiltOnSelfCasting second(&seen);
        EXPECT_EQ(ComponentCast<Marked>(static_cast<Component*>(&second)), static_cast<Marked*>(&second));
        EXPECT_EQ(ComponentCast<Marked>(c), static_cast<Marked*>(&first));
    }
    ASSERT_EQ(seen.size(), 4u);
    for (Marked* m : seen) EXPECT_EQ(m, nullptr);
}

// More classes than the table has slots, met in turns: answers pushed out of a slot are cast
// afresh, never taken from the class that took the slot.
template <size_t N>
struct Numbered : Component, Marked {};
template <size_t N>
struct Unmarked : Component {};

template <size_t... I>
std::vector<std::unique_ptr<Component>> MakeMany(std::index_sequence<I...>) {
    std::vector<std::unique_ptr<Component>> out;
    (out.push_back(std::make_unique<Numbered<I>>()), ...);
    (out.push_back(std::make_unique<Unmarked<I>>()), ...);
    return out;
}

TEST(RememberedCast, ClassesSharingASlotEachKeepTheirOwnAnswer) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto many = MakeMany(std::make_index_sequence<200>{});
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : many) ASSERT_EQ(ComponentCast<Marked>(c.get()), dynamic_cast<Marked*>(c.get()));
    }
}

TEST(RememberedCast, ThreadsCastingTheSameClassesAgree) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto many = MakeMany(std::make_index_sequence<64>{});
    std::array<int, 2> wrong{};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&many, &wrong, t] {
            for (int round = 0; round < 200; ++round) {
                for (const auto& c : many) wrong[t] += ComponentCast<Marked>(c.get()) != dynamic_cast<Marked*>(c.get());
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, (std::array<int, 2>{}));
}

// The scene object's look-ups go through the remembered casts: same pointers, same order.
using RememberedCastScene = testing_objects::ObjectTest;

TEST_F(RememberedCastScene, LookUpsKeepTheirOrderAndPointers) {
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    auto* plain = root->AddComponent<Plain>();
    auto* behind = root->AddComponent<MarkedBehind>();
    auto* first = root->AddComponent<MarkedFirst>();
    Engine::SceneObject* child = root->CreateChild("Child");
    auto* deeper = child->AddComponent<MarkedDeeper>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(root->GetComponent<Marked>(), static_cast<Marked*>(behind));
        EXPECT_EQ(root->GetComponents<Marked>(), (std::vector<Marked*>{behind, first}));
        EXPECT_EQ(root->GetComponent<Plain>(), plain);
        EXPECT_EQ(child->GetComponentInParent<Plain>(), plain);
        EXPECT_EQ(child->GetComponentInParent<Marked>(), static_cast<Marked*>(deeper));
        EXPECT_EQ(root->GetComponentsInChildren<MarkedBehind>(), (std::vector<MarkedBehind*>{behind, deeper}));
        EXPECT_EQ(child->GetComponent<Padding>(), static_cast<Padding*>(deeper));
        EXPECT_EQ(child->GetComponent<MarkedFirst>(), nullptr);
    }
}

}  // namespace
