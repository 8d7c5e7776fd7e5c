/*
 * Sets what a talk scene's frame, faces and balloons display. Images, texts, groups and animations
 * that are not set are skipped, so a partly filled view still works. Initialize puts a view in its
 * starting state before use, and each ShowText is to be paired with one HideText.
 */
#include "outgame/home/OutGameHomeAdventureFrameView.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

namespace {
void SetSprite(Engine::Image* image, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (image) image->set_sprite(sprite);
}
void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) group->set_alpha(alpha);
}
}  // namespace

void OutGameHomeAdventureCharacterSetting::SetDefaults() const {
    SetSprite(rightEyeImage.get(), rightEyeDefaultSprite);
    SetSprite(leftEyeImage.get(), leftEyeDefaultSprite);
    SetSprite(mouthImage.get(), mouthDefaultSprite);
}

void OutGameHomeAdventureFrameView::Initialize(bool isNight) {
    // A cancelled scene leaves its last lines without a HideText, so the count starts again from 0
    // for each scene.
    textShowCount_ = 0;
    SetAlpha(textAreaCanvasGroup.get(), 0.0f);
    if (buddyRawImage) buddyRawImage->set_enabled(false);
    SetSprite(backgroundImage.get(), isNight ? backgroundNightSprite : backgroundNoonSprite);
    for (const auto& face : characterSettings) face.SetDefaults();
}

void OutGameHomeAdventureFrameView::ShowText(const std::string& name, const std::string& line) {
    ++textShowCount_;
    if (nameText) nameText->set_text(name);
    if (text) text->set_text(line);
    SetAlpha(textAreaCanvasGroup.get(), 1.0f);
}

void OutGameHomeAdventureFrameView::HideText() {
    --textShowCount_;
    // With two voices overlapping, the count goes 1, 2, 1, 0, and the area disappears only at the
    // last step.
    if (textShowCount_ <= 0) SetAlpha(textAreaCanvasGroup.get(), 0.0f);
}

void OutGameHomeAdventureBalloonView::Initialize() {
    if (rootAnimation) rootAnimation->Stop();
    SetAlpha(canvasGroup.get(), 0.0f);
}

void OutGameHomeAdventureBalloonView::Hide() {
    SetAlpha(canvasGroup.get(), 0.0f);
    if (rootAnimation) rootAnimation->Stop();
}

void OutGameHomeAdventureBalloonView::Show(Engine::CancellationToken token) {
    Hide();
    PlayAnimation(std::move(token)).Forget("[HomeAdventure] balloon: ");
}

Engine::Task<void> OutGameHomeAdventureBalloonView::PlayAnimation(Engine::CancellationToken token) {
    Engine::Ref<Engine::Animation> animation = rootAnimation;
    if (!animation) co_return;
    animation->Play(inAnimationClipName);
    auto in = Engine::WaitUntil([animation] { return !animation || !animation->isPlaying(); }, token).Quiet();
    // Both a cancel and the end of the clip resume here; after a cancel the loop clip must not
    // start on a balloon that is being put away.
    const bool cancelled = co_await in;
    if (cancelled || token.IsCancellationRequested() || !animation) co_return;
    animation->Play(loopAnimationClipName);
}

}  // namespace Ovani::OutGame
