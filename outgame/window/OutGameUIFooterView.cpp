/*
 * Sets how the footer's tabs and special box button look, and builds the tabs' node names. A tab
 * has two buttons of which one shows at a time, and the box button's states all go through
 * SetLook, which writes every part so that nothing of the previous state remains.
 */
#include "outgame/window/OutGameUIFooterView.h"

namespace Ovani::OutGame {

namespace {
const char* FrameName(OutGameUIFrameType frame) {
    switch (frame) {
        case OutGameUIFrameType::Home: return "Home";
        case OutGameUIFrameType::Card: return "Card";
        case OutGameUIFrameType::Story: return "Story";
        case OutGameUIFrameType::Gacha: return "Gacha";
        case OutGameUIFrameType::Shop: return "Shop";
    }
    // A value outside the enum still gives a usable name.
    return "Unknown";
}
}  // namespace

// Card gives "FooterTab_Card" here and "FooterTabSelected_Card" from SelectedTab.
std::string OutGameUIFooterView::Names::Tab(OutGameUIFrameType frame) { return std::string("FooterTab_") + FrameName(frame); }

std::string OutGameUIFooterView::Names::SelectedTab(OutGameUIFrameType frame) {
    return std::string("FooterTabSelected_") + FrameName(frame);
}

void OutGameUIFooterButtonView::SetEnableFooterButton(bool isActable) {
    if (defaultButton) defaultButton->SetVisible(!isActable);
    if (selectedButton) selectedButton->SetVisible(isActable);
}

// Both buttons are set, including the hidden one, so the setting still holds when the selection
// swaps them.
void OutGameUIFooterButtonView::SetInteractableFooterButton(bool isInteractable) {
    if (defaultButton) defaultButton->SetInteractable(isInteractable);
    if (selectedButton) selectedButton->SetInteractable(isInteractable);
}

void OutGameUIFooterSpecialButtonView::SetIconSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    // Each layer gets the same icon, so it stays the same whichever state shows. The list holds
    // pointers to avoid copying the Refs.
    for (const auto* image : {&iconImage, &coolTimeImage, &disableImage}) {
        if (*image) (*image)->set_sprite(sprite);
    }
}

void OutGameUIFooterSpecialButtonView::SetState(SpecialBoxState state, float pointRatio) {
    switch (state) {
        case SpecialBoxState::CoolTime: SetCoolTimeState(pointRatio); break;
        case SpecialBoxState::Complete: SetCompleteState(pointRatio); break;
        // Any state other than CoolTime and Complete takes the normal look, the only one that uses
        // the ratio.
        default: SetNormalState(pointRatio); break;
    }
}

void OutGameUIFooterSpecialButtonView::SetLook(const std::shared_ptr<Engine::Sprite>& base, float coolTimeAlpha,
                                               float completedAlpha, float fill) {
    if (baseImage) baseImage->set_sprite(base);
    if (coolTimeCanvasGroup) coolTimeCanvasGroup->set_alpha(coolTimeAlpha);
    if (completedCanvasGroup) completedCanvasGroup->set_alpha(completedAlpha);
    if (gauge) gauge->set_fillAmount(fill);
}

void OutGameUIFooterSpecialButtonView::SetNormalState(float gaugeFillAmount) {
    SetLook(normalBaseSprite, 0.0f, 0.0f, gaugeFillAmount);
}

// The ratio means nothing while the box cools down or once it is complete.
void OutGameUIFooterSpecialButtonView::SetCoolTimeState(float) { SetLook(normalBaseSprite, 1.0f, 0.0f, 0.0f); }
// A complete box shows a full gauge, whatever ratio comes in.
void OutGameUIFooterSpecialButtonView::SetCompleteState(float) { SetLook(completedBaseSprite, 0.0f, 1.0f, 1.0f); }

}  // namespace Ovani::OutGame
