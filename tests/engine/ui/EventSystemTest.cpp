/*
 * Drives the event system with simulated touches and checks which object is hit, which handlers
 * run and in what order. A touch goes into the input state, a frame is stepped, the canvases are
 * hit-tested from the top down, and the event goes to the object hit or to an ancestor that
 * handles it. Probes on the objects write what they receive into one shared journal, so the order
 * across objects can be compared as a list. The later tests put real controls in the place of
 * probes and read their values and change events. Positions follow from a 1080 by 1920 screen
 * whose centre is (540, 960).
 */
#include <string>
#include <vector>

#include "engine/device/Input.h"
#include "engine/device/UiRaycast.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// Writes every pointer event it gets into a journal, as "name:event".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // The journal is borrowed, not owned, and must outlive the probe. Several probes may write to
    // the same one.
    explicit Probe(std::vector<std::string>* j, bool drags = true) : journal(j), drags(drags) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    // The delta is cut to whole pixels, which keeps the expected strings free of float digits.
    void OnDrag(PointerEventData& e) override { Note("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    // The prefix is the name of the object the probe sits on, so a bubbled event is noted under
    // the object that handled it and not the one that was touched.
    void Note(const std::string& what) { journal->push_back(name() + ":" + what); }
    std::vector<std::string>* journal;
    bool drags;
};

// Adds hit and touch helpers to the shared UI fixture and holds the journal that the probes write
// to. The journal is not emptied between steps of a test, so tests clear it themselves where a new
// sequence starts.
class EventSystemTest : public ui_test::UiTest {
protected:
    // The result is dropped: the call is made for its own sake, before the body of any test runs.
    EventSystemTest() { EventSystem::current(); }
    std::string TopAt(Vector2 p) {
        // Objects may have been moved or switched since the last frame, so the layout is refreshed
        // before the question is asked. The first hit in the list is the topmost.
        Canvas::ForceUpdateCanvases();
        auto hits = EventSystem::current().RaycastAll(p);
        return hits.empty() ? "(none)" : hits.front().gameObject->name();
    }
    // Queues one event for finger 0 and runs one frame, so successive calls are successive frames
    // of the same finger.
    void Touch(TouchPhase phase, Vector2 p) {
        world_.Get<InputState>().AddTouch(0, phase, p);
        Step();
    }
    std::vector<std::string> journal_;
};

// A finger held still sends no event, so its frames do not hit-test the screen again; moving and
// lifting it do.
TEST_F(EventSystemTest, AFingerHeldStillIsNotHitTestedAgain) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* button = ImageBox(canvas, "Button", {0, 0}, {400, 400})->sceneObject();
    button->AddComponent<Probe>(&journal_);
    int tests = 0;
    // The filter is asked whenever the button is hit-tested, which makes it a counter. It accepts
    // the point, so the button stays the target.
    button->AddComponent<RaycastFilter>()->accepts = [&tests](Vector2) {
        ++tests;
        return true;
    };
    Touch(TouchPhase::Began, {540, 960});
    EXPECT_EQ(tests, 1);
    // Five still frames leave the count at 1. The move below raises it to 2, the still frame after
    // it adds nothing, and lifting the finger makes it 3.
    for (int i = 0; i < 5; ++i) Touch(TouchPhase::Stationary, {540, 960});
    EXPECT_EQ(tests, 1);
    Touch(TouchPhase::Moved, {560, 960});  // past the drag threshold
    Touch(TouchPhase::Stationary, {560, 960});
    EXPECT_EQ(tests, 2);
    Touch(TouchPhase::Ended, {560, 960});
    EXPECT_EQ(tests, 3);
    // The drag is 560 - 540 = 20, and the still frame adds no second drag entry. The click still
    // comes, because the button handles both the drag and the press and the finger is lifted over
    // it. The end of the drag is noted after the click.
    EXPECT_EQ(journal_, (std::vector<std::string>{"Button:down", "Button:potential", "Button:begin", "Button:drag 20",
                                                  "Button:up", "Button:click", "Button:end"}));
}

