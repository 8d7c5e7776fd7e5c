// A kept world pose is only as good as the check that its chain stood still: every change that
// would change what the engine derives (a pose anywhere up the chain, down to a zero's sign, a
// new parent, a chain cut shorter) must be seen, and a chain left alone must not be.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/enemy/kinds/PoseChain.h"
#include "engine/scene/ObjectFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::Battle::PoseChain;

class PoseChainTest : public testing_objects::ObjectTest {
public:
    PoseChainTest() {
        Engine::Scene& scene = scenes().GetActiveScene();
        root = scene.CreateObject("root");
        middle = scene.CreateObject("middle");
        leaf = scene.CreateObject("leaf");
        other = scene.CreateObject("other");
        middle->SetParent(root, false);
        leaf->SetParent(middle, false);
        root->transform()->set_localPosition({1.0f, 2.0f, 3.0f});
        middle->transform()->set_localEulerAngles({0.0f, 30.0f, 0.0f});
    }
    Engine::SceneObject *root = nullptr, *middle = nullptr, *leaf = nullptr, *other = nullptr;
};

TEST_F(PoseChainTest, SeesEveryChangeUpTheChainAndNothingElse) {
    struct Case {
        std::string what;
        std::function<void(PoseChainTest&)> change;
        bool seen;
    };
    const std::vector<Case> cases = {
        {"nothing moved", [](PoseChainTest&) {}, false},
        {"a sibling outside the chain moved", [](PoseChainTest& t) { t.other->transform()->set_localPosition({5, 0, 0}); }, false},
        {"the same pose set again", [](PoseChainTest& t) { t.root->transform()->set_localPosition({1.0f, 2.0f, 3.0f}); }, false},
        {"the leaf's own position", [](PoseChainTest& t) { t.leaf->transform()->set_localPosition({0, 0, 1}); }, true},
        {"the root's position", [](PoseChainTest& t) { t.root->transform()->set_localPosition({1.0f, 2.0f, 3.5f}); }, true},
        {"the middle's rotation", [](PoseChainTest& t) { t.middle->transform()->set_localEulerAngles({0.0f, 31.0f, 0.0f}); }, true},
        {"the root's scale", [](PoseChainTest& t) { t.root->transform()->set_localScale({2, 2, 2}); }, true},
        {"a zero turned negative", [](PoseChainTest& t) { t.leaf->transform()->set_localPosition({-0.0f, 0.0f, 0.0f}); }, true},
        {"a new parent above", [](PoseChainTest& t) { t.root->SetParent(t.other, false); }, true},
        {"the chain cut shorter", [](PoseChainTest& t) { t.middle->SetParent(nullptr, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoseChain chain;
        EXPECT_FALSE(chain.Unchanged(leaf->transform())) << "a chain never taken";
        EXPECT_TRUE(chain.Unchanged(leaf->transform()));
        c.change(*this);
        EXPECT_EQ(chain.Unchanged(leaf->transform()), !c.seen);
        // Taken again as it now stands.
        EXPECT_TRUE(chain.Unchanged(leaf->transform()));
        EXPECT_EQ(chain.Holds(root->transform()), middle->parent() == root);
        chain.Forget();
        EXPECT_FALSE(chain.Unchanged(leaf->transform()));
    }
}

// A world rotation walked up through unrotated links is the first product, bit for bit, wherever
// the chain and the product say so; a turning link above, or a product with a -0 or a
// non-finite component, keeps the walk.
TEST_F(PoseChainTest, TheFirstProductIsTheWalkedRotationUnderUnrotatedLinks) {
    struct Case {
        std::string what;
        Engine::Quaternion root;
        bool unrotated;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"identity", {0.0f, 0.0f, 0.0f, 1.0f}, true},
        {"identity of negative zeros", {-0.0f, -0.0f, -0.0f, 1.0f}, true},
        {"zeros of mixed signs", {0.0f, -0.0f, 0.0f, 1.0f}, false},
        {"a turn", Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f), false},
        {"w of -1", {0.0f, 0.0f, 0.0f, -1.0f}, false},
    };
    const std::vector<Engine::Quaternion> leaves = {
        Engine::Quaternion::Euler(3.0f, 180.0f, -2.5f), Engine::Quaternion::Euler(0.0f, 0.0f, 0.0f),
        {-0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, -0.5f, 0.5f, 0.5f}, {nan, 0.0f, 0.0f, 1.0f}, Engine::Quaternion::Euler(0.0f, -30.0f, 0.0f)};
    int shortcuts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->transform()->set_localRotation(c.root);
        PoseChain chain;
        ASSERT_FALSE(chain.Unchanged(middle->transform()));
        EXPECT_EQ(chain.UnrotatedAboveFirst(), c.unrotated);
        for (const Engine::Quaternion& q : leaves) {
            leaf->transform()->set_localRotation(q);
            const Engine::Quaternion first = middle->transform()->localRotation() * q;
            if (!chain.UnrotatedAboveFirst() || !PoseChain::KeptByUnrotated(first)) continue;
            ++shortcuts;
            const Engine::Quaternion walked = leaf->transform()->rotation();
            EXPECT_EQ(std::memcmp(&first, &walked, sizeof first), 0) << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w;
        }
    }
    EXPECT_GE(shortcuts, 6);
    // The product kinds that a zero link may change.
    EXPECT_FALSE(PoseChain::KeptByUnrotated({-0.0f, 0.1f, 0.2f, 0.9f}));
    EXPECT_FALSE(PoseChain::KeptByUnrotated({0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f}));
    EXPECT_TRUE(PoseChain::KeptByUnrotated({0.0f, -0.1f, 0.2f, -0.9f}));
}

