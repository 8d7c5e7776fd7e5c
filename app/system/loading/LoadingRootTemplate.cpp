#include "app/system/loading/LoadingRootTemplate.h"

#include <memory>
#include <string>

#include "app/system/loading/LoadingWindowManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

Engine::SceneObject* Child(Engine::Scene& scene, Engine::SceneObject* parent, std::string name) {
    Engine::SceneObject* node = Engine::SceneObject::CreateUI(scene, std::move(name));
    node->SetParent(parent, false);
    return node;
}

std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    return std::make_shared<Engine::AnimationClip>(name, length, loop);
}

Engine::Animation* ClipPlayer(Engine::SceneObject* node, std::shared_ptr<Engine::AnimationClip> defaultClip) {
    auto* animation = node->AddComponent<Engine::Animation>();
    animation->playAutomatically = false;
    if (defaultClip) {
        animation->clip = defaultClip;
        animation->AddClip(defaultClip, defaultClip->name());
    }
    return animation;
}

// The cover's fades drive the view's animationTime, which its shader follows.
std::shared_ptr<Engine::AnimationClip> CoverFade(const std::string& name, float from, float to) {
    auto clip = Clip(name, LoadingRootTemplate::FadeLength, false);
    Engine::AnimationTrack track;
    track.property = "animationTime";
    track.curve = Engine::AnimationCurve::Linear(0.0f, from, LoadingRootTemplate::FadeLength, to);
    track.apply = [](Engine::SceneObject& target, float value) {
        if (auto* view = target.GetComponent<OutGameTransitionView>()) view->animationTime = value;
    };
    clip->tracks.push_back(std::move(track));
    return clip;
}

Engine::SceneObject* Build(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "LoadingRoot");
    root->AddComponent<Engine::Canvas>()->sortingOrder = 1000;
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    auto* parts = root->AddComponent<LoadingRoot>();
    parts->canvasScaler = scaler;

    // Battle loading screen with its progress bar.
    Engine::SceneObject* outToIn = Child(scene, root, "OutToIn");
    parts->outToInCanvasGroup = outToIn->AddComponent<Engine::CanvasGroup>();
    outToIn->AddComponent<Engine::Image>();
    Engine::Animation* outToInAnimation = ClipPlayer(outToIn, nullptr);
    outToInAnimation->AddClip(Clip("In", LoadingRootTemplate::InLength, false), "In");
    outToInAnimation->AddClip(Clip("Loop", LoadingRootTemplate::LoopLength, true), "Loop");
    parts->outToInAnimation = outToInAnimation;
    Engine::SceneObject* progress = Child(scene, outToIn, "Progress");
    parts->outToInProgressCanvasGroup = progress->AddComponent<Engine::CanvasGroup>();
    auto* bar = Child(scene, progress, "Bar")->AddComponent<Engine::Image>();
    bar->type = Engine::ImageType::Filled;
    bar->fillMethod = Engine::FillMethod::Horizontal;
    bar->set_fillAmount(0.0f);
    parts->outToInProgressImage = bar;

    // Out-game cover.
    Engine::SceneObject* cover = Child(scene, root, "OutGameTransition");
    parts->outGameTransitionCanvasGroup = cover->AddComponent<Engine::CanvasGroup>();
    auto* coverImage = cover->AddComponent<Engine::Image>();
    coverImage->material = std::make_shared<Engine::Material>("UI/OutGameTransition", std::vector<std::string>{"Time"});
    auto* coverView = cover->AddComponent<OutGameTransitionView>();
    coverView->image = coverImage;
    Engine::Animation* coverFade = ClipPlayer(cover, nullptr);
    coverFade->AddClip(CoverFade(LoadingRootTemplate::FadeOutName, 0.0f, 1.0f), LoadingRootTemplate::FadeOutName);
    coverFade->AddClip(CoverFade(LoadingRootTemplate::FadeInName, 1.0f, 0.0f), LoadingRootTemplate::FadeInName);
    coverView->fadeAnimation = coverFade;
    coverView->fadeOutAnimationName = LoadingRootTemplate::FadeOutName;
    coverView->fadeInAnimationName = LoadingRootTemplate::FadeInName;
    parts->outGameTransitionView = coverView;

    // Tips screen.
    Engine::SceneObject* tips = Child(scene, root, "Tips");
    parts->tipsCanvasGroup = tips->AddComponent<Engine::CanvasGroup>();
    auto* tipsView = tips->AddComponent<TipsTransitionView>();
    tipsView->image = Child(scene, tips, "Picture")->AddComponent<Engine::Image>();
    tipsView->titleText = Child(scene, tips, "Title")->AddComponent<Engine::Text>();
    Engine::Animation* tipsFade = ClipPlayer(tips, nullptr);
    tipsFade->AddClip(Clip(LoadingRootTemplate::FadeOutName, LoadingRootTemplate::FadeLength, false),
                      LoadingRootTemplate::FadeOutName);
    tipsFade->AddClip(Clip(LoadingRootTemplate::FadeInName, LoadingRootTemplate::FadeLength, false),
                      LoadingRootTemplate::FadeInName);
    tipsView->fadeAnimation = tipsFade;
    tipsView->fadeOutAnimationName = LoadingRootTemplate::FadeOutName;
    tipsView->fadeInAnimationName = LoadingRootTemplate::FadeInName;
    tipsView->iconAnimation = ClipPlayer(Child(scene, tips, "Icon"), Clip("Icon", LoadingRootTemplate::LoopLength, true));
    tipsView->defaultTipsSprite = Engine::MakeSprite("TipsDefault", Engine::Vector2(1080.0f, 1920.0f));
    tipsView->defaultTipsTitle = LoadingRootTemplate::DefaultTipsTitle;
    parts->tipsTransitionView = tipsView;

    // Spinner, drawn over everything.
    Engine::SceneObject* spinner = Child(scene, root, "Loading");
    parts->loadingCanvasGroup = spinner->AddComponent<Engine::CanvasGroup>();
    spinner->AddComponent<Engine::Image>();
    parts->loadingAnimation = ClipPlayer(spinner, Clip("Spin", LoadingRootTemplate::LoopLength, true));
    return root;
}

}  // namespace

void LoadingRootTemplate::Register(Engine::Templates& templates) { templates.Register(std::string(Address), Build); }

}  // namespace Ovani