TEST_F(EventSystemTest, HitTestingTable) {
    SceneObject* canvas = MakeCanvas();
    // Fills the whole screen behind the rest, so a point that misses the other images reports
    // "Back" and not nothing.
    ImageBox(canvas, "Back", {0, 0}, {1080, 1920});
    Image* a = ImageBox(canvas, "A", {0, 0}, {400, 400});
    // A covers x from 340 to 740 and B from 440 to 840. Both are under x = 690, and only A is
    // under x = 390.
    Image* b = ImageBox(canvas, "B", {100, 0}, {400, 400});  // overlaps A on the right
    SceneObject* groupNode = Box(canvas, "Group", {0, 500}, {400, 400});
    auto* group = groupNode->AddComponent<CanvasGroup>();
    ImageBox(groupNode, "InGroup", {0, 0}, {400, 400});
    SceneObject* maskNode = Box(canvas, "Masked", {0, -500}, {200, 200});
    maskNode->AddComponent<Mask>();
    // The image spans x from 240 to 840 but its mask only 440 to 640. The point at x = 790 lies
    // inside the image and outside the mask, so it must fall through.
    ImageBox(maskNode, "Wide", {0, 0}, {600, 100});  // sticks out of its mask
    auto* button = Box(canvas, "Button", {0, 800}, {300, 100})->AddComponent<Image>();
    button->sceneObject()->AddComponent<Button>()->set_interactable(false);

    // A turned and scaled panel: its 200 x 60 image covers 90 x 300 on screen.
    SceneObject* turn = Box(canvas, "Turn", {300, -700}, {10, 10});
    // The panel's centre is (840, 260), and the turned image covers x from 795 to 885 and y from
    // 110 to 410. Without the turn it would reach x = 990 but only y = 305, so each of the two
    // test points would give the opposite answer if the rotation were ignored.
    turn->rectTransform()->set_localEulerAngles({0, 0, 90});
    turn->rectTransform()->set_localScale({1.5f, 1.5f, 1});
    ImageBox(turn, "Turned", {0, 0}, {200, 60});

    const Vector2 overlap{540 + 150, 960}, aOnly{540 - 150, 960}, inGroup{540, 1460}, maskIn{540, 460},
        maskOut{540 + 250, 460}, onButton{540, 1760};
    struct Case {
        const char* what;
        std::function<void()> set;
        Vector2 point;
        const char* top;
    };
    // The rows must stay in this order, because each setter works on the state left by the rows
    // before it. B's raycast flag is turned back on when B is disabled, and B is enabled again
    // when its node is made inactive. It then stays inactive until the last row.
    const Case cases[] = {
        {"later sibling on top", [] {}, overlap, "B"},
        {"only the lower one there", [] {}, aOnly, "A"},
        {"raycast target off lets through", [&] { b->raycastTarget = false; }, overlap, "A"},
        {"disabled graphic lets through", [&] { b->raycastTarget = true; b->set_enabled(false); }, overlap, "A"},
        {"inactive node lets through", [&] { b->set_enabled(true); b->sceneObject()->SetActive(false); }, overlap, "A"},
        {"group that blocks", [] {}, inGroup, "InGroup"},
        {"transparent group still blocks", [&] { group->set_alpha(0); }, inGroup, "InGroup"},
        {"group that lets through", [&] { group->set_blocksRaycasts(false); }, inGroup, "Back"},
        {"inside its mask", [] {}, maskIn, "Wide"},
        {"outside its mask", [] {}, maskOut, "Back"},
        {"non-interactable button still covers", [] {}, onButton, "Button"},
        {"inside a turned, scaled image", [] {}, {840, 380}, "Turned"},
        {"beside it", [] {}, {900, 260}, "Back"},
        {"A moved last draws on top", [&] { b->sceneObject()->SetActive(true); a->sceneObject()->SetAsLastSibling(); },
         overlap, "A"},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(TopAt(c.point), c.top) << c.what;
        // The one-pass hit test agrees with each graphic's own raycast.
        const auto hits = EventSystem::current().RaycastAll(c.point);
        // Images that are disabled or not raycast targets are skipped; for the rest, being in the
        // list and passing their own raycast must mean the same. This also covers images below the
        // topmost, which the comparison with the expected name does not reach.
        for (Image* img : canvas->GetComponentsInChildren<Image>()) {
            if (!img->raycastTarget || !img->enabled()) continue;
            const bool listed = std::any_of(hits.begin(), hits.end(), [&](const RaycastResult& r) { return r.graphic.get() == img; });
            EXPECT_EQ(listed, img->Raycast(c.point, nullptr)) << c.what << ": " << img->name();
        }
    }

    // A screen guard that draws nothing still swallows touches.
    SceneObject* guard = Box(canvas, "ScreenGuard", {0, 0}, {1080, 1920});
    guard->AddComponent<NonDrawingGraphic>();
    EXPECT_EQ(TopAt(overlap), "ScreenGuard");
    guard->SetActive(false);
    // The last row of the table moved A in front of B, so A is what shows once the guard is gone.
    EXPECT_EQ(TopAt(overlap), "A");

    // A canvas of higher sorting order is on top of the other.
    SceneObject* popup = MakeCanvas("Popup");
    popup->GetComponent<Canvas>()->sortingOrder = 10;
    ImageBox(popup, "Cover", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({540, 960}), "Cover");
    // Below the first canvas's order the popup loses even at the centre, where its cover and A
    // overlap. It stays there for the rest of the test.
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopAt({540, 960}), "A");
    // A nested canvas that overrides sorting draws in its own place, above a later sibling.
    SceneObject* nested = Box(canvas, "Nested", {0, 0}, {100, 100});
    // As first sibling the nested canvas is drawn before A, so its badge is hidden until the
    // override takes it out of the tree order.
    nested->SetAsFirstSibling();
    nested->AddComponent<Canvas>();
    ImageBox(nested, "Badge", {0, 0}, {50, 50});
    EXPECT_EQ(TopAt({540, 960}), "A");
    nested->GetComponent<Canvas>()->overrideSorting = true;
    nested->GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(TopAt({540, 960}), "Badge");

    // The device-level "is it on the UI" question sees the canvases.
    group->set_blocksRaycasts(true);
    // The full-screen image has to go first, or the corner point (10, 10) would still hit it.
    Destroy(canvas->FindChild("Back"));
    Step();
    EXPECT_FALSE(UiRaycaster::Current().RaycastAll({540, 960}).empty());
    EXPECT_TRUE(UiRaycaster::Current().RaycastAll({10, 10}).empty());
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOnThePressedObject) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* x = ImageBox(canvas, "X", {-200, 0}, {200, 200})->sceneObject();
    x->AddComponent<Probe>(&journal_);
    // The label has no handlers of its own, so a press on it has to travel up to X to be noted.
    ImageBox(x, "Label", {0, 0}, {100, 50});  // bubbles to X
    SceneObject* y = ImageBox(canvas, "Y", {200, 0}, {200, 200})->sceneObject();
    y->AddComponent<Probe>(&journal_);

    Touch(TouchPhase::Began, {340, 960});  // on X's label
    Touch(TouchPhase::Ended, {340, 960});
    EXPECT_EQ(journal_, (std::vector<std::string>{"X:down", "X:potential", "X:up", "X:click"}));
    journal_.clear();

    // Released over Y: up, no click; Y gets nothing. The move begins a drag of X.
    EventSystem::current().PointerPress(0, {340, 960});
    EventSystem::current().PointerRelease(0, {740, 960});
    // The pointer jumps from 340 to 740, so the release itself carries a move of 400 px past the
    // threshold. X gets the start and the end of the drag, and as the pointer is no longer over X
    // there is no click.
    EXPECT_EQ(journal_, (std::vector<std::string>{"X:down", "X:potential", "X:begin", "X:drag 400", "X:up", "X:end"}));
    journal_.clear();

    // Press and release in one frame count as a tap.
    world_.Get<InputState>().AddTouch(0, TouchPhase::Began, {740, 960});
    world_.Get<InputState>().AddTouch(0, TouchPhase::Ended, {740, 960});
    Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"Y:down", "Y:potential", "Y:up", "Y:click"}));
}