// The four lanes are tested at once: each kind of float in each lane gives what the scalar
// test gives it, so that no lane is left out or read in another's place.
TEST(PoseChainKept, EachLaneIsTestedAsTheScalarTestDoes) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    const float kinds[] = {0.0f, -0.0f, tiny, -tiny, 0.5f, -0.5f, big, -big, inf, -inf, nan, -nan};
    for (int lane = 0; lane < 4; ++lane) {
        for (const float k : kinds) {
            float parts[4] = {0.1f, -0.2f, 0.3f, 0.9f};
            parts[lane] = k;
            const Engine::Quaternion q(parts[0], parts[1], parts[2], parts[3]);
            EXPECT_EQ(PoseChain::KeptByUnrotated(q), Engine::KeptByIdentity(q)) << "lane " << lane << ": " << k;
        }
    }
}

// The product skipped for an unrotated left side must be the product all the same, down to the
// zeros' signs, for every kind of right side; a left side that only looks unrotated (a w of -1,
// a tiny turn) takes the product.
TEST(PoseChainTimes, IsTheProductBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<Engine::Quaternion> lefts = {
        {0.0f, 0.0f, 0.0f, 1.0f}, {-0.0f, -0.0f, -0.0f, 1.0f}, {0.0f, -0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, -1.0f},
        {tiny, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1e-30f, 1.0f}, Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f),
        Engine::Quaternion::Inverse(Engine::Quaternion::identity())};
    const std::vector<Engine::Quaternion> rights = {
        Engine::Quaternion::Euler(3.0f, 180.0f, -2.5f), {-0.0103f, 0.99995f, 4.5e-10f, -4.4e-8f}, {0.0f, 0.0f, 0.0f, 1.0f},
        {-0.0f, 0.5f, 0.5f, 0.7f}, {0.5f, -0.5f, 0.5f, -0.0f}, {tiny, -tiny, 0.5f, 0.5f}, {inf, 0.0f, 0.0f, 1.0f},
        {0.1f, nan, 0.2f, 0.9f}, {0.1f, 0.2f, 0.3f, -inf}};
    int skipped = 0;
    for (const Engine::Quaternion& l : lefts) {
        for (const Engine::Quaternion& r : rights) {
            const Engine::Quaternion product = l * r, times = PoseChain::Times(l, r);
            EXPECT_EQ(std::memcmp(&product, &times, sizeof product), 0)
                << l.ToString() << " * " << r.x << ' ' << r.y << ' ' << r.z << ' ' << r.w;
            if (PoseChain::Unrotated(l) && PoseChain::KeptByUnrotated(r)) ++skipped;
        }
    }
    // Four unrotated left sides, each with the four right sides a product gives back.
    EXPECT_EQ(skipped, 4 * 4);
}

}  // namespace
