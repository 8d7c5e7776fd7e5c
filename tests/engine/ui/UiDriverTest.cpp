/*
 * Builds small UI trees in a simulated world and checks that UiDriver finds, taps, holds and drags
 * their nodes as real touches would. A lookup by path, name or text yields a node, an action
 * injects touches on it, and handlers in the tree record what arrived. When a touch can't land,
 * the action returns a failed result whose reason is compared word for word. The dialog, touch and
 * copy tests use the fixture's world, while the search test makes a new world for every table
 * entry.
 */
#include <functional>
#include <string>

#include "engine/device/Input.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// A two-button dialog as a screen would build it: a dim layer, a frame with title and message,
// OK and Cancel; the back key counts as Cancel. It records the answer and closes.
class TwoButtonDialog : public Component {
public:
    std::string answer;
    Ref<SceneObject> root;
    void Update() override {
        // The component sits on the canvas, so it goes on updating after the dialog closes. The
        // active check keeps a later Escape from replacing an answer already given.
        if (Input::GetKeyDown(KeyCode::Escape) && root && root->activeSelf()) Answer("cancel");
    }
    void Answer(const std::string& a) {
        answer = a;
        root->SetActive(false);
    }
    OVANI_REFS(TwoButtonDialog, root)
};

class UiDriverTest : public ui_test::UiTest {
protected:
    // With anchors on opposite corners and no size delta the label fills its parent, so a 300 x
    // 100 button gets a 300 x 100 label. It is switched off as a raycast target, so a touch on the
    // text is left to the button behind it.
    static Text* Label(SceneObject* parent, const std::string& name, const std::string& text) {
        SceneObject* o = parent->CreateChild(name);
        o->rectTransform()->set_anchorMin({0, 0});
        o->rectTransform()->set_anchorMax({1, 1});
        o->rectTransform()->set_sizeDelta({0, 0});
        auto* t = o->AddComponent<Text>();
        t->set_text(text);
        t->raycastTarget = false;
        return t;
    }
    Button* MakeButton(SceneObject* parent, const std::string& name, Vector2 pos, const std::string& label) {
        Image* img = ImageBox(parent, name, pos, {300, 100});
        img->set_sprite(MakeSprite("button_" + name, {300, 100}, Color(0.2f, 0.5f, 0.9f, 1)));
        Label(img->sceneObject(), "Label", label);
        return img->sceneObject()->AddComponent<Button>();
    }
    TwoButtonDialog* BuildDialog(SceneObject* canvas) {
        SceneObject* dialog = canvas->CreateChild("Dialog");
        dialog->rectTransform()->set_anchorMin({0, 0});
        dialog->rectTransform()->set_anchorMax({1, 1});
        dialog->rectTransform()->set_sizeDelta({0, 0});
        dialog->AddComponent<CanvasGroup>();
        auto* dim = dialog->AddComponent<Image>();
        dim->set_color(Color(0, 0, 0, 0.5f));
        Image* frame = ImageBox(dialog, "Frame", {0, 0}, {800, 500});
        Label(frame->sceneObject(), "Title", "<color=red>確認</color>");
        Label(frame->sceneObject(), "Message", "退室しますか？");
        ok_ = MakeButton(frame->sceneObject(), "OkButton", {180, -150}, "OK");
        cancel_ = MakeButton(frame->sceneObject(), "CancelButton", {-180, -150}, "キャンセル");
        // The click listeners below hold this plain pointer, so the component has to live as long
        // as the buttons can be clicked. Being on the canvas, above the dialog, it isn't
        // deactivated with it.
        auto* logic = canvas->AddComponent<TwoButtonDialog>();
        logic->root = dialog;
        ok_->onClick.AddListener([logic] { logic->Answer("ok"); });
        cancel_->onClick.AddListener([logic] { logic->Answer("cancel"); });
        return logic;
    }
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};