TEST_F(EventSystemTest, DragsBeginAfterTheThresholdAndCancelTheClickOfAnotherHandler) {
    SceneObject* canvas = MakeCanvas();
    // A drag handler (like a scroll view) with a button inside it.
    SceneObject* view = ImageBox(canvas, "View", {0, 0}, {600, 600})->sceneObject();
    // The view and the button inside it split the events: the button takes the press and the
    // click, the view takes the drag. That is why the journal shows no "View:down".
    view->AddComponent<Probe>(&journal_);
    SceneObject* item = ImageBox(view, "Item", {0, 0}, {200, 100})->sceneObject();
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Moved, {545, 960});  // below the 10 px threshold
    EXPECT_EQ(journal_, (std::vector<std::string>{"View:potential"}));
    Touch(TouchPhase::Moved, {560, 960});
    Touch(TouchPhase::Moved, {600, 960});
    Touch(TouchPhase::Ended, {600, 960});
    // The threshold is measured from the press, but deltas from the last position: 560 - 545 = 15,
    // then 600 - 560 = 40. The first 5 px are not delivered as a drag.
    EXPECT_EQ(journal_, (std::vector<std::string>{"View:potential", "View:begin", "View:drag 15", "View:drag 40", "View:end"}));
    // The finger is lifted still over the button, but the drag belongs to another object, the
    // view, and that cancels the click.
    EXPECT_EQ(clicks, 0);

    journal_.clear();
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable (itself or through its group) swallows the click.
    button->set_interactable(false);
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    button->set_interactable(true);
    // The button itself is interactable again, so for the second tap only the group on its parent
    // stands in the way.
    view->AddComponent<CanvasGroup>()->set_interactable(false);
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    // The count stays at the one click from the plain tap, so neither of the two blocked taps came
    // through.
    EXPECT_EQ(clicks, 1);
    // A refused click must end at the button and not bubble on to the view, which also handles
    // clicks.
    EXPECT_TRUE(std::find(journal_.begin(), journal_.end(), "View:click") == journal_.end());
}

