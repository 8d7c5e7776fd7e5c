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
    OVANI_REFS(Linker, inner, outside, list)

private:
    Journal* journal_;
};

// Copyable, with a reference it does not declare: copied through its copy constructor, the
// reference as it stands, and reported.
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

// ---- a tree whose components hold references among themselves ----

// Each class declares only its own references; the bases' lists apply too.
class Holder : public Component {
public:
    Ref<SceneObject> node;
    Ref<Transform> place;
    OVANI_REFS(Holder, node, place)
};
class Peer : public Holder {
public:
    struct Settings {
        Ref<SceneObject> target;
        float weight = 1;
    };
    Ref<Peer> peer;
    std::vector<Ref<Component>> many;
    Settings settings;
    Ref<SceneObject> outside;  // outside the copied tree: stays
    OVANI_REFS(Peer, peer, many, settings.target, outside)
};
// A Clone of its own for its run-time state; the declared references are remapped all the same.
class Stateful : public Peer {
public:
    int runs = 0;
    Ref<Holder> current;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override {
        auto copy = ctx.Copy(*this);
        copy->runs = 0;
        return copy;
    }
    OVANI_REFS(Stateful, current)
};
// Inherits Stateful's Clone, so it is copied through its own copy constructor (with a warning);
// every declared list, its own and its bases', still applies.
class InheritsClone : public Stateful {
public:
    Ref<SceneObject> extra;
    OVANI_REFS(InheritsClone, extra)
};
// References inside a vector of records, which a list cannot name, remapped by hand.
class ByHand : public Component {
public:
    struct Entry {
        Ref<SceneObject> target;
    };
    std::vector<Entry> entries;
    Ref<Transform> direct;  // not declared, but remapped here: not reported
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override {
        auto copy = ctx.Copy(*this);
        for (auto& e : copy->entries) ctx.Remap(e.target);
        ctx.Remap(copy->direct);
        return copy;
    }
};

// Where `o` sits under `root`: the node's path from the root, and for a component its index on
// the node; "outside" when it is not in that tree.
std::string Place(const SceneObject* root, const Object* o) {
    const auto* node = dynamic_cast<const SceneObject*>(o);
    const auto* component = dynamic_cast<const Component*>(o);
    if (component) node = component->sceneObject();
    if (!node || !node->IsChildOf(root)) return "outside";
    std::string path;
    for (const SceneObject* n = node; n != root; n = n->parent()) path = "/" + n->name() + path;
    if (component) {
        for (size_t i = 0; i < node->componentCount(); ++i)
            if (node->GetComponentAt(i) == component) path += "#" + std::to_string(i);
    }
    return path.empty() ? "." : path;
}

// Every reference the test's classes hold, in one order.
std::vector<const Object*> ReferencesOf(const Component* c) {
    std::vector<const Object*> out;
    if (auto* h = dynamic_cast<const Holder*>(c)) {
        out.insert(out.end(), {h->node.get(), h->place.get()});
    }
    if (auto* p = dynamic_cast<const Peer*>(c)) {
        out.insert(out.end(), {p->peer.get(), p->settings.target.get(), p->outside.get()});
        for (const auto& r : p->many) out.push_back(r.get());
    }
    if (auto* s = dynamic_cast<const Stateful*>(c)) out.push_back(s->current.get());
    if (auto* i = dynamic_cast<const InheritsClone*>(c)) out.push_back(i->extra.get());
    if (auto* b = dynamic_cast<const ByHand*>(c)) {
        out.push_back(b->direct.get());
        for (const auto& e : b->entries) out.push_back(e.target.get());
    }
    return out;
}

}  // namespace