TEST_F(UiDriverTest, DrivesATwoButtonDialog) {
    SceneObject* canvas = MakeCanvas();
    TwoButtonDialog* dialog = BuildDialog(canvas);
    // A loading indicator on a canvas above covers the screen while it shows.
    SceneObject* top = MakeCanvas("Overlay");
    top->GetComponent<Canvas>()->sortingOrder = 100;
    Image* loading = ImageBox(top, "LoadingIndicator", {0, 0}, {1080, 1920});
    UiDriver ui(world_);

    EXPECT_EQ(ui.TextOf(ui.Find("Canvas/Dialog/Frame/Title")), "確認");
    EXPECT_EQ(ui.Find("Canvas/**/OkButton"), ok_->sceneObject());
    // A text search returns the node that holds the text, which is the Label and not its button.
    EXPECT_EQ(ui.FindByText("キャンセル"), ui.Find("Canvas/**/CancelButton/Label"));
    EXPECT_EQ(ui.SpriteOf(ui.Find("**/OkButton")), "button_OkButton");

    auto r = ui.TapText("OK");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, "covered by LoadingIndicator");
    // Has to go before the next taps, since a covering node would otherwise keep them from
    // reaching the button.
    loading->sceneObject()->SetActive(false);

    ok_->set_interactable(false);
    r = ui.Tap("Canvas/**/OkButton");
    EXPECT_EQ(r.reason, "not interactable");
    ok_->set_interactable(true);
    canvas->FindChild("Dialog")->GetComponent<CanvasGroup>()->set_interactable(false);
    EXPECT_EQ(ui.TapText("OK").reason, "not interactable");
    canvas->FindChild("Dialog")->GetComponent<CanvasGroup>()->set_interactable(true);

    // Each level indents by two spaces. Text appears without its tags, a sprite only where one was
    // set, and alpha on the node with a CanvasGroup.
    EXPECT_EQ(ui.Dump(canvas),
              "Canvas\n"
              "  Dialog alpha=1\n"
              "    Frame\n"
              "      Title \"確認\"\n"
              "      Message \"退室しますか？\"\n"
              "      OkButton sprite=button_OkButton\n"
              "        Label \"OK\"\n"
              "      CancelButton sprite=button_CancelButton\n"
              "        Label \"キャンセル\"\n");

    ASSERT_TRUE(ui.TapText("OK")) << "tap";
    EXPECT_EQ(dialog->answer, "ok");
    EXPECT_FALSE(ui.IsVisible(ui.Find("**/Frame")));
    EXPECT_EQ(ui.TapText("OK").reason, "not found");  // inactive texts are not found by text
    // A path still resolves to an inactive node, so this tap fails for a different reason than the
    // text search above.
    EXPECT_EQ(ui.Tap("Canvas/Dialog/Frame/OkButton").reason, "inactive");

    // Open again; the back key answers Cancel; a transparent dialog is not visible.
    canvas->FindChild("Dialog")->SetActive(true);
    ui.BackKey();
    EXPECT_EQ(dialog->answer, "cancel");
    canvas->FindChild("Dialog")->SetActive(true);
    ASSERT_TRUE(ui.Tap(ui.Find("**/CancelButton")));
    EXPECT_EQ(dialog->answer, "cancel");
    canvas->FindChild("Dialog")->SetActive(true);
    // Alpha 0 leaves the nodes active: paths and texts still find them, but IsVisible is false and
    // Dump drops the whole subtree.
    canvas->FindChild("Dialog")->GetComponent<CanvasGroup>()->set_alpha(0);
    EXPECT_FALSE(ui.IsVisible(ui.Find("**/OkButton")));
    EXPECT_EQ(ui.Dump(canvas), "Canvas\n");
    canvas->FindChild("Dialog")->GetComponent<CanvasGroup>()->set_blocksRaycasts(false);
    EXPECT_EQ(ui.TapText("OK").reason, "a canvas group lets touches through");
}

TEST_F(UiDriverTest, LongPressAndDragInjectRealTouches) {
    SceneObject* canvas = MakeCanvas();
    Image* pad = ImageBox(canvas, "Pad", {0, 0}, {400, 400});
    // Records when the pointer went down and up, and sums the drag deltas. A time of -1 means the
    // event hasn't come.
    struct Hold : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
        float downAt = -1, upAt = -1;
        Vector2 moved;
        void OnPointerDown(PointerEventData&) override { downAt = Time::time(); }
        void OnPointerUp(PointerEventData&) override { upAt = Time::time(); }
        void OnDrag(PointerEventData& e) override { moved += e.delta; }
    };
    auto* hold = pad->sceneObject()->AddComponent<Hold>();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.LongPress(pad->sceneObject(), 0.5f));
    // Half a second is 30 frames of 1/60 s. The small allowance covers rounding when two float
    // times are subtracted.
    EXPECT_GE(hold->upAt - hold->downAt, 0.5f - 1e-4f);
    ASSERT_TRUE(ui.Drag(pad->sceneObject(), {-150, 30}, 3));
    EXPECT_NEAR(hold->moved.x, -150, 1e-3f);
    EXPECT_NEAR(hold->moved.y, 30, 1e-3f);
    int frames = 0;
    EXPECT_TRUE(ui.RunUntil([&] { return ++frames == 5; }));
    EXPECT_FALSE(ui.RunUntil([] { return false; }, 3));
}

}  // namespace