TEST_F(EventSystemTest, ControlsFollowThePointer) {
    SceneObject* canvas = MakeCanvas();
    auto* toggleNode = ImageBox(canvas, "Toggle", {0, 400}, {100, 100})->sceneObject();
    auto* toggle = toggleNode->AddComponent<Toggle>();
    auto* check = ImageBox(toggleNode, "Check", {0, 0}, {50, 50});
    // The check mark lies over the middle of the toggle. With its raycast off, the tap at the
    // centre lands on the toggle's own image.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // The toggle is 400 above the centre, at y = 1360. It starts switched on, so the first tap
    // turns it off and its graphic goes with it.
    Touch(TouchPhase::Began, {540, 1360});
    Touch(TouchPhase::Ended, {540, 1360});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(seen, std::vector<bool>{false});

    // A slider of 0..100 whole numbers over a 400 px track: press at a quarter, drag to the end.
    SceneObject* sliderNode = ImageBox(canvas, "Slider", {0, 0}, {400, 40})->sceneObject();
    auto* slider = sliderNode->AddComponent<Slider>();
    slider->set_maxValue(100);
    slider->set_wholeNumbers(true);
    SceneObject* fill = sliderNode->CreateChild("Fill");
    fill->rectTransform()->set_anchorMin({0, 0});
    // With no extra size the fill is exactly the span between its anchors, and the slider shows
    // its value by moving the upper anchor.
    fill->rectTransform()->set_sizeDelta({0, 0});
    slider->fillRect = fill->rectTransform();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track runs from 340 to 740, so 100.4 / 400 is 25.1 percent, which rounds to 25.
    Touch(TouchPhase::Began, {340 + 100.4f, 960});
    Touch(TouchPhase::Moved, {340 + 500, 960});
    Touch(TouchPhase::Ended, {340 + 500, 960});
    // The move ends 100 px past the track and is clamped to 100. Lifting the finger there changes
    // nothing, so no third value is sent.
    EXPECT_EQ(values, (std::vector<float>{25, 100}));
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 1.0f);
    // Rounding to whole numbers applies here as well, 30.6 to 31, but the listener is not called
    // and the list keeps its two entries.
    slider->SetValueWithoutNotify(30.6f);
    EXPECT_FLOAT_EQ(slider->value(), 31);
    EXPECT_EQ(values.size(), 2u);

    // An input field: focus by tap, per-character validation, a limit in UTF-16 units.
    SceneObject* fieldNode = ImageBox(canvas, "Field", {0, -400}, {400, 80})->sceneObject();
    auto* field = fieldNode->AddComponent<InputField>();
    field->characterLimit = 4;
    // Returning 0 refuses the character; any other result is the character to insert.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return c == 'x' ? 0 : c; };
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->Type("ab");
    EXPECT_EQ(field->text(), "");  // not focused yet
    Touch(TouchPhase::Began, {540, 560});
    Touch(TouchPhase::Ended, {540, 560});
    ASSERT_TRUE(field->isFocused());
    field->Type("axあ😀b");  // x refused; the emoji takes two units, which leaves no room for b
    EXPECT_EQ(field->text(), "aあ😀");
    field->Type("c");
    EXPECT_EQ(field->text(), "aあ😀");
    // The emoji goes as one character and gives back both of its units, which leaves room for
    // exactly "bc".
    field->Backspace();  // a whole character
    field->Type("bc");
    EXPECT_EQ(field->text(), "aあbc");
    // The limit holds for text set from code too, so six characters are cut to four.
    field->set_text("123456");
    EXPECT_EQ(field->text(), "1234");
    std::string ended;
    field->onEndEdit.AddListener([&](std::string t) { ended = t; });
    // This point is on the toggle, which flips again. The toggle's results were checked earlier,
    // so that does no harm here.
    Touch(TouchPhase::Began, {540, 1360});  // tapping elsewhere ends the edit
    Touch(TouchPhase::Ended, {540, 1360});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "1234");
    EXPECT_EQ(changes.back(), "1234");
}

}  // namespace

