// Objects, their life blocks and their scene containers take memory kept from objects gone before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/scene/ObjectFixture.h"

using namespace Engine;
using namespace testing_objects;

namespace {

namespace Blocks = RecycledFrames;

struct Small : Object {
    int value = 1;
};
struct Large : Object {
    std::array<char, 700> payload{};
};

void DrainClassOf(std::size_t size) {
    while (Blocks::SpareCount(size) > 0) ::operator delete(Blocks::Allocate(size));
}

TEST(ObjectMemory, AnObjectTakesTheBlockOfOneOfItsSizeGoneBeforeAndNeverAnotherSizes) {
    DrainClassOf(sizeof(Small));
    DrainClassOf(sizeof(Large));
    Object* small = new Small;
    void* smallBlock = small;
    delete small;
    EXPECT_EQ(Blocks::SpareCount(sizeof(Small)), 1u);
    // A larger class leaves the small block alone and gets one of its own.
    Object* large = new Large;
    EXPECT_NE(static_cast<void*>(large), smallBlock);
    // Through the base, the most derived size goes back: the large block is the large class's spare.
    delete large;
    EXPECT_EQ(Blocks::SpareCount(sizeof(Large)), 1u);
    auto* again = new Small;
    EXPECT_EQ(static_cast<void*>(again), smallBlock);
    EXPECT_EQ(again->value, 1);  // constructed afresh on the reused block
    delete again;
}

TEST(ObjectMemory, AReferenceToAGoneObjectNeverNamesTheObjectOnItsReusedBlock) {
    auto* first = new Small;
    Ref<Small> stale(first);
    delete first;
    auto* second = new Small;
    // The life block the stale Ref still holds is not given to the newcomer, even if its own
    // memory is.
    EXPECT_EQ(stale, nullptr);
    EXPECT_NE(stale.lifeBlock(), second->life());
    EXPECT_TRUE(Ref<Small>(second));
    delete second;
    stale.reset();
}

TEST(ObjectMemory, AnObjectDeletedOnAnotherThreadJoinsThatThreadsSpares) {
    DrainClassOf(sizeof(Large));
    Object* made = new Large;
    void* block = made;
    std::size_t sparesThere = 0;
    void* reusedThere = nullptr;
    std::thread other([&] {
        delete made;
        sparesThere = Blocks::SpareCount(sizeof(Large));
        auto* there = new Large;
        reusedThere = there;
        delete there;
    });
    other.join();
    EXPECT_EQ(sparesThere, 1u);
    EXPECT_EQ(reusedThere, block);
    EXPECT_EQ(Blocks::SpareCount(sizeof(Large)), 0u);
}

TEST(ObjectMemory, AWavesWorthOfSmallBlocksIsKeptWhole) {
    // A wave's end frees a thousand objects' life blocks at once; the next wave's pools want as many.
    constexpr std::size_t kSize = 24;
    DrainClassOf(kSize);
    std::vector<void*> blocks(1500);
    for (void*& b : blocks) b = Blocks::Allocate(kSize);
    for (void* b : blocks) Blocks::Release(b, kSize);
    EXPECT_EQ(Blocks::SpareCount(kSize), blocks.size());
    std::set<void*> given(blocks.begin(), blocks.end());
    for (void*& b : blocks) {
        b = Blocks::Allocate(kSize);
        EXPECT_TRUE(given.count(b)) << "a new block where a spare was kept";
    }
    for (void* b : blocks) Blocks::Release(b, kSize);
}

TEST(ObjectMemory, ARecycledVectorGrowsIntoBlocksAShorterLivedOneGaveBack) {
    std::vector<const void*> seen;
    {
        Blocks::Vector<int> first;
        for (int i = 0; i < 40; ++i) {
            first.push_back(i);
            if (seen.empty() || seen.back() != first.data()) seen.push_back(first.data());
        }
    }
    Blocks::Vector<int> second;
    for (int i = 0; i < 40; ++i) {
        second.push_back(i);
        EXPECT_NE(std::find(seen.begin(), seen.end(), second.data()), seen.end()) << i;
    }
    EXPECT_EQ(second[39], 39);
}

TEST_F(ObjectTest, ADestroyedTreesMemoryServesTheNextTreeOfItsShape) {
    auto build = [&] {
        SceneObject* root = SceneObject::Create("Root");
        root->CreateChild("Child")->AddComponent<Recorder>(&journal_, "c");
        for (int i = 0; i < 5; ++i) root->CreateChild("Extra");
        return root;
    };
    auto blocksOf = [](SceneObject* root) {
        std::set<const void*> out;
        root->Walk([&](SceneObject& o) {
            out.insert(&o);
            for (size_t i = 0; i < o.componentCount(); ++i) out.insert(o.GetComponentAt(i));
            return true;
        });
        return out;
    };
    SceneObject* first = build();
    Ref<SceneObject> gone(first);
    const std::set<const void*> before = blocksOf(first);
    Destroy(first);
    Step();
    ASSERT_EQ(gone, nullptr);
    SceneObject* second = build();
    const std::set<const void*> after = blocksOf(second);
    EXPECT_EQ(after.size(), before.size());
    for (const void* block : after) EXPECT_TRUE(before.count(block)) << "an object or component on new memory";
    EXPECT_EQ(second->childCount(), 6u);
    EXPECT_NE(second->GetChild(0)->GetComponent<Recorder>(), nullptr);
}

}  // namespace