namespace {

// Screens copy live templates (list cells, dialogs): the copy's references point into the copy.
TEST_F(UiDriverTest, CopiesOfUiTreesReferToTheirOwnParts) {
    SceneObject* canvas = MakeCanvas();
    Image* row = ImageBox(canvas, "Row", {0, 0}, {400, 100});
    auto* toggle = row->sceneObject()->AddComponent<Toggle>();
    Image* check = ImageBox(row->sceneObject(), "Check", {0, 0}, {40, 40});
    // The graphic lies inside the row, so the copy has to point at its own Check and not at this
    // one.
    toggle->graphic = check;
    int originalClicks = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++originalClicks; });
    auto* group = row->sceneObject()->AddComponent<CanvasGroup>();
    group->set_alpha(0.5f);

    SceneObject* copy = Instantiate(row->sceneObject(), canvas, false);
    // Moves the copy clear of the original: both are 100 high, so the row spans -50 to 50 and the
    // copy 250 to 350, and the tap can hit only the copy.
    copy->rectTransform()->set_anchoredPosition({0, 300});
    auto* copied = copy->GetComponent<Toggle>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->graphic.get(), copy->FindChild("Check")->GetComponent<Image>());
    EXPECT_EQ(copied->onValueChanged.listenerCount(), 0u);  // listeners belong to the original
    EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_EQ(copy->GetComponent<CanvasGroup>()->alphaWrites, 0);

    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap(copy));
    // Both toggles start on, so one tap turns the copy off, hides its own check mark and leaves
    // the original and its listener alone.
    EXPECT_FALSE(copied->isOn());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(originalClicks, 0);
    EXPECT_FALSE(copy->FindChild("Check")->GetComponent<Image>()->enabled());
}

}  // namespace