namespace {

TEST_F(EventSystemTest, ToggleGroupsAndDropdowns) {
    SceneObject* canvas = MakeCanvas();
    auto* groupNode = Box(canvas, "Tabs", {0, 0}, {600, 100});
    auto* group = groupNode->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        auto* t = ImageBox(groupNode, "Tab" + std::to_string(i), {-200.0f + 200 * i, 0}, {180, 100})->sceneObject()->AddComponent<Toggle>();
        // The state is set before the toggle joins the group, so the group does not see more than
        // one member switched on at a time.
        t->SetIsOnWithoutNotify(i == 0);
        t->set_group(group);
        tabs.push_back(t);
    }
    std::vector<std::string> changes;
    // The listeners are added after the set-up, so the list records only what the taps cause. The
    // index is captured by value, because each listener has to keep its own.
    for (int i = 0; i < 3; ++i)
        tabs[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap(tabs[2]->sceneObject()));
    // The group turns the old tab off before the new one reports that it is on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    ASSERT_TRUE(ui.Tap(tabs[2]->sceneObject()));  // the group keeps one on
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[2]});
    // With this set, a tap on the one active tab may leave the group with none on.
    group->allowSwitchOff = true;
    ASSERT_TRUE(ui.Tap(tabs[2]->sceneObject()));
    EXPECT_FALSE(group->AnyTogglesOn());

    auto* ddNode = ImageBox(canvas, "Quality", {0, -300}, {300, 80})->sceneObject();
    auto* dd = ddNode->AddComponent<Dropdown>();
    dd->captionText = Box(ddNode, "Caption", {}, {300, 80})->AddComponent<Text>();
    // The caption covers the whole dropdown node and would otherwise take the tap in its place.
    dd->captionText->raycastTarget = false;
    dd->AddOptions({"低", "中", "高"});
    // The first option is shown as soon as options are added, with no selection made.
    EXPECT_EQ(ui.TextOf(ddNode), "低");
    std::vector<int> values;
    dd->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    dd->Select(2);  // not open: nothing
    EXPECT_EQ(dd->value(), 0);
    ASSERT_TRUE(ui.Tap(ddNode));
    EXPECT_TRUE(dd->IsExpanded());
    // With three options 7 becomes index 2. Choosing also closes the list, and the listener gets
    // the clamped index.
    dd->Select(7);  // clamped to the last option
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(values, std::vector<int>{2});
    EXPECT_EQ(ui.TextOf(ddNode), "高");
    dd->SetValueWithoutNotify(1);
    // The caption follows a silent change as well, while the count below shows that the listener
    // was not called.
    EXPECT_EQ(ui.TextOf(ddNode), "中");
    EXPECT_EQ(values.size(), 1u);
    dd->ClearOptions();
    EXPECT_EQ(ui.TextOf(ddNode), "");
}

}  // namespace
