/*
 * Builds the header and footer bars in code and registers the two builders under their template
 * keys. Each builder makes a UI root that fills its parent, puts the view component on it, then
 * creates the child nodes and stores references to them in the view's fields. Texts start empty,
 * gauges at zero and the switchable layers at a fixed first state, so the view has to fill them in
 * afterwards. The button names come from the view's own Names, which keeps both sides on the same
 * strings.
 */
#include "outgame/window/OutGameUIBarTemplates.h"

#include <string>

#include "app/ui/UiKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIWidgetKit.h"

namespace Ovani::OutGame {

namespace {

const Engine::Color kBar(0.15f, 0.2f, 0.35f, 1);
const Engine::Color kButton(0.25f, 0.45f, 0.8f, 1);
const Engine::Color kSelected(0.95f, 0.7f, 0.25f, 1);
const Engine::Color kGauge(0.35f, 0.85f, 0.45f, 1);

// Deduces T from the pointer, so the field assignments below need not spell out the reference
// type.
template <class T>
Engine::Ref<T> R(T* p) {
    return Engine::Ref<T>(p);
}

// Gives a node its own canvas group with a starting alpha and touch blocking, so a whole layer can
// be switched later without touching its children.
Engine::CanvasGroup* Group(Engine::SceneObject* node, float alpha, bool blocks) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    Ui::SetLayer(group, alpha, blocks);
    return group;
}

// A bar's button in its colour: a text button when it has a label.
OutGameUICommonButton* CommonButton(Engine::SceneObject* parent, const std::string& name, const std::string& label,
                                    const Ui::Placement& placement, Engine::Color color, int fontSize = 30) {
    // With an empty label a plain button without text is made, and fontSize then has no effect.
    OutGameUICommonButton* button = label.empty() ? Widgets::CommonButton(parent, name, label, placement)
                                                  : Widgets::TextButton(parent, name, label, placement, Ui::Centred(fontSize));
    // The colour goes to an image on the button's own object; without one it is dropped silently.
    if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(color);
    return button;
}

// Two pictures share one placement: a half-transparent black back and the filled image over it.
// Neither takes touches, so a gauge laid over a button does not swallow its presses. Only the
// filled image is returned, as the back never changes.
Engine::Image* FilledGauge(Engine::SceneObject* parent, const std::string& name, const Ui::Placement& placement) {
    Ui::Picture(parent, name + "Back", placement, Engine::Color(0, 0, 0, 0.5f))->raycastTarget = false;
    Engine::Image* gauge = Ui::Picture(parent, name, placement, kGauge);
    gauge->type = Engine::ImageType::Filled;
    gauge->raycastTarget = false;
    gauge->set_fillAmount(0.0f);
    return gauge;
}

Engine::SceneObject* BuildHeader(Engine::Scene& scene) {
    using N = OutGameUIHeaderView::Names;
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIHeaderView");
    Ui::Place(*root, Ui::Fill());
    auto* view = root->AddComponent<OutGameUIHeaderView>();
    Ui::Picture(root, "Bar", Ui::Fill(), kBar);

    // The profile button carries the name and the rank.
    OutGameUICommonButton* profile = CommonButton(root, N::PlayerInfoDetailButton, "", Ui::Box({-300, 0}, {460, 124}), kButton);
    // The name, rank and gauge hang under the button's object, so their offsets count from the
    // button and not from the bar.
    Engine::SceneObject* p = profile->sceneObject();
    view->playerInfoDetailButton = R(profile);
    view->playerName = R(Ui::Label(p, "PlayerName", "", Ui::Box({0, 30}, {440, 50}), Ui::Centred(34)));
    Ui::Label(p, "RankLabel", "ランク", Ui::Box({-170, -20}, {100, 40}), Ui::Centred(24));
    view->rankText = R(Ui::Label(p, "Rank", "", Ui::Box({-100, -20}, {60, 40}), Ui::Centred(28)));
    view->rankGaugeImage = R(FilledGauge(p, "RankGauge", Ui::Box({90, -20}, {240, 16})));
    view->nextRankUpUserExpText = R(Ui::Label(p, "NextRankUpUserExp", "", Ui::Box({90, -46}, {240, 28}), Ui::Centred(20)));

    // Stamina: the numbers, the gauge and the two timers over a tap area that switches them.
    Engine::Image* area = Ui::Picture(root, N::StaminaInfo, Ui::Box({120, 24}, {320, 76}), Engine::Color(1, 1, 1, 0));
    Engine::SceneObject* s = area->sceneObject();
    view->clickTrigger = R(s);
    Ui::Label(s, "StaminaLabel", "スタミナ", Ui::Box({-110, 18}, {100, 36}), Ui::Centred(22));
    view->currentStaminaText = R(Ui::Label(s, "CurrentStamina", "", Ui::Box({10, 18}, {120, 36}), Ui::Centred(28)));
    Ui::Label(s, "Slash", "/", Ui::Box({75, 18}, {20, 36}), Ui::Centred(28));
    view->maxStaminaText = R(Ui::Label(s, "MaxStamina", "", Ui::Box({125, 18}, {80, 36}), Ui::Centred(28)));
    view->staminaGaugeImage = R(FilledGauge(s, "StaminaGauge", Ui::Box({0, -6}, {300, 12})));
    Engine::SceneObject* next = Ui::Node(s, "StaminaRecover", Ui::Box({0, -26}, {300, 28}));
    // Both recovery timers occupy the same box, so just one may be visible at a time: this one
    // starts at alpha 1 and the all-stamina one at 0. Neither blocks touches, which leaves the tap
    // area beneath them reachable.
    view->staminaRecoverCanvasGroup = R(Group(next, 1.0f, false));
    view->staminaRecoverText = R(Ui::Label(next, "Time", "", Ui::Fill(), Ui::Centred(22)));
    Engine::SceneObject* all = Ui::Node(s, "AllStaminaRecover", Ui::Box({0, -26}, {300, 28}));
    view->allStaminaRecoverCanvasGroup = R(Group(all, 0.0f, false));
    view->allStaminaRecoverText = R(Ui::Label(all, "Time", "", Ui::Fill(), Ui::Centred(22)));
    // A child of the root rather than of the tap area, and clear of it: the area ends at 120 + 160
    // = 280 and this button starts at 315 - 30 = 285.
    view->staminaRecoveryButton = R(CommonButton(root, N::StaminaRecoveryButton, "+", Ui::Box({315, 24}, {60, 60}), kButton, 40));

    // Coins and crystals.
    Ui::Label(root, "CoinLabel", "コイン", Ui::Box({-10, -40}, {90, 40}), Ui::Centred(22));
    view->coinNumText = R(Ui::Label(root, "CoinNum", "", Ui::Box({115, -40}, {170, 40}), Ui::Centred(26)));
    Ui::Label(root, "CrystalLabel", "クリスタル", Ui::Box({230, -40}, {110, 40}), Ui::Centred(20));
    view->crystalNumText = R(Ui::Label(root, "CrystalNum", "", Ui::Box({355, -40}, {140, 40}), Ui::Centred(26)));

    view->menuButton = R(CommonButton(root, N::MenuButton, "メニュー", Ui::Box({475, 0}, {120, 124}), kButton, 26));
    return root;
}

// Fills the view's per-tab lists in one loop, one entry a pass, so index i in each of them belongs
// to frame type i. Skipping a push for one tab would shift the later entries of that list against
// the others.
Engine::SceneObject* BuildFooter(Engine::Scene& scene) {
    using N = OutGameUIFooterView::Names;
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIFooterView");
    Ui::Place(*root, Ui::Fill());
    auto* view = root->AddComponent<OutGameUIFooterView>();
    Ui::Picture(root, "Bar", Ui::Fill(), kBar);

    // Indexed by frame type: the order has to follow the enum, and a sixth frame type needs a
    // sixth label here, or labels[i] reads past the end.
    const char* labels[] = {"ホーム", "カード", "ストーリー", "ガチャ", "ショップ"};
    for (int i = 0; i < kOutGameUIFrameTypeCount; ++i) {
        const auto frame = static_cast<OutGameUIFrameType>(i);
        // Tabs stand 216 apart around the middle: i = 0 gives -432, i = 2 gives 0 and i = 4 gives
        // 432. At 208 wide they leave a gap of 8.
        const float x = -432.0f + 216.0f * static_cast<float>(i);
        Engine::SceneObject* tab = Ui::Node(root, "FooterTab" + std::to_string(i), Ui::Box({x, 0}, {208, 150}));
        auto* tabView = tab->AddComponent<OutGameUIFooterButtonView>();
        // The normal and the selected button both fill the tab and carry the same label; they
        // differ in name and colour. Nothing here hides either one.
        tabView->defaultButton = R(CommonButton(tab, N::Tab(frame), labels[i], Ui::Fill(), kButton));
        tabView->selectedButton = R(CommonButton(tab, N::SelectedTab(frame), labels[i], Ui::Fill(), kSelected));
        view->footerButtons.push_back(R(tabView));
        // The clip takes its name from the view's field, so the name the view holds and the clip
        // in the player agree.
        view->footerButtonAnimations.push_back(R(Ui::ClipPlayer(tab, {Ui::Clip(view->footerLoopAnimationName, 1.0f, true)})));

        Engine::SceneObject* balloon = Ui::Node(root, "FooterBalloon" + std::to_string(i), Ui::Box({x, 140}, {220, 90}));
        Ui::Picture(balloon, "Back", Ui::Fill(), Engine::Color(1, 1, 1, 0.95f))->raycastTarget = false;
        Engine::Text* text = Ui::Label(balloon, "Text", "", Ui::Fill(), Ui::Centred(26));
        text->set_color(Engine::Color(0.1f, 0.1f, 0.1f, 1));
        // The balloon starts transparent and lets touches through. It hangs under the root, not
        // the tab, and shares only the tab's x.
        view->footerButtonBalloonRootList.push_back(R(Group(balloon, 0.0f, false)));
        view->footerBalloonTextList.push_back(R(text));
        view->footerBalloonAnimations.push_back(
            R(Ui::ClipPlayer(balloon, {Ui::Clip(view->footerBalloonLoopAnimationName, 1.0f, true)})));
    }

    // One slot above the first tab, shared by the back button and the special box button.
    Engine::SceneObject* back = Ui::Node(root, "BackButtonSlot", Ui::Box({-430, 150}, {190, 100}));
    // The back button starts hidden and the special button below starts visible and touchable.
    // Since the slots coincide, a switch has to change alpha and blocking on both groups, or the
    // hidden one could still catch the press.
    view->backButtonCanvas = R(Group(back, 0.0f, false));
    view->backButton = R(CommonButton(back, N::BackButton, "戻る", Ui::Fill(), kButton, 32));

    Engine::SceneObject* special = Ui::Node(root, "SpecialButtonSlot", Ui::Box({-430, 150}, {190, 100}));
    view->specialButtonCanvas = R(Group(special, 1.0f, true));
    // The button's own face is fully transparent; what the player sees are the child pictures
    // added below, which leave touches to the button.
    OutGameUICommonButton* specialButton = CommonButton(special, N::SpecialButton, "", Ui::Fill(), Engine::Color(1, 1, 1, 0));
    view->specialButton = R(specialButton);
    Engine::SceneObject* look = specialButton->sceneObject();
    auto* lookView = look->AddComponent<OutGameUIFooterSpecialButtonView>();
    lookView->baseImage = R(Ui::Picture(look, "Base", Ui::Fill(), kButton));
    lookView->baseImage->raycastTarget = false;
    lookView->iconImage = R(Ui::Picture(look, "Icon", Ui::Box({0, 8}, {70, 70})));
    lookView->iconImage->raycastTarget = false;
    lookView->gauge = R(FilledGauge(look, "Gauge", Ui::Box({0, -40}, {170, 12})));
    Engine::SceneObject* coolTime = Ui::Node(look, "CoolTime");
    // This group's blocking is off, and that keeps the cool-time icon from taking presses: unlike
    // its neighbours, the icon does not clear its own raycastTarget.
    lookView->coolTimeCanvasGroup = R(Group(coolTime, 0.0f, false));
    lookView->coolTimeImage = R(Ui::Picture(coolTime, "Icon", Ui::Box({0, 8}, {70, 70}), Engine::Color(0.5f, 0.5f, 0.5f, 1)));
    Engine::SceneObject* completed = Ui::Node(look, "Completed");
    lookView->completedCanvasGroup = R(Group(completed, 0.0f, false));
    Ui::Label(completed, "Text", "COMPLETE", Ui::Box({0, -40}, {170, 30}), Ui::Centred(20));
    // Hidden through its colour's alpha of 0 and not through a canvas group, so showing it means
    // writing the colour.
    lookView->disableImage = R(Ui::Picture(look, "Disable", Ui::Box({0, 8}, {70, 70}), Engine::Color(0.3f, 0.3f, 0.3f, 0)));
    lookView->disableImage->raycastTarget = false;
    view->specialButtonView = R(lookView);
    return root;
}

}  // namespace

// Hands over the builder functions, not finished bars. It has to run before a bar is loaded by
// either key.
void RegisterBarTemplates(Engine::Templates& templates) {
    templates.Register(BarTemplates::Header, BuildHeader);
    templates.Register(BarTemplates::Footer, BuildFooter);
}

}  // namespace Ovani::OutGame
