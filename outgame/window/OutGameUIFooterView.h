/*
 * Holds references to the footer's scene parts and hands them out as raw pointers or const lists,
 * so the code that drives the bar sets clicks, clips and alphas from outside. The tab view and the
 * special box view change their own looks through their Set methods, while the bar view itself has
 * getters and cloning but no behaviour. Every class keeps its Ref fields in an OVANI_REFS list
 * beside a Clone that goes through the clone context, so a new Ref field has to be added to that
 * list as well.
 */
#pragma once
// The footer bar's views: a tab with its unselected and selected looks, the special box
// button's look, and the bar with its five tabs (indexed by frame type), their loop clips and
// balloons, the back button and the special box button sharing one slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "outgame/ports/OutGameUITypes.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

// Both looks are complete buttons of their own, so a click action set on one is not set on the
// other.
class OutGameUIFooterButtonView : public Engine::Component {
public:
    Engine::Ref<OutGameUICommonButton> defaultButton;
    Engine::Ref<OutGameUICommonButton> selectedButton;

    // Raw, non-owning pointers taken from the Refs; callers should test them for null before use.
    OutGameUICommonButton* DefaultButton() const { return defaultButton.get(); }
    OutGameUICommonButton* SelectedButton() const { return selectedButton.get(); }

    // Exactly one look shows: the selected one when isActable.
    void SetEnableFooterButton(bool isActable);
    void SetInteractableFooterButton(bool isInteractable);

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIFooterButtonView, defaultButton, selectedButton)
};

// The state picks one of three private setters' worth of looks. What differs between them is the
// base sprite, the alphas of two canvas groups and the gauge fill, which are the parameters of
// SetLook.
class OutGameUIFooterSpecialButtonView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> baseImage;
    // The two base sprites are shared assets, not scene objects, so they are held by shared_ptr
    // and stay out of OVANI_REFS.
    std::shared_ptr<Engine::Sprite> normalBaseSprite;
    std::shared_ptr<Engine::Sprite> completedBaseSprite;
    Engine::Ref<Engine::CanvasGroup> coolTimeCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> completedCanvasGroup;
    Engine::Ref<Engine::Image> gauge;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Image> coolTimeImage;
    Engine::Ref<Engine::Image> disableImage;

    void SetIconSprite(const std::shared_ptr<Engine::Sprite>& sprite);
    void SetState(SpecialBoxState state, float pointRatio);

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIFooterSpecialButtonView, baseImage, coolTimeCanvasGroup, completedCanvasGroup, gauge, iconImage,
               coolTimeImage, disableImage)

private:
    void SetNormalState(float gaugeFillAmount);
    void SetCoolTimeState(float gaugeFillAmount);
    void SetCompleteState(float gaugeFillAmount);
    // Takes the whole look in one call, so a state cannot leave behind an alpha or a fill set by
    // the state before it.
    void SetLook(const std::shared_ptr<Engine::Sprite>& base, float coolTimeAlpha, float completedAlpha, float fill);
};

class OutGameUIFooterView : public Engine::Component {
public:
    // The object names of what the player taps; a tab's looks are named by its frame.
    struct Names {
        // These two are constants because the bar has one of each; tab names depend on the frame
        // and are built as strings on request.
        static constexpr const char* BackButton = "FooterBackButton";
        static constexpr const char* SpecialButton = "FooterSpecialButton";
        // "FooterTab_Card", ...: the look of the tab that is not selected, which the player taps.
        static std::string Tab(OutGameUIFrameType frame);
        static std::string SelectedTab(OutGameUIFrameType frame);
    };
    // Holds a line break, so the balloon text takes two lines.
    static constexpr const char* kStoryBalloonText = "まずは\nここから！";

    // The tab lists in this class run in parallel: one index means the same tab in each of them.
    // Adding or moving a tab means changing every list the same way.
    std::vector<Engine::Ref<OutGameUIFooterButtonView>> footerButtons;
    // An ordinary member with a default, not a constant, so an instance can carry another clip
    // name. The same goes for the balloon clip's name below.
    std::string footerLoopAnimationName = "Select_Loop";
    std::vector<Engine::Ref<Engine::Animation>> footerButtonAnimations;
    std::vector<Engine::Ref<Engine::CanvasGroup>> footerButtonBalloonRootList;
    std::vector<Engine::Ref<Engine::Text>> footerBalloonTextList;
    std::string footerBalloonLoopAnimationName = "Select_Balloon_Loop";
    std::vector<Engine::Ref<Engine::Animation>> footerBalloonAnimations;
    // The back button and the special button each come with their own canvas group, so either can
    // be faded or closed to taps without touching the other, which matters as they share a place.
    Engine::Ref<OutGameUICommonButton> backButton;
    Engine::Ref<Engine::CanvasGroup> backButtonCanvas;
    Engine::Ref<OutGameUIFooterSpecialButtonView> specialButtonView;
    Engine::Ref<OutGameUICommonButton> specialButton;
    Engine::Ref<Engine::CanvasGroup> specialButtonCanvas;

    // Returned by const reference: callers can use the objects behind the Refs but cannot resize
    // or reorder the list, and must not keep the reference longer than the view.
    const std::vector<Engine::Ref<OutGameUIFooterButtonView>>& FooterButtons() const { return footerButtons; }
    const std::string& FooterLoopAnimationName() const { return footerLoopAnimationName; }
    const std::vector<Engine::Ref<Engine::Animation>>& FooterButtonAnimations() const { return footerButtonAnimations; }
    const std::vector<Engine::Ref<Engine::CanvasGroup>>& FooterButtonBalloonRootList() const {
        return footerButtonBalloonRootList;
    }
    const std::vector<Engine::Ref<Engine::Text>>& FooterBalloonTextList() const { return footerBalloonTextList; }
    const std::string& FooterBalloonLoopAnimationName() const { return footerBalloonLoopAnimationName; }
    const std::vector<Engine::Ref<Engine::Animation>>& FooterBalloonButtonAnimations() const {
        return footerBalloonAnimations;
    }
    OutGameUICommonButton* BackButton() const { return backButton.get(); }
    Engine::CanvasGroup* BackButtonCanvas() const { return backButtonCanvas.get(); }
    OutGameUIFooterSpecialButtonView* SpecialButtonView() const { return specialButtonView.get(); }
    OutGameUICommonButton* SpecialButton() const { return specialButton.get(); }
    Engine::CanvasGroup* SpecialButtonCanvas() const { return specialButtonCanvas.get(); }

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIFooterView, footerButtons, footerButtonAnimations, footerButtonBalloonRootList,
               footerBalloonTextList, footerBalloonAnimations, backButton, backButtonCanvas, specialButtonView,
               specialButton, specialButtonCanvas)
};

}  // namespace Ovani::OutGame
