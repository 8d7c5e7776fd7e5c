// The Guid index beside a registry's list answers what a walk of the list from its front would.
#include <gtest/gtest.h>

#include "battle/field/GuidIndex.h"
#include "engine/core/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace {

class Entry final : public Engine::Component {
public:
    Engine::Guid guid() const { return guid_; }
    Engine::Guid guid_;
};

Engine::Guid G(int n) { return Engine::Guid(std::array<uint8_t, 16>{static_cast<uint8_t>(n)}); }

class Index : public ::testing::Test {
protected:
    Entry* Make(int n) {
        auto* e = Engine::SceneObject::Create("Entry")->AddComponent<Entry>();
        e->guid_ = G(n);
        list.emplace_back(e);
        index.Add(e);
        return e;
    }
    void Unlist(Entry* e) {
        std::erase_if(list, [e](const Engine::Ref<Entry>& r) { return r.get() == e; });
        index.Remove(e, list);
    }
    Entry* Walk(const Engine::Guid& g) const {
        for (const auto& r : list) {
            if (Entry* e = r.get(); e && e->guid() == g) return e;
        }
        return nullptr;
    }

    Engine::World world;
    Engine::World::Scope scope{world};
    std::vector<Engine::Ref<Entry>> list;
    Ovani::GuidIndex<Entry> index;
};

TEST_F(Index, AnswersAsTheWalkThroughDuplicatesRemovalsReuseAndDeath) {
    Entry* a = Make(1);
    Entry* b = Make(2);
    Entry* twin = Make(1);  // a second object under a's Guid: the first listed wins
    EXPECT_EQ(index.Find(G(1)), a);
    Unlist(a);
    EXPECT_EQ(index.Find(G(1)), twin);  // the next listed takes over
    Unlist(twin);
    EXPECT_EQ(index.Find(G(1)), nullptr);
    // An object back from its pool under a new Guid is no longer found under its old one.
    Unlist(b);
    b->guid_ = G(3);
    list.emplace_back(b);
    index.Add(b);
    EXPECT_EQ(index.Find(G(2)), nullptr);
    EXPECT_EQ(index.Find(G(3)), b);
    // A destroyed object is not found, and a new one under its Guid is.
    Engine::DestroyImmediate(b->sceneObject());
    EXPECT_EQ(index.Find(G(3)), nullptr);
    Entry* c = Make(3);
    EXPECT_EQ(index.Find(G(3)), c);
    for (int n : {1, 2, 3, 4}) EXPECT_EQ(index.Find(G(n)), Walk(G(n))) << n;
    index.Remove(nullptr, list);
    Unlist(c);
    EXPECT_EQ(index.Find(G(3)), nullptr);
}

Engine::Guid Numbered(int n) {
    return Engine::Guid(std::array<uint8_t, 16>{static_cast<uint8_t>(n % 251), static_cast<uint8_t>(n / 251), 1});
}

// Indexes of different sizes one after another, as each battle's registries are: the later ones
// grow over the nodes and bucket arrays the earlier ones gave back, and still answer as the walk.
TEST(GuidIndexSizes, IndexesOfEachSizeAnswerAsTheWalkOverTheBlocksTheirPredecessorsLeft) {
    Engine::World world;
    Engine::World::Scope scope(world);
    for (int size : {300, 3, 40, 300, 1000}) {
        std::vector<Engine::Ref<Entry>> list;
        Ovani::GuidIndex<Entry> index;
        for (int n = 0; n < size; ++n) {
            auto* e = Engine::SceneObject::Create("Entry")->AddComponent<Entry>();
            // Every seventh takes the Guid of the one before it, so some Guids have a second object.
            e->guid_ = Numbered(n % 7 == 6 ? n - 1 : n);
            list.emplace_back(e);
            index.Add(e);
        }
        // Every third leaves its list; the index follows. Half of those come back under new Guids,
        // on the nodes the others gave up.
        std::vector<Entry*> gone;
        for (int n = size - 1; n >= 0; n -= 3) {
            Entry* e = list[static_cast<size_t>(n)].get();
            list.erase(list.begin() + n);
            index.Remove(e, list);
            gone.push_back(e);
        }
        for (size_t i = 0; i < gone.size(); i += 2) {
            gone[i]->guid_ = Numbered(size + static_cast<int>(i));
            list.emplace_back(gone[i]);
            index.Add(gone[i]);
        }
        for (int n = 0; n < 2 * size; ++n) {
            const Engine::Guid g = Numbered(n);
            Entry* walked = nullptr;
            for (const auto& r : list) {
                if (r->guid() == g) {
                    walked = r.get();
                    break;
                }
            }
            ASSERT_EQ(index.Find(g), walked) << size << " " << n;
        }
        for (Entry* e : gone) Engine::DestroyImmediate(e->sceneObject());
        for (const auto& r : list) {
            if (r.get()) Engine::DestroyImmediate(r->sceneObject());
        }
    }
}

}  // namespace