namespace {

// Three loaded places hold a node named "Target": the first scene (t1 under First/Panel, t2
// under Second), a scene loaded beside it (t3) and the kept objects' scene (t4). A search by name
// and a "**" path both give the first in scene order, then depth-first in child order, inactive
// nodes included; a node whose destroy pass has run is never handed out.
struct NamedNodes {
    // Plain pointers that own nothing. Destroying a node doesn't clear its field, so an expected
    // result has to name a node that is still there after the change.
    Scene* first = nullptr;
    Scene* beside = nullptr;
    SceneObject* firstRoot = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* other = nullptr;
    SceneObject* second = nullptr;
    SceneObject* t1 = nullptr;
    SceneObject* t2 = nullptr;
    SceneObject* t3 = nullptr;
    SceneObject* t4 = nullptr;
    SceneObject* made = nullptr;  // one a change makes
};

// Creation order sets the search order: First before Second, then the scene beside. Kept starts in
// the first scene too, and only DontDestroyOnLoad moves t4 behind t3.
NamedNodes BuildNamedNodes(World& world) {
    NamedNodes n;
    SceneManager& scenes = world.Get<SceneManager>();
    n.first = &scenes.GetActiveScene();
    n.firstRoot = SceneObject::CreateUI(*n.first, "First");
    n.panel = n.firstRoot->CreateChild("Panel");
    n.t1 = n.panel->CreateChild("Target");
    n.other = n.firstRoot->CreateChild("Other");
    n.second = SceneObject::CreateUI(*n.first, "Second");
    n.t2 = n.second->CreateChild("Target");
    n.beside = &scenes.CreateScene("Beside");
    n.t3 = SceneObject::CreateUI(*n.beside, "Extra")->CreateChild("Target");
    SceneObject* kept = SceneObject::CreateUI(*n.first, "Kept");
    n.t4 = kept->CreateChild("Target");
    DontDestroyOnLoad(kept);
    return n;
}

// Each entry changes a fresh tree and names the node that must then come first. It does so by
// pointer to member, because the nodes don't exist yet when the table is built.
TEST(UiDriverFindTest, FindsTheFirstNodeOfANameAsTheScenesChange) {
    using Pick = SceneObject* NamedNodes::*;
    struct Case {
        const char* what;
        std::function<void(NamedNodes&, PlayerLoop&)> change;
        Pick expected;  // nullptr: no node of the name is left
    };
    const Case cases[] = {
        {"as built", [](NamedNodes&, PlayerLoop&) {}, &NamedNodes::t1},
        {"one made ahead of it",
         [](NamedNodes& n, PlayerLoop&) {
             n.made = n.firstRoot->CreateChild("Target");
             // A new child goes to the end, so without this step the search would still reach t1
             // first.
             n.made->SetAsFirstSibling();
         },
         &NamedNodes::made},
        {"one made behind it", [](NamedNodes& n, PlayerLoop&) { n.made = n.panel->CreateChild("Target"); },
         &NamedNodes::t1},
        {"it renamed", [](NamedNodes& n, PlayerLoop&) { n.t1->set_name("Gone"); }, &NamedNodes::t2},
        {"an ancestor renamed to the name", [](NamedNodes& n, PlayerLoop&) { n.firstRoot->set_name("Target"); },
         &NamedNodes::firstRoot},
        {"a later sibling renamed to the name", [](NamedNodes& n, PlayerLoop&) { n.other->set_name("Target"); },
         &NamedNodes::t1},
        {"it moved behind the second", [](NamedNodes& n, PlayerLoop&) { n.t1->SetParent(n.second); },
         &NamedNodes::t2},
        {"the second moved ahead of it",
         [](NamedNodes& n, PlayerLoop&) {
             n.second->SetParent(n.firstRoot);
             // Gives the order First/Second/Target, then First/Panel/Target, so t2 is now reached
             // before t1.
             n.second->SetAsFirstSibling();
         },
         &NamedNodes::t2},
        {"its root moved to the kept scene", [](NamedNodes& n, PlayerLoop&) { DontDestroyOnLoad(n.firstRoot); },
         &NamedNodes::t2},
        {"its parent deactivated", [](NamedNodes& n, PlayerLoop&) { n.panel->SetActive(false); }, &NamedNodes::t1},
        {"it marked for destruction, the pass not run yet", [](NamedNodes& n, PlayerLoop&) { Destroy(n.t1); },
         &NamedNodes::t1},
        {"it destroyed by the pass",
         [](NamedNodes& n, PlayerLoop& loop) {
             Destroy(n.t1);
             // Destroy only marks the node; this one frame runs the pass that removes it. The
             // entry before stops short of that and still finds t1.
             loop.Run(1);
         },
         &NamedNodes::t2},
        {"its parent destroyed by the pass",
         [](NamedNodes& n, PlayerLoop& loop) {
             Destroy(n.panel);
             loop.Run(1);
         },
         &NamedNodes::t2},
        {"it destroyed at once", [](NamedNodes& n, PlayerLoop&) { DestroyImmediate(n.t1); }, &NamedNodes::t2},
        {"both of the first scene destroyed",
         [](NamedNodes& n, PlayerLoop&) {
             DestroyImmediate(n.t1);
             // Takes t2 along with its parent, which leaves no match in the first scene.
             DestroyImmediate(n.second);
         },
         &NamedNodes::t3},
        {"the scene beside unloaded too",
         [](NamedNodes& n, PlayerLoop& loop) {
             DestroyImmediate(n.t1);
             DestroyImmediate(n.second);
             n.first->manager().UnloadSceneAsync(*n.beside);
             loop.Run(2);
         },
         &NamedNodes::t4},
        {"every one destroyed",
         [](NamedNodes& n, PlayerLoop&) {
             for (SceneObject* o : {n.t1, n.t2, n.t3, n.t4}) DestroyImmediate(o);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        World::Scope scope(world);
        auto& loop = world.Get<PlayerLoop>();
        loop.SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
        NamedNodes nodes = BuildNamedNodes(world);
        UiDriver ui(world);
        // Searching once before the change matters: the same driver must then give the new answer,
        // not one remembered from this call.
        ASSERT_EQ(ui.FindByName("Target"), nodes.t1);
        c.change(nodes, loop);
        // A null pointer to member can't be applied to nodes, so the entry with nothing left is
        // mapped to a null node first.
        SceneObject* expected = c.expected ? nodes.*c.expected : nullptr;
        EXPECT_EQ(ui.FindByName("Target"), expected);
        EXPECT_EQ(ui.Find("**/Target"), expected);
        EXPECT_EQ(ui.FindByName("Nothing"), nullptr);
    }
}

}  // namespace
