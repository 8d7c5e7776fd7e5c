/*
 * Drives small object trees through activation, frames and destruction, and compares the exact
 * order of the hooks they leave in the journal. Most tests build objects, run frames with Step and
 * read the lines with Take, often calling it once just to drop the hooks of the set-up. Ref
 * handles are held across a destruction because they can still be compared with null afterwards.
 * Other tests cover searches, layers, separate worlds, reference casts, and passes whose objects
 * are changed by a hook while they run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ObjectFixture.h"
#include "engine/core/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"

using namespace Engine;
using namespace testing_objects;
using J = Journal;

// The object is active from the start, so Awake and OnEnable run inside AddComponent, before any
// frame. Start waits for the next frame and comes ahead of that frame's FixedUpdate; the second
// Step shows that it runs only once.
TEST_F(ObjectTest, HooksOnCreationFollowTheFrameOrder) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Recorder>(&journal_, "a");
    EXPECT_EQ(Take(), (J{"a:Awake", "a:OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (J{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (J{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(ObjectTest, AwakeWaitsForFirstActivationAndDisabledComponentsOnlyWake) {
    SceneObject* o = SceneObject::Create("A");
    o->SetActive(false);
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    auto* b = o->AddComponent<Recorder>(&journal_, "b");
    // Disabled while the object still sleeps, so activation later gives b its Awake but no
    // OnEnable; enabling it then sends OnEnable alone.
    b->set_enabled(false);
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(a->awakened());

    o->SetActive(true);
    EXPECT_EQ(Take(), (J{"a:Awake", "a:OnEnable", "b:Awake"}));
    b->set_enabled(true);
    EXPECT_EQ(Take(), (J{"b:OnEnable"}));
    Step();
    // Each stage goes through both components before the next one begins, so the lines are grouped
    // by hook and not by component. Both get their Start here, as no frame has run since they were
    // enabled.
    EXPECT_EQ(Take(), (J{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                         "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(ObjectTest, ParentActivationWakesTheSubtreeParentsFirst) {
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    SceneObject* child = parent->CreateChild("C");
    // The child gets its recorder before the parent does, so p coming before c below follows from
    // the walk down the tree and not from the order of creation.
    child->AddComponent<Recorder>(&journal_, "c");
    parent->AddComponent<Recorder>(&journal_, "p");
    SceneObject* hidden = parent->CreateChild("H");
    // Switched off by its own flag, so waking the parent passes it over and h writes nothing.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&journal_, "h");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (J{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(hidden->activeInHierarchy());

    // Deactivation also goes parent first. Neither component had a frame while active, so no Start
    // was sent, and the Step that follows sends none either.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (J{"p:OnDisable", "c:OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());
    // Parenting under an active object activates too.
    hidden->SetActive(true);
    // Its own flag is on now, but the parent is still inactive, so it goes on sleeping.
    EXPECT_TRUE(Take().empty());
    // As a root only its own flag counts, so the detached object wakes here for the first time.
    hidden->SetParent(nullptr);
    EXPECT_EQ(Take(), (J{"h:Awake", "h:OnEnable"}));
}

namespace {
// Both callbacks are called without a check, and an empty std::function throws, so a test sets the
// two of them before the component is enabled or disabled.
class OnEnableAction : public Component {
public:
    std::function<void()> onEnable, onDisable;
    void OnEnable() override { onEnable(); }
    void OnDisable() override { onDisable(); }
};
}  // namespace

// A hook that activates or deactivates another tree while an activation walk runs: the inner
// walk runs to its end, then the outer one goes on with its own components and children, none
// skipped or repeated, though the inner one makes the walks' storage grow under it.
TEST_F(ObjectTest, AHookMayActivateAnotherTreeWhileTheActivationWalkRuns) {
    SceneObject* other = SceneObject::Create("Other");
    other->SetActive(false);
    J otherAwake, otherDisable;
    // Forty components and a child, against three components and a child in the outer tree, give
    // the inner walk far more to go through than the walk it interrupts. The expected lines are
    // gathered in the same loop, each Awake directly followed by its OnEnable.
    for (int i = 0; i < 40; ++i) {
        const std::string id = "o" + std::to_string(i);
        other->AddComponent<Recorder>(&journal_, id);
        otherAwake.insert(otherAwake.end(), {id + ":Awake", id + ":OnEnable"});
        otherDisable.push_back(id + ":OnDisable");
    }
    other->CreateChild("OC")->AddComponent<Recorder>(&journal_, "oc");
    otherAwake.insert(otherAwake.end(), {"oc:Awake", "oc:OnEnable"});
    otherDisable.push_back("oc:OnDisable");

    SceneObject* outer = SceneObject::Create("Outer");
    outer->SetActive(false);
    // Added first, so its hook fires before the outer walk reaches a, b and k. That is why the
    // other tree's whole list stands ahead of theirs, both on the way up and on the way down.
    auto* action = outer->AddComponent<OnEnableAction>();
    action->onEnable = [other] { other->SetActive(true); };
    action->onDisable = [other] { other->SetActive(false); };
    outer->AddComponent<Recorder>(&journal_, "a");
    outer->AddComponent<Recorder>(&journal_, "b");
    outer->CreateChild("K")->AddComponent<Recorder>(&journal_, "k");

    outer->SetActive(true);
    J expected = otherAwake;
    expected.insert(expected.end(), {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "k:Awake", "k:OnEnable"});
    EXPECT_EQ(Take(), expected);
    EXPECT_TRUE(other->GetChild(0)->activeInHierarchy());

    outer->SetActive(false);
    expected = otherDisable;
    expected.insert(expected.end(), {"a:OnDisable", "b:OnDisable", "k:OnDisable"});
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(other->activeInHierarchy());
}

TEST_F(ObjectTest, DestroyDuringUpdateIsDeferredToTheDestroyPass) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    SceneObject* child = o->CreateChild("C");
    child->AddComponent<Recorder>(&journal_, "c");
    SceneObject* sleeping = o->CreateChild("S");
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>(&journal_, "s");  // never wakes: no OnDestroy
    Step();
    Take();

    Ref<SceneObject> ref(o);
    Ref<Recorder> compRef(a);
    bool seenDuringFrame = false;
    // Destroy only marks the object: within the frame the Ref still differs from null, while
    // isDestroying() is already true.
    a->onUpdate = [&](Recorder& self) {
        Destroy(self.sceneObject());
        seenDuringFrame = ref != nullptr && ref->isDestroying();
    };
    Step();
    EXPECT_TRUE(seenDuringFrame);
    // Both components still get their LateUpdate. The destroy pass then sends OnDisable to the
    // whole tree before the first OnDestroy.
    EXPECT_EQ(Take(), (J{"a:FixedUpdate", "c:FixedUpdate", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate",
                         "a:OnDisable", "c:OnDisable", "a:OnDestroy", "c:OnDestroy"}));
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(compRef == nullptr);
    EXPECT_FALSE(static_cast<bool>(ref));
    // Comparing a Ref to a destroyed object is fine, but reaching through it throws.
    EXPECT_THROW((void)ref->name(), MissingReferenceException);
    EXPECT_EQ(scenes().GetActiveScene().rootCount(), 0u);
}

TEST_F(ObjectTest, DelayedDestroyAndComponentDestroy) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    auto* b = o->AddComponent<Recorder>(&journal_, "b");
    Step();
    Take();
    // The component is due at the end of the next frame, the object only after 0.1 s, so one Step
    // removes b and leaves o with a alone.
    Destroy(b);
    Destroy(o, 0.1f);
    Step();
    Ref<SceneObject> ref(o);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
    Take();
    Step(4);  // 5/60 s < 0.1 s
    EXPECT_TRUE(ref != nullptr);
    // Seven frames in all make 7/60 s, about 0.117 s. Stopping at six would land on 0.1 s itself
    // and leave the result to rounding.
    Step(2);
    EXPECT_TRUE(ref == nullptr);
    (void)a;
}

// The destroy pass takes the due requests in the order they were made and leaves the later ones,
// in their order, for a later pass, however the two are interleaved in the queue.
TEST_F(ObjectTest, TheDestroyPassTakesTheDueRequestsInOrderAndKeepsTheLaterOnesInTheirs) {
    std::vector<Ref<SceneObject>> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<Recorder>(&journal_, name);
        objects.emplace_back(o);
    }
    Step();
    Take();
    auto destroyed = [this] {
        J hooks = Take();
        // Keeps the lines containing ":OnD", which matches OnDisable and OnDestroy, and drops the
        // steps that the surviving objects go on writing.
        std::erase_if(hooks, [](const std::string& line) { return line.find(":OnD") == std::string::npos; });
        return hooks;
    };
    // Requests that are due at once (b, d) alternate with delayed ones (a, c, e), so the first
    // pass has to take entries from between others that stay.
    Destroy(objects[0].get(), 0.1f);
    Destroy(objects[1].get());
    Destroy(objects[2].get(), 0.2f);
    Destroy(objects[3].get());
    Destroy(objects[4].get(), 0.1f);
    Step();
    EXPECT_EQ(destroyed(), (J{"b:OnDisable", "b:OnDestroy", "d:OnDisable", "d:OnDestroy"}));
    // Seven frames since the requests, about 0.117 s: a and e are due, and c is not.
    Step(6);  // past 0.1 s
    EXPECT_EQ(destroyed(), (J{"a:OnDisable", "a:OnDestroy", "e:OnDisable", "e:OnDestroy"}));
    EXPECT_TRUE(objects[2] != nullptr);
    // Thirteen frames, about 0.217 s, which reaches c as well.
    Step(6);  // past 0.2 s
    EXPECT_EQ(destroyed(), (J{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_TRUE(objects[2] == nullptr);
}

TEST_F(ObjectTest, ThrowingHookIsLoggedAndTheLoopGoesOn) {
    LogCapture capture;
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    o->AddComponent<Recorder>(&journal_, "b");
    a->onUpdate = [](Recorder&) { throw std::runtime_error("update broke"); };
    Step(2);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "update broke"));
    // b comes after a in the pass and a throws in both frames, so two lines from b show that the
    // exception ended only a's own step each time.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "b:Update"), 2);
}

TEST_F(ObjectTest, UpdateRunsInCreationOrderAndChangesDuringItWait) {
    SceneObject* o = SceneObject::Create("A");
    // b's recorder is added before a's although its object is created second, so the order
    // expected below is that of the components and not of their objects.
    auto* late = SceneObject::Create("B")->AddComponent<Recorder>(&journal_, "b");
    auto* first = o->AddComponent<Recorder>(&journal_, "a");
    (void)late;
    Step();
    Take();
    // A component added during Update starts in the next frame.
    first->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.sceneObject()->AddComponent<Recorder>(&journal_, "n");
    };
    Step();
    // n wakes at once, in the middle of the Update pass, but gets neither Update nor LateUpdate in
    // this frame.
    EXPECT_EQ(Take(), (J{"b:FixedUpdate", "a:FixedUpdate", "b:Update", "a:Update", "n:Awake", "n:OnEnable",
                         "b:LateUpdate", "a:LateUpdate"}));
    Step();
    // n's Start comes ahead of every FixedUpdate, and as the newest component n goes last in each
    // pass.
    EXPECT_EQ(Take(), (J{"n:Start", "b:FixedUpdate", "a:FixedUpdate", "n:FixedUpdate", "b:Update", "a:Update",
                         "n:Update", "b:LateUpdate", "a:LateUpdate", "n:LateUpdate"}));
}

TEST_F(ObjectTest, DestroyImmediateInsideOwnHookIsDeferredWithWarning) {
    LogCapture capture;
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    Step();
    Ref<SceneObject> ref(o);
    // The object is inside its own Update when it asks, so the call logs a warning and the
    // destruction is put off; by the end of the Step the object is gone.
    a->onUpdate = [](Recorder& self) { DestroyImmediate(self.sceneObject()); };
    Step();
    EXPECT_TRUE(capture.Contains(LogType::Warning, "cannot be destroyed immediately"));
    EXPECT_TRUE(ref == nullptr);

    SceneObject* other = SceneObject::Create("B");
    other->AddComponent<Recorder>(&journal_, "b");
    Ref<SceneObject> otherRef(other);
    Take();
    // Outside a hook the same call finishes its work before it returns, so both lines are there
    // without a Step.
    DestroyImmediate(other);
    EXPECT_EQ(Take(), (J{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_TRUE(otherRef == nullptr);
}

TEST_F(ObjectTest, DestroyTokenIsCancelledAtDestruction) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>(&journal_, "a");
    CancellationToken token = a->destroyToken();
    bool called = false;
    token.Register([&] { called = true; });
    Destroy(o);
    // The request alone does not cancel the token. The destroy pass does, and the registered
    // callback has run by the time Step returns.
    EXPECT_FALSE(token.IsCancellationRequested());
    Step();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(called);
}

TEST_F(ObjectTest, FindAndComponentSearch) {
    // A search for Marker has to match Special too. The one plain Marker sits on an inactive
    // object, so the two tell apart matching by type and matching by activity.
    struct Marker : Component {};
    struct Special : Marker {};
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = root->CreateChild("A");
    SceneObject* b = a->CreateChild("B");
    SceneObject* off = root->CreateChild("Off");
    off->SetActive(false);
    auto* offMarker = off->AddComponent<Marker>();
    auto* special = b->AddComponent<Special>();
    b->set_tag("Player");

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), special);  // derived types count
    // Inactive objects are left out unless true is passed, which brings in offMarker and takes the
    // count from 1 to 2.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The upward search begins at the object itself, so b finds its own transform and not the one
    // of A.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    EXPECT_EQ(special->GetComponentInParent<Marker>(), special);
    EXPECT_EQ(SceneObject::FindFirstObjectOfType<Marker>(), special);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Marker>(true).size(), 2u);
    // A bare name matches at any depth, while a leading slash ties the first part of the path to a
    // root.
    EXPECT_EQ(SceneObject::Find("B"), b);
    EXPECT_EQ(SceneObject::Find("Root/A/B"), b);
    EXPECT_EQ(SceneObject::Find("/A/B"), nullptr);  // anchored: A is not a root
    EXPECT_EQ(SceneObject::Find("Off"), nullptr);
    // FindChild reaches the inactive child that the scene-wide Find has just passed over.
    EXPECT_EQ(root->FindChild("Off"), off);
    // The path starts below the transform it is asked of, so Root's own name is not part of it.
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(SceneObject::FindWithTag("Player"), b);
    EXPECT_TRUE(special->CompareTag("Player"));
    EXPECT_EQ(offMarker->sceneObject(), off);
    EXPECT_EQ(b->path(), "Root/A/B");
}

TEST_F(ObjectTest, LayersByName) {
    LogCapture capture;
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    world_.Get<Layers>().SetLayerName(8, "Ball");
    EXPECT_EQ(LayerMask::LayerToName(8), "Ball");
    // The unknown name adds no bit, so the mask is 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ball", "Nope"}), (1 << 0) | (1 << 8));
    SceneObject* o = SceneObject::Create("A");
    // 40 lies outside 0 to 31, so it is refused with an error and the layer stays 0.
    o->set_layer(40);
    EXPECT_EQ(o->layer(), 0);
    EXPECT_TRUE(capture.Contains(LogType::Error, "[0...31]"));
}

TEST(ObjectWorlds, TwoWorldsKeepTheirOwnObjects) {
    // The static calls act on the world whose scope was entered last. The first scope on a closes
    // before the one on b opens; the last one is nested inside b's and makes a's object visible
    // again.
    World a, b;
    {
        World::Scope s(a);
        SceneObject::Create("OnlyInA");
    }
    World::Scope s(b);
    EXPECT_EQ(SceneObject::Find("OnlyInA"), nullptr);
    {
        World::Scope sa(a);
        EXPECT_NE(SceneObject::Find("OnlyInA"), nullptr);
    }
}

namespace {
// Steps declared private, as scripts often do, and one inherited through a base.
class PrivateSteps : public Component {
public:
    int updates = 0;
    int lates = 0;
    // The copy constructor takes the counters along, so a copy goes on counting from the
    // original's values.
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override { return ctx.Copy(*this); }

private:
    // Access is checked against the class the call is made through, so a private override is still
    // reached by a virtual call through the base.
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares nothing of its own: the steps, the counters and Clone all come from the base.
class InheritsSteps : public PrivateSteps {};
}  // namespace

TEST_F(ObjectTest, StepsDeclaredPrivateOrInheritedStillRun) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<PrivateSteps>();
    auto* b = o->AddComponent<InheritsSteps>();
    Step(2);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(a->lates, 2);
    EXPECT_EQ(b->updates, 2);
    // Copies keep stepping too. The subclass has no Clone of its own: copying it as its base
    // would lose what it adds, so its own copy constructor makes the copy, with a warning that
    // the inherited Clone was passed over.
    LogCapture capture;
    SceneObject* copy = Instantiate(o);
    Step();
    ASSERT_EQ(copy->GetComponents<PrivateSteps>().size(), 2u);
    // The copy starts with the 2 updates it was copied with, and one more frame makes 3.
    EXPECT_EQ(copy->GetComponent<PrivateSteps>()->updates, 3);
    ASSERT_NE(copy->GetComponent<InheritsSteps>(), nullptr);
    EXPECT_EQ(copy->GetComponent<InheritsSteps>()->updates, 3);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "InheritsSteps"));
}

TEST_F(ObjectTest, RefEqualityAndCasts) {
    SceneObject* a = SceneObject::Create("A");
    auto* r = a->AddComponent<Recorder>(&journal_, "r");
    Ref<Recorder> x(r);
    // A Ref converts to a Ref of a base type without a cast. The way back needs RefCast, which
    // gives an empty Ref when the object is of another type.
    Ref<Component> y(x);
    EXPECT_TRUE(y == x);
    EXPECT_TRUE(x == r);
    EXPECT_EQ(RefCast<Recorder>(y).get(), r);
    EXPECT_EQ(RefCast<Transform>(y).get(), nullptr);
    Ref<Recorder> empty;
    EXPECT_FALSE(empty.wasAssigned());
    DestroyImmediate(a);
    EXPECT_TRUE(x == empty);  // destroyed equals null
    // Both Refs now compare equal to null; wasAssigned still tells the one that lost its object
    // from the one that never had any.
    EXPECT_TRUE(x.wasAssigned());
}

namespace {
// On pause, destroys another root object at once and adds components to its own object.
class PauseMeddler : public Component {
public:
    void OnApplicationPause(bool) override {
        ++pauses;
        if (Object* v = victim.get()) DestroyImmediate(v);
        // Sixteen at once, so that the object's own component list grows while the walk is still
        // going through it.
        for (int i = 0; i < 16; ++i) sceneObject()->AddComponent<Component>();
    }
    Ref<SceneObject> victim;
    int pauses = 0;
};
class PauseCounter : public Component {
public:
    void OnApplicationPause(bool) override { ++pauses; }
    int pauses = 0;
};
}  // namespace

TEST_F(ObjectTest, APauseHookMayDestroyObjectsAndAddComponentsWhileTheWalkRuns) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* meddler = a->AddComponent<PauseMeddler>();
    auto* after = a->AddComponent<PauseCounter>();  // not the last one once the hook adds more
    // Sits on the victim and is destroyed with it, so no pointer to it is kept for the checks
    // below.
    b->AddComponent<PauseCounter>();
    meddler->victim = b;
    world_.Get<SceneManager>().SendApplicationPause(true);
    // Exactly one call each: the changes made by the hook neither cost a component its turn nor
    // gave it a second one.
    EXPECT_EQ(meddler->pauses, 1);
    EXPECT_EQ(after->pauses, 1);  // components added during the walk wait for the next one
    EXPECT_EQ(meddler->victim, nullptr);
}

namespace {
// Each declares only some of the steps; the trace shows which pass reached whom, in what order.
struct StepTrace {
    std::vector<std::string> lines;
};
// The trace pointer is null until Stepper fills it in and is used without a check, so these
// classes have to be created through Stepper.
class UpdateOnly : public Component {
public:
    StepTrace* trace = nullptr;
    std::string id;
    std::function<void()> onUpdate;
    void Update() override {
        trace->lines.push_back(id + ":Update");
        if (onUpdate) onUpdate();
    }
};
class LateOnly : public Component {
public:
    StepTrace* trace = nullptr;
    std::string id;
    void LateUpdate() override { trace->lines.push_back(id + ":LateUpdate"); }
};
class FixedAndLate : public Component {
public:
    StepTrace* trace = nullptr;
    std::string id;
    void FixedUpdate() override { trace->lines.push_back(id + ":FixedUpdate"); }
    void LateUpdate() override { trace->lines.push_back(id + ":LateUpdate"); }
};
// Gives each component an object of its own, so that destroying one object takes out a single
// stepper. T needs public trace and id members; they are set right after AddComponent, in time for
// the first step in the next frame.
template <class T>
T* Stepper(StepTrace& trace, const std::string& id) {
    auto* c = SceneObject::Create(id)->AddComponent<T>();
    c->trace = &trace;
    c->id = id;
    return c;
}
}  // namespace

// Every pass walks the components of its own step in creation order; one destroyed by an
// earlier component's step in the same pass is skipped, and the order holds once the lists have
// closed their holes.
TEST_F(ObjectTest, EachStepPassWalksItsOwnComponentsInCreationOrder) {
    StepTrace t;
    auto* u1 = Stepper<UpdateOnly>(t, "u1");
    Stepper<FixedAndLate>(t, "f1");
    Stepper<LateOnly>(t, "l1");
    auto* u2 = Stepper<UpdateOnly>(t, "u2");
    Stepper<UpdateOnly>(t, "u3");
    Step();
    t.lines.clear();
    u1->onUpdate = [&] {
        u1->onUpdate = nullptr;
        DestroyImmediate(u2->sceneObject());
    };
    Step();
    // u1 destroys u2 before its turn, so u2 leaves no line, and u3 still gets its Update in the
    // same pass. In LateUpdate f1 precedes l1 because it was created earlier, although the two are
    // of different classes.
    EXPECT_EQ(t.lines, (std::vector<std::string>{"f1:FixedUpdate", "u1:Update", "u3:Update", "f1:LateUpdate",
                                                 "l1:LateUpdate"}));
    Stepper<FixedAndLate>(t, "f2");
    Step();
    t.lines.clear();
    Step();
    // f2 is the newest and comes last in both passes it takes part in, while u1 stays ahead of u3
    // with u2 gone from between them.
    EXPECT_EQ(t.lines, (std::vector<std::string>{"f1:FixedUpdate", "f2:FixedUpdate", "u1:Update", "u3:Update",
                                                 "f1:LateUpdate", "l1:LateUpdate", "f2:LateUpdate"}));
}
