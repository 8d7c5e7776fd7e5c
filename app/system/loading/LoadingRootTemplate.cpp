/*
 * Builds the loading overlay's object tree in code and registers the builder under the template's
 * address. Build creates the four layers under one canvas and stores their groups, images, players
 * and views in the LoadingRoot component, through which LoadingWindowManager reaches them. Clip
 * names and the shader's parameter name are the contract between this tree and the code that plays
 * it.
 */
#include "app/system/loading/LoadingRootTemplate.h"

#include <memory>
#include <string>

#include "app/system/loading/LoadingWindowManager.h"
#include "app/ui/UiKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

using Ui::Clip;
using Ui::ClipPlayer;

// The cover's fades drive the view's animationTime, which its shader follows.
std::shared_ptr<Engine::AnimationClip> CoverFade(const std::string& name, float from, float to) {
    // Clip and curve share one length, so the value reaches its end as the clip does. From 0 to 1
    // over 0.3 s, it stands at 0.5 after 0.15 s.
    auto clip = Clip(name, LoadingRootTemplate::FadeLength);
    Engine::AnimationTrack track;
    track.property = "animationTime";
    track.curve = Engine::AnimationCurve::Linear(0.0f, from, LoadingRootTemplate::FadeLength, to);
    // An object without the view is left alone.
    track.apply = [](Engine::SceneObject& target, float value) {
        if (auto* view = target.GetComponent<OutGameTransitionView>()) view->animationTime = value;
    };
    clip->tracks.push_back(std::move(track));
    return clip;
}

// Sibling order is drawing order, so a new layer's place among these blocks decides what it
// covers. A part that is not stored in the LoadingRoot stays unknown to the window manager.
Engine::SceneObject* Build(Engine::Scene& scene) {
    Engine::SceneObject* root = Ui::ScreenCanvas(scene, "LoadingRoot", 1000);
    auto* scaler = root->GetComponent<Engine::CanvasScaler>();
    auto* parts = root->AddComponent<LoadingRoot>();
    parts->canvasScaler = scaler;

    // Battle loading screen with its progress bar.
    Engine::SceneObject* outToIn = root->CreateChild("OutToIn");
    parts->outToInCanvasGroup = outToIn->AddComponent<Engine::CanvasGroup>();
    outToIn->AddComponent<Engine::Image>();
    // ShowOutToIn plays these clips by the literal names "In" and "Loop"; rename them in both
    // places.
    parts->outToInAnimation =
        ClipPlayer(outToIn, {Clip("In", LoadingRootTemplate::InLength), Clip("Loop", LoadingRootTemplate::LoopLength, true)});
    Engine::SceneObject* progress = outToIn->CreateChild("Progress");
    // The bar has its own group inside the screen's, so that the screen can be up while the bar is
    // still invisible.
    parts->outToInProgressCanvasGroup = progress->AddComponent<Engine::CanvasGroup>();
    auto* bar = progress->CreateChild("Bar")->AddComponent<Engine::Image>();
    bar->type = Engine::ImageType::Filled;
    bar->fillMethod = Engine::FillMethod::Horizontal;
    // Starts empty; the window manager later sets the fill from the load progress, where 1 is
    // full.
    bar->set_fillAmount(0.0f);
    parts->outToInProgressImage = bar;

    // Out-game cover.
    Engine::SceneObject* cover = root->CreateChild("OutGameTransition");
    parts->outGameTransitionCanvasGroup = cover->AddComponent<Engine::CanvasGroup>();
    auto* coverImage = cover->AddComponent<Engine::Image>();
    // "Time" is the parameter OutGameTransitionView::LateUpdate writes, so the two strings must
    // match.
    coverImage->material = std::make_shared<Engine::Material>("UI/OutGameTransition", std::vector<std::string>{"Time"});
    auto* coverView = cover->AddComponent<OutGameTransitionView>();
    // The view takes its material from this image in Start, so the material has to be on the image
    // by then.
    coverView->image = coverImage;
    // Fading out raises the value to 1 and fading in brings it back to 0: the names speak of the
    // scene beneath, not of the cover.
    Engine::Animation* coverFade = ClipPlayer(cover, {CoverFade(LoadingRootTemplate::FadeOutName, 0.0f, 1.0f),
                                                      CoverFade(LoadingRootTemplate::FadeInName, 1.0f, 0.0f)});
    coverView->fadeAnimation = coverFade;
    coverView->fadeOutAnimationName = LoadingRootTemplate::FadeOutName;
    coverView->fadeInAnimationName = LoadingRootTemplate::FadeInName;
    parts->outGameTransitionView = coverView;

    // Tips screen.
    Engine::SceneObject* tips = root->CreateChild("Tips");
    parts->tipsCanvasGroup = tips->AddComponent<Engine::CanvasGroup>();
    auto* tipsView = tips->AddComponent<TipsTransitionView>();
    tipsView->image = tips->CreateChild("Picture")->AddComponent<Engine::Image>();
    tipsView->titleText = tips->CreateChild("Title")->AddComponent<Engine::Text>();
    Engine::Animation* tipsFade = ClipPlayer(tips, {Clip(LoadingRootTemplate::FadeOutName, LoadingRootTemplate::FadeLength),
                                                    Clip(LoadingRootTemplate::FadeInName, LoadingRootTemplate::FadeLength)});
    tipsView->fadeAnimation = tipsFade;
    tipsView->fadeOutAnimationName = LoadingRootTemplate::FadeOutName;
    tipsView->fadeInAnimationName = LoadingRootTemplate::FadeInName;
    // The looping clip is passed apart from the named list because the view starts it with Play()
    // and no name. The spinner below does the same.
    tipsView->iconAnimation = ClipPlayer(tips->CreateChild("Icon"), {}, Clip("Icon", LoadingRootTemplate::LoopLength, true));
    tipsView->defaultTipsSprite = Engine::MakeSprite("TipsDefault", Engine::Vector2(1080.0f, 1920.0f));
    tipsView->defaultTipsTitle = LoadingRootTemplate::DefaultTipsTitle;
    parts->tipsTransitionView = tipsView;

    // Spinner, drawn over everything.
    Engine::SceneObject* spinner = root->CreateChild("Loading");
    parts->loadingCanvasGroup = spinner->AddComponent<Engine::CanvasGroup>();
    spinner->AddComponent<Engine::Image>();
    parts->loadingAnimation = ClipPlayer(spinner, {}, Clip("Spin", LoadingRootTemplate::LoopLength, true));
    return root;
}

}  // namespace

void LoadingRootTemplate::Register(Engine::Templates& templates) { templates.Register(std::string(Address), Build); }

}  // namespace Ovani
