// The out-game's small widgets: the toggle, the check box, the badge, the fading balloon and
// the icon row.
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "kit/icons/IconTemplates.h"
#include "kit/icons/card/CardIconView.h"
#include "outgame/window/OutGameUIBalloonView.h"
#include "outgame/window/OutGameUICheckBoxButtonView.h"
#include "outgame/window/OutGameUICommonBadgeView.h"
#include "outgame/window/OutGameUIIconListNodeView.h"
#include "outgame/window/OutGameUISound.h"
#include "outgame/window/OutGameUIToggleButton.h"
#include "outgame/window/OutGameUIWidgetKit.h"

using namespace Ovani;
using namespace Ovani::OutGame;

namespace {

// Builds each widget by hand on the fixture's canvas, wires its public fields to freshly made
// nodes, then drives it through its own calls or through taps addressed by node path. Results are
// read back mostly from canvas groups, where alpha and touch blocking are separate facts that a
// widget may change together or apart. Sounds played in the test's world are gathered in one list
// that is never cleared, so a later comparison also vouches for the silence before it. Timed
// behaviour is stepped with Frames, so nothing waits on real time.
class WidgetsTest : public widget_test::WidgetTest {
protected:
    WidgetsTest() {
        world_.Get<OutGameUISoundListener>().onPlayed = [this](SoundID id) { sounds.push_back(static_cast<int>(id)); };
    }
    Engine::CanvasGroup* Group(Engine::SceneObject* parent, const std::string& name) {
        return Ui::Node(parent, name)->AddComponent<Engine::CanvasGroup>();
    }
    // Shown and Hidden are not opposites. A half-faded group, or one at alpha 0 that still blocks
    // touches, is neither, so tests assert the one they expect instead of negating the other.
    static bool Shown(const Engine::CanvasGroup* g) { return g->alpha() == 1.0f && g->blocksRaycasts(); }
    static bool Hidden(const Engine::CanvasGroup* g) { return g->alpha() == 0.0f && !g->blocksRaycasts(); }

