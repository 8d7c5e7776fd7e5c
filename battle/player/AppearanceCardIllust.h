#pragma once
// The parts of a card's appearance illustration: an appearance picture tinted by an animated
// colour that gives way to the card's looping illustration. The appearance clip drives it all by
// animating three fields of the animation component (the tint, whether the appearance picture
// shows, whether the loop shows), which the component applies every frame.
#include <vector>

#include "battle/player/CardIllustManager.h"
#include "engine/anim/Animation.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Ovani::Battle {

class AppearanceCardIllustView : public Engine::Component {
public:
    Engine::Ref<Engine::Renderer> appearanceRenderer;
    Engine::Ref<CardIllustView> cardIllustView;

    Engine::Renderer* AppearanceRenderer() const { return appearanceRenderer.get(); }
    CardIllustView* GetCardIllustView() const { return cardIllustView.get(); }
    // Opaque overwrite, the appearance picture hidden, the loop hidden with its clip stopped.
    void Initialize();
    void SetVisible(bool isVisible);
};

class AppearanceCardIllustAnimationComponent : public Engine::Component {
public:
    // Animated by the appearance clip.
    Engine::Color charaAppearColor = Engine::Color::white();
    bool appearanceObjectIsActive = false;
    bool loopObjectIsActive = false;
    Engine::Ref<AppearanceCardIllustView> appearanceView;

    void SetAppearanceView(AppearanceCardIllustView* view) { appearanceView = view; }
    void Initialize();
    void Update() override;
};

class AppearanceCardIllustAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::Animation> illustAnimation;
    Engine::Ref<AppearanceCardIllustAnimationComponent> animationComponent;

    Engine::RawImage* RawImage() const { return rawImage.get(); }
    AppearanceCardIllustAnimationComponent* AnimationComponent() const { return animationComponent.get(); }
    void Initialize();
    // From the start: the clip stopped, the pictures hidden, then the default clip again.
    void PlayAnimation();
};

// The base of appearance scenes (none derives from it yet): a finished flag and its objects.
class AppearanceSceneBase : public Engine::Component {
public:
    bool IsFinish() const { return isFinish_; }
    void set_IsFinish(bool finish) { isFinish_ = finish; }
    std::vector<Engine::Ref<Engine::Component>> lists;

private:
    bool isFinish_ = false;
};

}  // namespace Ovani::Battle
