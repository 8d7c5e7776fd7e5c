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

}  // namespace
