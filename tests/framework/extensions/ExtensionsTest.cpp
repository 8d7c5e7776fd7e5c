/*
 * Checks the framework's helpers for scene objects, arrays, maps, events, null handling and
 * inspector attributes against small hand-built inputs. The scene object tests share a fixture
 * that builds the same five-node tree anew for each test, with one branch switched off, so that a
 * walk over active nodes gives a different result from a walk over the whole subtree. Tests add
 * the components they need to that tree, call the static helpers and compare the results with the
 * node pointers the fixture keeps. The container, event and attribute tests work on local values
 * and do not use the tree.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Layers.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"
#include "framework/extensions/ArrayExtension.h"
#include "framework/extensions/DictionaryExtensions.h"
#include "framework/extensions/GlobalRoutineHost.h"
#include "framework/extensions/InspectorAttributes.h"
#include "framework/extensions/MulticastDelegateExtensions.h"
#include "framework/extensions/NullCheckExtensions.h"
#include "framework/extensions/SceneObjectExtension.h"
#include "framework/utility/CreateUtils.h"

namespace {

using Engine::SceneObject;

class Marker : public Engine::Component {
public:
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
};
// Lets the CanDestroy test show that a requirement for Marker also covers types derived from it.
class SpecialMarker : public Marker {};
// Stands in the second place of the requirement below, and is the type that the search test looks
// for without finding.
class Other : public Engine::Component {};
// Requires a Marker (and, second, an Other, which does not count).
class NeedsMarker : public Engine::Component, public Framework::RequiresComponents {
public:
    std::vector<Framework::RequireComponentDeclaration> RequiredComponentDeclarations() const override {
        return {Framework::RequireComponentDeclaration::Of<Marker, Other>()};
    }
};

class ExtensionsTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the members are constructed, so the world scope is already in
    // place when the first object is created. The node pointers hold no value until this has run.
    void SetUp() override {
        // root
        //   a (inactive)
        //     a1
        //   b
        //     b1 (named "root" too)
        root = SceneObject::Create("root");
        a = root->CreateChild("a");
        a1 = a->CreateChild("a1");
        b = root->CreateChild("b");
        b1 = b->CreateChild("root");
        // Only a is switched off. a1 keeps its own flag and counts as inactive through its parent,
        // which is the case the active-only walks have to handle.
        a->SetActive(false);
    }
    Engine::World world;
    // Must stay below world: it is constructed from world, and members are destroyed in reverse
    // order, so the scope ends before the world does.
    Engine::World::Scope scope{world};
    SceneObject *root, *a, *a1, *b, *b1;
};

// The last flag has opposite meanings in the two helpers: true makes FindInChildren include
// inactive objects, while true limits FindName to active ones. Swapping one call for the other
// without inverting the flag changes the result for a1.
TEST_F(ExtensionsTest, FindInChildrenSeesTheObjectFirstAndInactiveOnlyWhenAsked) {
    // Both root and b1 carry this name. The start object is tested before its descendants, so root
    // wins.
    EXPECT_EQ(SceneObjectExtension::FindInChildren(root, "root", false), root);
    EXPECT_EQ(SceneObjectExtension::FindInChildren(root, "a1", false), nullptr);
    EXPECT_EQ(SceneObjectExtension::FindInChildren(root, "a1", true), a1);
    EXPECT_EQ(SceneObjectExtension::FindName(root, "a1", true), nullptr);
    EXPECT_EQ(SceneObjectExtension::FindName(root, "a1", false), a1);
    EXPECT_EQ(SceneObjectExtension::FindName(b, "root", true), b1);
    EXPECT_EQ(SceneObjectExtension::FindInChildren(root, "ROOT", true), nullptr);  // exact
    auto* marker = b->AddComponent<Marker>();
    // The component overload searches from the object that holds the component, here b, and so
    // finds b1 just as the call on b did.
    EXPECT_EQ(ComponentExtensions::FindName(marker, "root", true), b1);
}

TEST_F(ExtensionsTest, TagsAndLayersOverTheSubtree) {
    SceneObjectExtension::SetTag(nullptr, "x", true);  // nothing for an absent object
    // With false only the object itself changes, so b must not have the tag yet. The recursive
    // call below then reaches the inactive branch as well.
    SceneObjectExtension::SetTag(root, "Enemy", false);
    EXPECT_EQ(root->tag(), "Enemy");
    EXPECT_NE(b->tag(), "Enemy");
    SceneObjectExtension::SetTag(root, "Enemy", true);
    for (SceneObject* o : {a, a1, b, b1}) EXPECT_EQ(o->tag(), "Enemy");

    SceneObjectExtension::SetLayerNumber(root, 5, true);
    for (SceneObject* o : {root, a, a1, b, b1}) EXPECT_EQ(o->layer(), 5);
    // The layer can be given by name too. Without recursion the children keep the 5 from the call
    // before, which the checks on the active-only variant rely on.
    SceneObjectExtension::SetLayer(root, "UI", false);
    EXPECT_EQ(root->layer(), Engine::LayerMask::NameToLayer("UI"));
    EXPECT_EQ(b->layer(), 5);

    // An inactive child and everything under it stays as it was.
    SceneObjectExtension::SetLayerNumberActiveObject(root, 7, true);
    // The root held the UI layer and b held 5, so 7 on both shows that the walk reached them. a
    // and a1 still have 5 because the walk does not enter an inactive branch, even for descendants
    // whose own flag is on.
    EXPECT_EQ(root->layer(), 7);
    EXPECT_EQ(b->layer(), 7);
    EXPECT_EQ(b1->layer(), 7);
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(a1->layer(), 5);
    // With false the active-only variant stops at root as well: root moves to layer 0 and b keeps
    // 7.
    SceneObjectExtension::SetLayerActiveObject(root, "Default", false);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(b->layer(), 7);
}

TEST_F(ExtensionsTest, InstantiateUnderAParentWithLocalValues) {
    SceneObject* parent = SceneObject::Create("parent");
    // The offset tells local from world values. If {1, 2, 3} were taken as a world position, the
    // copy's local position would come out as (-9, 2, 3).
    parent->transform()->set_position({10, 0, 0});
    // Components without behaviour travel with the copy.
    b->AddComponent<GlobalRoutineHost>();
    // Placed on the child so that the search in children below proves that components are copied
    // at depth, not just on the top object.
    b1->AddComponent<Framework::Utility::CreateUtils>();
    SceneObject* copy = SceneObjectExtension::InstantiateWithParentWithScale(b, parent->transform(), {1, 2, 3},
                                                                            {0, 90, 0}, {2, 2, 2});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->name(), "b(Clone)");
    EXPECT_EQ(copy->transform()->localPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->localRotation(), Engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(copy->transform()->localScale(), Engine::Vector3(2, 2, 2));
    EXPECT_NE(copy->GetComponent<GlobalRoutineHost>(), nullptr);
    EXPECT_NE(copy->GetComponentInChildren<Framework::Utility::CreateUtils>(), nullptr);
    // This variant takes no scale, and the copy has scale one. The single child is the copy of b1,
    // so the hierarchy is copied here too.
    SceneObject* plain = SceneObjectExtension::InstantiateWithParentObject(b, parent->transform(), {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(plain->transform()->localScale(), Engine::Vector3::one());
    EXPECT_EQ(plain->childCount(), 1u);
}

TEST_F(ExtensionsTest, ActiveAndCanDestroy) {
    EXPECT_TRUE(SceneObjectExtension::GetActive(b1));
    EXPECT_FALSE(SceneObjectExtension::GetActive(a1));  // its parent is inactive
    // The requirement sits on b alone. The answer for b therefore depends on the type asked about,
    // while b1 has no component that needs a Marker and allows the same type.
    b->AddComponent<NeedsMarker>();
    EXPECT_FALSE(SceneObjectExtension::CanDestroy<Marker>(b));
    EXPECT_FALSE(SceneObjectExtension::CanDestroy<SpecialMarker>(b));  // a Marker too
    EXPECT_TRUE(SceneObjectExtension::CanDestroy<Other>(b));           // only the first type counts
    // The match runs in one direction: a type derived from the required one is blocked, but its
    // base class Component is not, since a plain Component would not satisfy the need for a
    // Marker.
    EXPECT_TRUE(SceneObjectExtension::CanDestroy<Engine::Component>(b));
    EXPECT_TRUE(SceneObjectExtension::CanDestroy<Marker>(b1));
}

TEST_F(ExtensionsTest, ComponentSearches) {
    auto* onSelf = b->AddComponent<Marker>();
    auto* onChild = b1->AddComponent<Marker>();
    auto* onInactive = a1->AddComponent<Marker>();
    (void)onInactive;
    // b has a Marker of its own, so a result with only the child's proves that the start object is
    // left out.
    EXPECT_EQ(SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Marker>(b), std::vector<Marker*>{onChild});

    // Starts with a stale entry to show that the helper replaces the contents of the list and does
    // not append to them.
    std::vector<Marker*> results{nullptr};
    SceneObjectExtension::GetComponentsInChildren<Marker>(std::vector<SceneObject*>{root, b1}, results);
    // The walk from root gives onSelf and onChild, and the separate walk from b1 gives onChild
    // again. Duplicates from overlapping start objects are kept, and the Marker under the inactive
    // branch is missing.
    EXPECT_EQ(results, (std::vector<Marker*>{onSelf, onChild, onChild}));
    // The start objects are tried in list order. a yields nothing because it is inactive, b1
    // yields onChild, and b, which would have given onSelf, comes too late.
    EXPECT_EQ(SceneObjectExtension::GetComponentInChildren<Marker>(std::vector<SceneObject*>{a, b1, b}), onChild);
    EXPECT_EQ(SceneObjectExtension::GetComponentInChildren<Other>(std::vector<SceneObject*>{root}), nullptr);
}

TEST_F(ExtensionsTest, ShadowSettingsReachMeshAndSkinnedRenderersOfTheActiveSubtree) {
    SceneObjectExtension::SetShadowPrameter(nullptr, Engine::ShadowCastingMode::Off, false);  // nothing
    auto* mesh = root->AddComponent<Engine::MeshRenderer>();
    auto* skinned = b1->AddComponent<Engine::SkinnedMeshRenderer>();
    auto* line = b->AddComponent<Engine::LineRenderer>();      // neither kind: left alone
    auto* hidden = a1->AddComponent<Engine::MeshRenderer>();   // under an inactive object
    SceneObjectExtension::SetShadowPrameter(root, Engine::ShadowCastingMode::TwoSided, false);
    for (Engine::Renderer* r : std::vector<Engine::Renderer*>{mesh, skinned}) {
        EXPECT_EQ(r->shadowCastingMode, Engine::ShadowCastingMode::TwoSided);
        EXPECT_FALSE(r->receiveShadows);
    }
    // These two still have the values they were created with: shadows on and received.
    for (Engine::Renderer* r : std::vector<Engine::Renderer*>{line, hidden}) {
        EXPECT_EQ(r->shadowCastingMode, Engine::ShadowCastingMode::On);
        EXPECT_TRUE(r->receiveShadows);
    }
    // A second call from b replaces the earlier settings on its subtree and turns receiving back
    // on, while the mesh on root lies outside that subtree.
    SceneObjectExtension::SetShadowPrameter(b, Engine::ShadowCastingMode::ShadowsOnly, true);
    EXPECT_EQ(skinned->shadowCastingMode, Engine::ShadowCastingMode::ShadowsOnly);
    EXPECT_TRUE(skinned->receiveShadows);
    EXPECT_EQ(mesh->shadowCastingMode, Engine::ShadowCastingMode::TwoSided);  // above b
}

TEST(ArrayExtension, IndicesSwapAndTryGetValue) {
    std::vector<int> values{1, 2, 3};
    // The leading :: selects the global ArrayExtension. The using declaration further down makes
    // the plain name mean the one in Framework for the rest of the test.
    EXPECT_TRUE(::ArrayExtension::Contains(&values, 2));
    EXPECT_FALSE(::ArrayExtension::Contains(&values, 4));
    EXPECT_FALSE(::ArrayExtension::Contains(nullptr, 1));

    using Framework::ArrayExtension;
    // The element type has to be spelled out because nullptr gives the compiler nothing to deduce
    // it from.
    EXPECT_FALSE(ArrayExtension::IsValidIndex<int>(nullptr, 0));
    EXPECT_TRUE(ArrayExtension::IsValidIndex(&values, 2));
    EXPECT_FALSE(ArrayExtension::IsValidIndex(&values, 3));
    EXPECT_FALSE(ArrayExtension::IsValidIndex(&values, -1));
    // Swapping a valid index with itself succeeds and changes nothing, whereas an invalid index on
    // either side returns false.
    EXPECT_TRUE(ArrayExtension::Swap(&values, 1, 1));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(ArrayExtension::Swap(&values, -1, 0));
    EXPECT_FALSE(ArrayExtension::Swap(&values, 0, 3));
    EXPECT_TRUE(ArrayExtension::Swap(&values, 0, 2));
    // Only the swap of 0 and 2 has taken effect, so the refused calls left the vector untouched.
    EXPECT_EQ(values, (std::vector<int>{3, 2, 1}));

    int v = 42;
    // A failed lookup must leave the output alone: v keeps 42 and is not reset to 0.
    EXPECT_FALSE(ArrayExtension::TryGetValue(&values, 3, v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(ArrayExtension::TryGetValue(&values, 0, v));
    EXPECT_EQ(v, 3);

    // Untyped elements are also checked for their type, so a valid index can still fail. The 7
    // read first survives both failures.
    std::vector<std::any> untyped{std::any(7), std::any(), std::any(std::string("s"))};
    EXPECT_TRUE(ArrayExtension::TryGetValue(&untyped, 0, v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(ArrayExtension::TryGetValue(&untyped, 1, v));  // absent element
    EXPECT_FALSE(ArrayExtension::TryGetValue(&untyped, 2, v));  // not an int
    EXPECT_EQ(v, 7);
}

TEST(DictionaryExtensions, AddOrReplaceAndAddOrSkip) {
    // The key already exists, which separates the two helpers: AddOrSkip keeps 1 and AddOrReplace
    // stores 3. For a missing key both insert.
    std::map<std::string, int> map{{"a", 1}};
    DictionaryExtensions::AddOrSkip(map, "a", 2);
    EXPECT_EQ(map["a"], 1);
    DictionaryExtensions::AddOrReplace(map, "a", 3);
    EXPECT_EQ(map["a"], 3);
    DictionaryExtensions::AddOrSkip(map, "b", 4);
    DictionaryExtensions::AddOrReplace(map, "c", 5);
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 3}, {"b", 4}, {"c", 5}}));
}

TEST(MulticastDelegateExtensions, Counts) {
    Engine::Event<void(int)> callback;
    EXPECT_TRUE(MulticastDelegateExtensions::IsNullOrEmpty(&callback));
    EXPECT_TRUE(MulticastDelegateExtensions::IsNullOrEmpty<void(int)>(nullptr));
    EXPECT_EQ(MulticastDelegateExtensions::GetCount<void(int)>(nullptr), 0);
    // Adds three handlers from the same lambda expression. Each counts separately, with no merging
    // of equal handlers.
    for (int i = 0; i < 3; ++i) callback += [](int) {};
    EXPECT_EQ(MulticastDelegateExtensions::GetCount(&callback), 3);
    EXPECT_FALSE(MulticastDelegateExtensions::IsNullOrEmpty(&callback));
}

TEST_F(ExtensionsTest, BindTreatsADestroyedObjectAsAbsent) {
    using Framework::NullCheck::NullCheckExtensions;
    Engine::Ref<SceneObject> alive(b);
    // The reference is taken before the object is destroyed, so it is not null by assignment but
    // refers to something that no longer exists.
    Engine::Ref<SceneObject> gone(a1);
    Engine::DestroyImmediate(a1);

    int called = 0;
    NullCheckExtensions::Bind(alive, [&](const Engine::Ref<SceneObject>&) { ++called; });
    NullCheckExtensions::Bind(gone, [&](const Engine::Ref<SceneObject>&) { ++called; });
    EXPECT_EQ(called, 1);
    // For an absent input the callback does not run, so r->name() is not reached on a destroyed
    // object. The result is a default-constructed value of the callback's return type.
    EXPECT_EQ(NullCheckExtensions::Bind(gone, [](const Engine::Ref<SceneObject>& r) { return r->name(); }), "");
    EXPECT_EQ(NullCheckExtensions::Bind(alive, [](const Engine::Ref<SceneObject>& r) { return r->name(); }), "b");
    EXPECT_EQ(NullCheckExtensions::Bind(
                  gone, [] { return std::string("left"); },
                  [](const Engine::Ref<SceneObject>&) { return std::string("right"); }),
              "left");
    // Chained: stop with an absent result at the first absent link.
    const std::string* none = nullptr;
    EXPECT_EQ(NullCheckExtensions::Bind(none, [](const std::string* s) { return s->size(); }), 0u);
    // A plain value equal to its type's default counts as absent. The callback would have returned
    // 1, so the 0 shows that it was skipped, while 5 is passed on and doubled.
    EXPECT_EQ(NullCheckExtensions::Bind(0, [](const int&) { return 1; }), 0);
    EXPECT_EQ(NullCheckExtensions::Bind(5, [](const int& x) { return x * 2; }), 10);

    using Comparer = NullCheckExtensions::EngineObjectComparer;
    // A destroyed reference equals an empty one and has hash 0, in line with how Bind treats it.
    EXPECT_TRUE(Comparer::Comparer().Equals(gone, Engine::Ref<SceneObject>()));
    EXPECT_FALSE(Comparer::Comparer().Equals(Engine::Ref<SceneObject>(), alive));
    EXPECT_EQ(Comparer::Comparer().GetHashCode(gone), 0u);
}

TEST(InspectorAttributes, ValuesTheEditorReads) {
    Engine::World world;
    Engine::World::Scope scope(world);
    // Two key forms are registered. The lookup by "Stages" and "Names" also finds the key with a
    // leading prefix, and "Plain" matches without one. An unknown pair gives an empty list and no
    // error.
    PulldownAttribute::Sources()["Ovani.Stages.Names"] = {"a", "b"};
    PulldownAttribute::Sources()["Plain.Names"] = {"c"};
    EXPECT_EQ(PulldownAttribute("Stages", "Names").names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(PulldownAttribute("Plain", "Names").names, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(PulldownAttribute("Missing", "Names").names.empty());
    // Three components are given and the alpha becomes 1. With a title alone the colour is opaque
    // black.
    EXPECT_EQ(ColoredHeaderAttribute(1, 0.5f, 0, "H").color, Engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(ColoredHeaderAttribute("H").color, Engine::Color(0, 0, 0, 1));

    Framework::Utility::MinMaxAttribute range(2, 3);
    EXPECT_FLOAT_EQ(range.MinLimit, 2.0f);
    // With a single argument the upper limit is 1.
    EXPECT_FLOAT_EQ(Framework::Utility::MinMaxAttribute(0).MaxLimit, 1.0f);
    // The values are random, so the test samples repeatedly and checks only that both limits hold,
    // each of them included.
    for (int i = 0; i < 100; ++i) {
        const float v = range.RandomValue();
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 3.0f);
    }
}

}  // namespace