TEST_F(InstantiateTest, EveryReferenceAmongTheTreesComponentsPointsIntoTheCopy) {
    SceneObject* other = SceneObject::Create("Other");
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = root->CreateChild("A");
    SceneObject* b = a->CreateChild("B");
    SceneObject* c = root->CreateChild("C");
    auto* holder = root->AddComponent<Holder>();
    auto* peer = root->AddComponent<Peer>();
    auto* stateful = a->AddComponent<Stateful>();
    auto* inherits = b->AddComponent<InheritsClone>();
    auto* byHand = b->AddComponent<ByHand>();
    auto* last = c->AddComponent<Peer>();

    holder->node = c;
    holder->place = b->transform();
    peer->node = root;
    peer->place = a->transform();
    peer->peer = last;
    peer->many = {stateful, inherits, byHand, holder};
    peer->settings.target = b;
    peer->outside = other;
    stateful->node = a;
    stateful->peer = peer;
    stateful->current = inherits;
    stateful->runs = 5;
    stateful->settings.target = c;
    inherits->node = root;
    inherits->peer = stateful;
    inherits->current = holder;
    inherits->extra = c;
    inherits->outside = other;
    byHand->direct = root->transform();
    byHand->entries = {{a}, {c}, {other}};
    last->peer = peer;  // a cycle
    last->many = {last};  // and itself
    last->place = c->transform();

    LogCapture capture;
    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);

    std::vector<std::pair<const SceneObject*, const SceneObject*>> nodes{{root, copy}};
    int references = 0;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const auto [original, copied] = nodes[n];
        ASSERT_EQ(copied->componentCount(), original->componentCount()) << original->path();
        for (size_t i = 1; i < original->componentCount(); ++i) {
            const auto was = ReferencesOf(original->GetComponentAt(i));
            const auto now = ReferencesOf(copied->GetComponentAt(i));
            ASSERT_EQ(now.size(), was.size());
            for (size_t r = 0; r < was.size(); ++r) {
                if (!was[r]) continue;
                ++references;
                const std::string where = original->path() + "#" + std::to_string(i) + " reference " + std::to_string(r);
                EXPECT_EQ(Place(copy, now[r]), Place(root, was[r])) << where;
                if (Place(root, was[r]) == "outside") {
                    EXPECT_EQ(now[r], was[r]) << where;
                } else {
                    EXPECT_NE(now[r], was[r]) << where;
                }
            }
        }
        for (size_t k = 0; k < original->childCount(); ++k) nodes.emplace_back(original->GetChild(k), copied->GetChild(k));
    }
    EXPECT_EQ(references, 27);
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Stateful>()->runs, 0) << "its own Clone ran";
    EXPECT_EQ(stateful->runs, 5);
    EXPECT_EQ(peer->many[0].get(), stateful) << "the original is untouched";
    // The one warning: InheritsClone passes over its base's Clone. Nothing is reported as
    // undeclared, and nothing was written through the discarded copy (ASan would see it).
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "InheritsClone) inherits its Clone"));
}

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
    EXPECT_EQ(plainCopy->seen.get(), leaf);  // undeclared: the original's reference, reported
    EXPECT_TRUE(capture.Contains(LogType::Warning, "points to 'Root/Leaf' inside the copied tree but is not declared"));
    EXPECT_EQ(copy->componentCount(), 3u);  // transform, Linker, Plain; NotCopyable left out
    EXPECT_EQ(capture.Count(LogType::Warning), 2u);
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

TEST_F(InstantiateTest, ATemplatesCopiesShareTheirNameUntilOneIsRenamed) {
    world_.Get<Templates>().Register("Prefabs/Bumper", [](Scene& scene) { return scene.CreateObject("EnemyBumper"); });
    SceneObject* a = Instantiate("Prefabs/Bumper");
    SceneObject* b = Instantiate("Prefabs/Bumper");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "EnemyBumper(Clone)");
    EXPECT_EQ(&a->name(), &b->name());
    a->set_name("Renamed");
    EXPECT_EQ(b->name(), "EnemyBumper(Clone)");
    // A copy of a copy is named after it as usual.
    SceneObject* c = Instantiate(b);
    EXPECT_EQ(c->name(), "EnemyBumper(Clone)(Clone)");
}
