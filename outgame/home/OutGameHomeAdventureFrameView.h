#pragma once
// The views of a talk scene: the frame (background, border, faces, text area, balloon places and
// the buddy's picture) and a balloon. The talk-scene manager drives them; they only show.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani::OutGame {

// One 2D face of a frame. An eye or the mouth without its image is not animated.
class OutGameHomeAdventureCharacterSetting {
public:
    Engine::Ref<Engine::Image> rightEyeImage;
    std::vector<std::shared_ptr<Engine::Sprite>> rightEyeSprites;  // 0 between blinks, 1 and 2 during one
    std::shared_ptr<Engine::Sprite> rightEyeDefaultSprite;
    Engine::Ref<Engine::Image> leftEyeImage;
    std::vector<std::shared_ptr<Engine::Sprite>> leftEyeSprites;
    std::shared_ptr<Engine::Sprite> leftEyeDefaultSprite;
    Engine::Ref<Engine::Image> mouthImage;
    std::vector<std::shared_ptr<Engine::Sprite>> mouthSprites;  // shapes while talking
    std::shared_ptr<Engine::Sprite> mouthDefaultSprite;

    Engine::Image* RightEyeImage() const { return rightEyeImage.get(); }
    const std::vector<std::shared_ptr<Engine::Sprite>>& RightEyeSprites() const { return rightEyeSprites; }
    const std::shared_ptr<Engine::Sprite>& RightEyeDefaultSprite() const { return rightEyeDefaultSprite; }
    Engine::Image* LeftEyeImage() const { return leftEyeImage.get(); }
    const std::vector<std::shared_ptr<Engine::Sprite>>& LeftEyeSprites() const { return leftEyeSprites; }
    const std::shared_ptr<Engine::Sprite>& LeftEyeDefaultSprite() const { return leftEyeDefaultSprite; }
    Engine::Image* MouthImage() const { return mouthImage.get(); }
    const std::vector<std::shared_ptr<Engine::Sprite>>& MouthSprites() const { return mouthSprites; }
    const std::shared_ptr<Engine::Sprite>& MouthDefaultSprite() const { return mouthDefaultSprite; }

    // Every face part (that has an image) at rest.
    void SetDefaults() const;
};

class OutGameHomeAdventureFrameView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    std::shared_ptr<Engine::Sprite> backgroundNoonSprite, backgroundNightSprite;
    Engine::Ref<Engine::Animation> rootAnimation;
    std::string inAnimationClipName, outAnimationClipName;
    Engine::Ref<Engine::CanvasGroup> textAreaCanvasGroup;
    Engine::Ref<Engine::Text> nameText, text;
    Engine::Ref<Engine::Image> frameImage;
    std::shared_ptr<Engine::Sprite> frameSetSprite, frameNormalSprite;
    Engine::Ref<Engine::CanvasGroup> faceCanvasGroup, buddyCanvasGroup;
    std::vector<OutGameHomeAdventureCharacterSetting> characterSettings;
    std::vector<Engine::Ref<Engine::SceneObject>> balloonLocators;
    Engine::Ref<Engine::RawImage> buddyRawImage;  // none: the frame shows no buddy

    Engine::Animation* RootAnimation() const { return rootAnimation.get(); }
    const std::string& InAnimationClipName() const { return inAnimationClipName; }
    const std::string& OutAnimationClipName() const { return outAnimationClipName; }
    Engine::Image* FrameImage() const { return frameImage.get(); }
    const std::shared_ptr<Engine::Sprite>& FrameSetSprite() const { return frameSetSprite; }
    const std::shared_ptr<Engine::Sprite>& FrameNormalSprite() const { return frameNormalSprite; }
    Engine::CanvasGroup* FaceCanvasGroup() const { return faceCanvasGroup.get(); }
    Engine::CanvasGroup* BuddyCanvasGroup() const { return buddyCanvasGroup.get(); }
    const std::vector<OutGameHomeAdventureCharacterSetting>& CharacterSettings() const { return characterSettings; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& BalloonLocators() const { return balloonLocators; }
    Engine::RawImage* BuddyRawImage() const { return buddyRawImage.get(); }
    int textShowCount() const { return textShowCount_; }

    // Text area hidden, buddy picture off, the day or night background, every face at rest.
    void Initialize(bool isNight);
    // Lines are counted: overlapping voices keep the area up until the last one ends, showing the
    // latest line.
    void ShowText(const std::string& name, const std::string& line);
    void HideText();

    OVANI_REFS(OutGameHomeAdventureFrameView, backgroundImage, rootAnimation, textAreaCanvasGroup, nameText, text,
               frameImage, faceCanvasGroup, buddyCanvasGroup, balloonLocators, buddyRawImage)

private:
    int textShowCount_ = 0;
};

class OutGameHomeAdventureBalloonView : public Engine::Component {
public:
    Engine::Ref<Engine::Animation> rootAnimation;
    std::string inAnimationClipName, loopAnimationClipName;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::string balloonSoundName;

    const std::string& BalloonSoundName() const { return balloonSoundName; }

    // Animation stopped, transparent.
    void Initialize();
    void Hide();
    // Hide, then the in clip and, unless cancelled meanwhile, the loop clip.
    void Show(Engine::CancellationToken token);
    Engine::Task<void> PlayAnimation(Engine::CancellationToken token);

    OVANI_REFS(OutGameHomeAdventureBalloonView, rootAnimation, canvasGroup)
};

}  // namespace Ovani::OutGame