    // Leaves the toggle wired but not initialized, so each caller picks the default state,
    // callback and sounds. The node names matter: taps find the buttons as Canvas/Toggle/SetOn and
    // Canvas/Toggle/SetOff. The buttons sit 300 apart and are 250 wide, which keeps them from
    // overlapping.
    OutGameUIToggleButton* MakeToggle() {
        Engine::SceneObject* node = Ui::Node(canvas, "Toggle", Ui::Box({0, 0}, {600, 200}));
        auto* toggle = node->AddComponent<OutGameUIToggleButton>();
        toggle->onButtonContentRoot = Group(node, "OnContent");
        toggle->offButtonContentRoot = Group(node, "OffContent");
        toggle->setOnButton = Widgets::CommonButton(node, "SetOn", "ON", Ui::Box({-150, 0}, {250, 120}));
        toggle->setOffButton = Widgets::CommonButton(node, "SetOff", "OFF", Ui::Box({150, 0}, {250, 120}));
        return toggle;
    }
    std::vector<int> sounds;
};

TEST_F(WidgetsTest, ToggleAppliesItsDefaultSilentlyAndATapSwitchesWithItsSound) {
    OutGameUIToggleButton* toggle = MakeToggle();
    std::vector<bool> reported;
    // The last sound is the one for switching off, as the tap below shows. The callback writes to
    // a local by reference, so the list has to outlive every switch made here.
    toggle->Initialize(true, [&](bool on) { reported.push_back(on); }, SoundID::se_sys_tap01, SoundID::se_sys_cancel);
    Frames(1);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(reported.empty()) << "the default is not reported";
    EXPECT_TRUE(Shown(toggle->onButtonContentRoot.get()));
    EXPECT_TRUE(Hidden(toggle->offButtonContentRoot.get()));
    EXPECT_TRUE(Hidden(toggle->setOnButton->canvasGroup.get())) << "the button to the current state is hidden";
    EXPECT_TRUE(Shown(toggle->setOffButton->canvasGroup.get()));
    EXPECT_FALSE(ui.Tap("Canvas/Toggle/SetOn")) << "a hidden button takes no tap";

    // Asserted, not just expected, because everything after it describes the state this tap leads
    // to.
    ASSERT_TRUE(ui.Tap("Canvas/Toggle/SetOff"));
    Frames(1);
    // Exactly one entry means that neither applying the default nor the refused tap on SetOn
    // played anything.
    EXPECT_EQ(sounds, (std::vector<int>{static_cast<int>(SoundID::se_sys_cancel)}));
    EXPECT_EQ(reported, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(Hidden(toggle->onButtonContentRoot.get()));
    EXPECT_TRUE(Shown(toggle->offButtonContentRoot.get()));
    EXPECT_TRUE(Shown(toggle->setOnButton->canvasGroup.get()));
    EXPECT_TRUE(Hidden(toggle->setOffButton->canvasGroup.get()));

    // The same state again reports nothing but lays the looks out again.
    toggle->onButtonContentRoot->set_alpha(0.5f);
    // The group was already at alpha 0 in the off state. Setting it to 0.5 first is what makes the
    // new layout visible: without that, a call that did nothing would pass as well.
    toggle->ChangeToggle(false);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(toggle->onButtonContentRoot->alpha(), 0.0f);

    // The off content is the one on show at this point, so its alpha has something to lose.
    // Hidden() would be false after this call because touch blocking stays on, hence the separate
    // checks.
    toggle->Hide();
    EXPECT_EQ(toggle->offButtonContentRoot->alpha(), 0.0f);
    EXPECT_TRUE(toggle->offButtonContentRoot->blocksRaycasts()) << "Hide leaves touch blocking";
    EXPECT_FALSE(toggle->setOnButton->Interactable());
    EXPECT_FALSE(toggle->setOffButton->Interactable());
}

TEST_F(WidgetsTest, CheckBoxSwapsItsLooks) {
    Engine::SceneObject* node = Ui::Node(canvas, "Check");
    auto* box = node->AddComponent<OutGameUICheckBoxTextButtonView>();
    box->normalCanvasGroup = Group(node, "Normal");
    box->selectCanvasGroup = Group(node, "Select");
    box->button = Widgets::CommonButton(node, "Button", "", Ui::Box({0, 0}, {100, 100}));
    // Both groups are checked after each call and in both directions, so a SetSelect that touched
    // only one of them would fail.
    box->SetSelect(true);
    EXPECT_TRUE(Hidden(box->normalCanvasGroup.get()));
    EXPECT_TRUE(Shown(box->selectCanvasGroup.get()));
    box->SetSelect(false);
    EXPECT_TRUE(Shown(box->normalCanvasGroup.get()));
    EXPECT_TRUE(Hidden(box->selectCanvasGroup.get()));
    EXPECT_EQ(box->Button(), box->button.get());
}

TEST_F(WidgetsTest, BadgeShowsTheCountUpToNinetyNine) {
    Engine::SceneObject* node = Ui::Node(canvas, "Badge");
    auto* badge = node->AddComponent<OutGameUICommonBadgeView>();
    // The group sits on the badge's own node, so its alpha covers the count label beneath it too.
    badge->badgeObject = node->AddComponent<Engine::CanvasGroup>();
    badge->badgeCountText = Ui::Label(node, "Count", "7");
    struct Case {
        int count;
        float alpha;
        const char* text;
    };
    // The order of the cases is part of the test, since one badge serves them all and its text
    // carries over. 0 and -1 still show the label's initial "7", while the closing -5 keeps the
    // "99+" left by 12345. The limit lies between 99, shown as is, and 100, shown as "99+".
    const Case cases[] = {{0, 0, "7"}, {-1, 0, "7"}, {1, 1, "1"}, {99, 1, "99"}, {100, 1, "99+"}, {12345, 1, "99+"}, {-5, 0, "99+"}};
    for (const Case& k : cases) {
        badge->Initialize(k.count);
        EXPECT_EQ(badge->badgeObject->alpha(), k.alpha) << k.count;
        EXPECT_EQ(badge->badgeCountText->text(), k.text) << k.count << ": below 1 the text stays";
        EXPECT_TRUE(badge->badgeObject->blocksRaycasts()) << "touch blocking is never changed";
    }
}

TEST_F(WidgetsTest, BalloonStaysASecondFadesHalfASecondAndFreezesOnNewText) {
    Engine::SceneObject* node = Ui::Node(canvas, "Balloon", Ui::Box({0, 0}, {400, 100}));
    auto* balloon = node->AddComponent<OutGameUIBalloonView>();
    balloon->itemDetailRoot = node->AddComponent<Engine::CanvasGroup>();
    balloon->itemDescriptionText = Ui::Label(node, "Text", "");
    // Starting hidden proves that FadeOutBalloon itself brings the balloon up, and does so before
    // any frame has run.
    balloon->SetVisible(false);
    Engine::CanvasGroup* group = balloon->itemDetailRoot.get();

    balloon->FadeOutBalloon();
    EXPECT_TRUE(Shown(group));
    // At 60 frames a second, 59 frames end just short of the full second. The next 16 make 75, or
    // 1.25 s, which is halfway through the fade, and 20 more make 95, past the end at 90.
    Frames(59);
    EXPECT_EQ(group->alpha(), 1.0f) << "fully shown for the first second";
    Frames(16);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Frames(20);
    EXPECT_TRUE(Hidden(group)) << "hidden and untouchable after 1.5 s";
    EXPECT_FALSE(balloon->IsFading());

    // New text mid-fade freezes it; a new fade starts again from fully shown.
    balloon->FadeOutBalloon();
    Frames(75);
    const float frozen = group->alpha();
    // The freeze can only be seen from a value strictly between the ends, so the test stops here
    // if the fade is not under way.
    ASSERT_GT(frozen, 0.0f);
    ASSERT_LT(frozen, 1.0f);
    balloon->SetDescriptionText("コピーしました");
    // Two seconds is far more than the quarter second of fade that was left, so a fade still
    // running would have reached 0 by now. The exact float comparison works because nothing may
    // write the alpha any more.
    Frames(120);
    EXPECT_EQ(group->alpha(), frozen);
    EXPECT_EQ(balloon->itemDescriptionText->text(), "コピーしました");
    balloon->FadeOutBalloon();
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(WidgetsTest, IconRowPlacesItsIconsAndShowsAsManyAsItHasUpdates) {
    Engine::SceneObject* node = Ui::Node(canvas, "Row", Ui::Box({0, 0}, {1000, 220}));
    auto* row = node->AddComponent<OutGameUIIconListNodeView>();
    row->nodeRoot = node->AddComponent<Engine::CanvasGroup>();
    // The row measures itself by this rect, so the 220 expected from GetSize below is the height
    // given to the node's box.
    row->holderContentsRectTransform = node->rectTransform();
    for (int i = 0; i < 4; ++i) row->iconLocators.emplace_back(Ui::Node(node, "Locator" + std::to_string(i))->transform());
    row->SetVisible(false);

    static const char* const kNoLocators[PartedIconView::kPartBits] = {};
    std::vector<Engine::Ref<CardIconView>> icons;
    for (int i = 0; i < 4; ++i) icons.emplace_back(IconTemplates::BuildBaseIcon<CardIconView>(scene(), "Icon" + std::to_string(i), 200, kNoLocators, 0));
    // Only the identity of this pointer counts. It is the address of the icons vector, so no card
    // can be read through it, and the checks merely compare it.
    const Data::User::ClientUserCard* someCard = reinterpret_cast<const Data::User::ClientUserCard*>(&icons);
    // All four icons get the card, so that the row clearing it on the two unused ones can be told
    // from it never having been set.
    for (auto& icon : icons) icon->SetInfiniteScrollClientUserCard(someCard);
    std::vector<int> updated;
    // Four icons but two updates: the number of callbacks decides how many icons show. The
    // callbacks run in order inside this call, before any frame.
    row->InitializeHolderCard(icons, {[&] { updated.push_back(0); }, [&] { updated.push_back(1); }});
    EXPECT_TRUE(Shown(row->nodeRoot.get()));
    EXPECT_EQ(updated, (std::vector<int>{0, 1}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Every icon goes under its locator, even icons 2 and 3, which stay invisible and lose
        // their card.
        EXPECT_EQ(icons[i]->transform()->parent(), row->iconLocators[i].get());
        EXPECT_EQ(icons[i]->canvasGroup->alpha(), i < 2 ? 1.0f : 0.0f);
        EXPECT_EQ(icons[i]->InfiniteScrollClientUserCard(), i < 2 ? someCard : nullptr);
    }
    EXPECT_EQ(row->GetSize().y, 220.0f);

    // Item rows: what the locators held is parked, the new objects placed.
    Engine::SceneObject* stash = Ui::Node(canvas, "Stash");
    Engine::SceneObject* a = Ui::Node(canvas, "ItemA");
    Engine::SceneObject* b = Ui::Node(canvas, "ItemB");
    // Two items arrive while four locators are occupied. All four icons must move to the stash,
    // including those under locators 2 and 3, which receive nothing in return.
    row->Initialize({a, b}, stash->transform());
    EXPECT_EQ(a->parent(), row->iconLocators[0]->sceneObject());
    EXPECT_EQ(b->parent(), row->iconLocators[1]->sceneObject());
    for (auto& icon : icons) EXPECT_EQ(icon->sceneObject()->parent(), stash);
}

}  // namespace
