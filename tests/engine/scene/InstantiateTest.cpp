#include <gtest/gtest.h>

#include "engine/scene/ObjectFixture.h"
#include "engine/core/Debug.h"
#include "engine/scene/Templates.h"

using namespace Engine;
using namespace testing_objects;

namespace {

class Linker : public Component {
public:
    explicit Linker(Journal* journal = nullptr) : journal_(journal) {}
    Ref<SceneObject> inner;
    Ref<Linker> outside;
    std::vector<Ref<Transform>> list;
    int value = 0;

    void Awake() override {
        if (journal_) {
            journal_->push_back("Awake " + sceneObject()->name() + " children=" +
                                std::to_string(sceneObject()->childCount()));
        }
    }
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override {
        auto copy = ctx.Copy(*this);
        ctx.Remap(copy->inner);
        ctx.Remap(copy->outside);
        ctx.Remap(copy->list);
        return copy;
    }

private:
    Journal* journal_;
};

// Copyable without a Clone of its own: copied through its copy constructor, references as they
// stand.
class Plain : public Component {
public:
    int hits = 0;
    Ref<SceneObject> seen;
};

// Neither copyable nor with a Clone.
class NotCopyable : public Component {
public:
    std::unique_ptr<int> owned = std::make_unique<int>(1);
};

class InstantiateTest : public ObjectTest {};

}  // namespace

TEST_F(InstantiateTest, DeepCopyRemapsInnerReferencesAndNamesTheClone) {
    LogCapture capture;
    SceneObject* other = SceneObject::Create("Other");
    auto* otherLinker = other->AddComponent<Linker>();

    SceneObject* root = SceneObject::Create("Root");
    root->set_tag("Player");
    root->set_layer(5);
    root->transform()->set_position({1, 2, 3});
    SceneObject* leaf = root->CreateChild("Leaf");
    leaf->transform()->set_localPosition({0, 1, 0});
    auto* link = root->AddComponent<Linker>(&journal_);
    link->inner = leaf;
    link->outside = otherLinker;
    link->list = {leaf->transform(), other->transform()};
    link->value = 42;
    root->AddComponent<NotCopyable>();
    auto* plain = root->AddComponent<Plain>();
    plain->hits = 7;
    plain->seen = leaf;
    plain->set_enabled(false);
    Take();

    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copy->GetChild(0)->name(), "Leaf");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE((copy->transform()->position() - Vector3(1, 2, 3)).magnitude() < 1e-5f);
    auto* copyLink = copy->GetComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_NE(copyLink, link);
    EXPECT_EQ(copyLink->value, 42);
    EXPECT_EQ(copyLink->inner.get(), copy->GetChild(0));
    EXPECT_EQ(copyLink->outside.get(), otherLinker);  // outside the tree: unchanged
    EXPECT_EQ(copyLink->list[0].get(), copy->GetChild(0)->transform());
    EXPECT_EQ(copyLink->list[1].get(), other->transform());
    EXPECT_EQ(link->inner.get(), leaf);  // the original is untouched
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "NotCopyable) cannot be copied"));
    auto* plainCopy = copy->GetComponent<Plain>();
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_NE(plainCopy, plain);
    EXPECT_EQ(plainCopy->hits, 7);
    EXPECT_FALSE(plainCopy->enabled());
    EXPECT_EQ(plainCopy->seen.get(), leaf);  // a plain copy keeps the original's references
    EXPECT_EQ(copy->componentCount(), 3u);  // transform, Linker, Plain; NotCopyable left out
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    // Hooks ran once the whole tree existed.
    EXPECT_EQ(Take(), (Journal{"Awake Root(Clone) children=1"}));

    // Under a parent the local values are kept; the component form returns the copy's component.
    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform()->set_position({10, 0, 0});
    Linker* third = Instantiate(link, holder);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->sceneObject()->parent(), holder);
    EXPECT_TRUE((third->transform()->position() - Vector3(11, 2, 3)).magnitude() < 1e-5f);
    EXPECT_EQ(third->inner.get(), third->sceneObject()->GetChild(0));
}

TEST_F(InstantiateTest, InactiveSourceGivesASleepingCopy) {
    SceneObject* root = SceneObject::Create("Root");
    root->AddComponent<Linker>(&journal_);
    root->SetActive(false);
    Take();
    SceneObject* copy = Instantiate(root);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Take().empty());
    copy->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"Awake Root(Clone) children=0"}));
}

TEST_F(InstantiateTest, TemplatesBuildByAddress) {
    LogCapture capture;
    auto& templates = world_.Get<Templates>();
    templates.Register("Prefabs/Ball", [this](Scene& scene) {
        SceneObject* ball = scene.CreateObject("Ball");
        ball->AddComponent<Linker>(&journal_);  // wakes only when the child below exists too
        SceneObject* shadow = ball->CreateChild("Shadow");
        ball->GetComponent<Linker>()->inner = shadow;
        return ball;
    });
    SceneObject* parent = SceneObject::Create("Field");
    parent->transform()->set_position({0, 0, 5});
    SceneObject* a = Instantiate("Prefabs/Ball", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Ball(Clone)");
    EXPECT_EQ(a->parent(), parent);
    EXPECT_TRUE((a->transform()->position() - Vector3(0, 0, 5)).magnitude() < 1e-5f);
    EXPECT_EQ(Take(), (Journal{"Awake Ball(Clone) children=1"}));

    SceneObject* b = Instantiate("Prefabs/Ball", Vector3(3, 0, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE((b->transform()->position() - Vector3(3, 0, 0)).magnitude() < 1e-5f);
    EXPECT_TRUE((b->transform()->forward() - Vector3(1, 0, 0)).magnitude() < 1e-5f);
    EXPECT_EQ(b->scene(), &scenes().GetActiveScene());

    EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Prefabs/Missing"));
}
