/*
 * Drives three picture systems frame by frame on fake assets: the stack of card illustration
 * requests sharing one render texture, the character cut-ins that are lent out and handed back,
 * and the clip that brings a card in. Both fixtures keep one order: register templates for the
 * addresses that should exist, start the assets, build the manager on an inactive object, then
 * activate it. Templates left out on purpose provoke the fall-backs and gaps. Loading takes
 * frames, so the tests step the world until it settles before they look at names, renderers or
 * materials.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/player/AppearanceCardIllust.h"
#include "battle/player/BattleAssets.h"
#include "battle/player/CardIllustManager.h"
#include "battle/player/CharacterCutInManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/scene/Transform.h"
#include "support/PlayerFakes.h"

namespace {

using namespace Ovani::Battle;

std::shared_ptr<Engine::AnimationClip> Loop(const std::string& name) {
    return std::make_shared<Engine::AnimationClip>(name, 1.0f, true);
}

// An illustration template: a picture with its material and a looping default clip.
Engine::SceneObject* BuildIllust(Engine::Scene& scene, const std::string& name) {
    Engine::SceneObject* o = scene.CreateObject(name);
    auto* view = o->AddComponent<CardIllustView>();
    view->illustRenderer = o->AddComponent<Engine::MeshRenderer>();
    view->illustRenderer->set_sharedMaterial(std::make_shared<Engine::Material>("Illust/" + name));
    auto* clips = o->AddComponent<Engine::Animation>();
    clips->clip = Loop("loop");
    return o;
}

class CardIllustTest : public OvaniTest::BattleAssetsTest {
protected:
    // Makes one card id loadable; an id left out has nothing at its address, which is how the
    // fall-back is provoked. The name is captured by value because the builder may run after this
    // function has returned. Loaded, illust11 turns up in the scene as illust11(Clone).
    void Illust(uint32_t cardId) {
        const std::string name = "illust" + std::to_string(cardId);
        Template(CardIllustManager::IllustAddress(cardId), [name](Engine::Scene& s) { return BuildIllust(s, name); });
    }
    CardIllustManager& StartIllusts() {
        StartAssets();
        Engine::SceneObject* o = Make("CardIllustManager");
        // Inactive while it is put together, so that whatever runs on activation finds the camera,
        // its component and the root already set instead of null pointers.
        o->SetActive(false);
        manager_ = o->AddComponent<CardIllustManager>();
        Engine::SceneObject* camera = o->CreateChild("Camera");
        manager_->renderCamera = camera->AddComponent<Engine::Camera>();
        manager_->cameraComponent = camera->AddComponent<CardIllustCameraComponent>();
        manager_->cameraComponent->renderCamera = manager_->renderCamera;
        manager_->illustRoot = o->CreateChild("Root")->transform();
        o->SetActive(true);
        return *manager_;
    }
    // Which illustrations show: the card ids whose picture is enabled.
    std::vector<uint32_t> Shown() const {
        // Follows loadCardIds, which is the order of loading, not of asking. A card still on its
        // way is not in that list and so is not reported. Needs StartIllusts first, since manager_
        // is null until then, and a view for each listed id, as FindView's result is used
        // unchecked.
        std::vector<uint32_t> shown;
        for (uint32_t id : manager_->loadCardIds()) {
            if (manager_->FindView(id)->illustRenderer->enabled()) shown.push_back(id);
        }
        return shown;
    }
    bool CameraOn() const { return manager_->renderCamera->enabled(); }
    void Settle() { StepUntil([&] { return manager_->LoadingCount() == 0; }); }

    CardIllustManager* manager_ = nullptr;
};

// Requests form a stack whose newest entry decides the picture. With 11 and then 22 asked for, 22
// is drawn; returning 22 brings 11 back, and returning 11 empties the stack and turns the camera
// off.
TEST_F(CardIllustTest, TheNewestRequestIsDrawnAndGivingItBackDrawsTheNextNewest) {
    Illust(11);
    Illust(22);
    CardIllustManager& illusts = StartIllusts();
    EXPECT_FALSE(CameraOn());
    EXPECT_EQ(illusts.renderTexture()->width(), 1024);  // quality above 0
    EXPECT_EQ(illusts.renderCamera->targetTexture, illusts.renderTexture());

    auto a = illusts.GetCardIllust(11);
    // The camera goes on with the request itself, before the picture has loaded.
    EXPECT_TRUE(CameraOn());
    EXPECT_EQ(a->RenderTexture, illusts.renderTexture());
    Settle();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{11}));
    auto* view = illusts.FindView(11);
    EXPECT_EQ(view->illustRenderer->material()->GetInt("SrcBlend"), 1);
    EXPECT_EQ(view->illustRenderer->material()->GetInt("DestBlend"), 0);
    EXPECT_TRUE(view->illustAnimation->isPlaying());
    EXPECT_EQ(view->sceneObject()->parent(), illusts.illustRoot->sceneObject());

    // Case A: B over A, then back to A, then the camera goes off.
    auto b = illusts.GetCardIllust(22);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{22}));
    EXPECT_FALSE(view->illustAnimation->isPlaying());
    illusts.ReturnCardIllust(b);
    // No frame is stepped in between: 11 is still loaded, so giving back 22 shows it within the
    // call itself.
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{11}));
    illusts.ReturnCardIllust(a);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(CameraOn());
    EXPECT_TRUE(illusts.queues().empty());

    // Case B: giving back the request underneath changes nothing drawn.
    a = illusts.GetCardIllust(11);
    b = illusts.GetCardIllust(22);
    illusts.ReturnCardIllust(a);
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{22}));
    EXPECT_TRUE(CameraOn());
    EXPECT_EQ(illusts.queues().size(), 1u);
    illusts.ReturnCardIllust(a);  // twice, or never asked for: ignored
    illusts.ReturnCardIllust(b);
    EXPECT_FALSE(CameraOn());

    // Asking for the card drawn now restarts its clip and stacks a second request.
    a = illusts.GetCardIllust(11);
    // Ten frames are a third of a second, well inside the one-second loop, so the time read here
    // cannot have wrapped round and the later 0 can only come from the restart.
    Step(10);
    const float time = view->illustAnimation->state("loop")->time;
    EXPECT_GT(time, 0.0f);
    auto again = illusts.GetCardIllust(11);
    EXPECT_FLOAT_EQ(view->illustAnimation->state("loop")->time, 0.0f);
    EXPECT_EQ(illusts.queues().size(), 2u);
}

// Counters on the texture tell the story: a clears it once, b once more, and the return to a a
// third time, however many frames each stays up. Renders add up to 5 + 3 + 3 = 11, and the last
// three frames add none because no request is left.
TEST_F(CardIllustTest, TheTargetIsClearedOncePerChangeOfPicture) {
    Illust(11);
    Illust(22);
    CardIllustManager& illusts = StartIllusts();
    auto a = illusts.GetCardIllust(11);
    Step(5);
    EXPECT_EQ(illusts.renderTexture()->clearCount, 1);
    EXPECT_EQ(illusts.renderTexture()->lastClearColor, Engine::Color::clear());
    EXPECT_EQ(illusts.renderTexture()->renderCount, 5);
    EXPECT_EQ(illusts.renderCamera->clearFlags, Engine::CameraClearFlags::Nothing);
    EXPECT_FALSE(illusts.cameraComponent->enabled());
    auto b = illusts.GetCardIllust(22);
    Step(3);
    illusts.ReturnCardIllust(b);
    Step(3);
    EXPECT_EQ(illusts.renderTexture()->clearCount, 3);
    illusts.ReturnCardIllust(a);
    Step(3);
    EXPECT_EQ(illusts.renderTexture()->renderCount, 11);  // nothing drawn while nobody asks
}

TEST_F(CardIllustTest, ASupersededLoadIsCancelledAndOneLoadRunsPerCard) {
    Illust(11);
    Illust(22);
    Illust(CardIllustManager::kFallbackCardId);
    CardIllustManager& illusts = StartIllusts();
    // The delay keeps 11 in flight long enough for the request for 22 to overtake it, so that
    // there is a running load to cancel.
    auto& package = world_.Get<Engine::AssetPackage>();
    package.SetFault(Ovani::AssetSystem::AssetManager::PathToAddress(CardIllustManager::IllustAddress(11)),
                     Engine::AssetFault::Delay, 10);

    auto a = illusts.GetCardIllust(11);
    EXPECT_TRUE(illusts.IsLoading(11));
    auto b = illusts.GetCardIllust(22);  // 11 is still on its way: its load is cancelled
    EXPECT_FALSE(illusts.IsLoading(11));
    Step(20);
    EXPECT_EQ(illusts.loadCardIds(), (std::vector<uint32_t>{22}));
    EXPECT_EQ(Engine::SceneObject::FindFirstObjectOfType<CardIllustView>()->sceneObject()->name(), "illust22(Clone)");
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{22}));

    // A preload and a request of one card share its one load; the picture shows when it arrives
    // if it is still what the newest request wants.
    illusts.ReturnCardIllust(b);
    illusts.ReturnCardIllust(a);
    // 22 is loaded already, and 11 is named twice here and once more by the request that follows,
    // yet just one load is counted.
    auto preload = illusts.LoadCards({11, 11, 22});
    auto c = illusts.GetCardIllust(11);
    EXPECT_EQ(illusts.LoadingCount(), 1u);
    ASSERT_TRUE(StepUntil([&] { return preload.IsCompleted(); }));
    // The order is that of arrival: 22 came in earlier, although the preload lists 11 first.
    EXPECT_EQ(illusts.loadCardIds(), (std::vector<uint32_t>{22, 11}));
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{11}));

    // Loaded ids load no more: the preload ends at once. An unknown card shows the fall-back,
    // filed under its own id.
    auto none = illusts.LoadCards({11, 22});
    EXPECT_TRUE(none.IsCompleted());
    auto d = illusts.GetCardIllust(99);
    Settle();
    // The view is filed under 99 while its object is a clone of the fall-back picture, so callers
    // can go on using the id they asked for.
    ASSERT_NE(illusts.FindView(99), nullptr);
    EXPECT_EQ(illusts.FindView(99)->sceneObject()->name(), "illust27000101(Clone)");
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{99}));

    // The requests c and d were not given back. Unloading drops them together with the views,
    // which is why the queues end up empty and the camera off.
    illusts.UnLoadAllCardIllust();
    Step();
    EXPECT_TRUE(illusts.loadCardIds().empty());
    EXPECT_TRUE(illusts.queues().empty());
    EXPECT_FALSE(CameraOn());
    EXPECT_EQ(Engine::SceneObject::FindFirstObjectOfType<CardIllustView>(), nullptr);
}

// --- cut-ins

Engine::SceneObject* BuildFigure(Engine::Scene& scene, const std::string& name) {
    Engine::SceneObject* o = scene.CreateObject(name);
    auto* figure = o->AddComponent<SpriteAnimationController>();
    figure->renderCamera = o->CreateChild("Camera")->AddComponent<Engine::Camera>();
    figure->rootAnimation = o->AddComponent<Engine::Animation>();
    figure->rootAnimation->clip = Loop("idle");
    figure->spriteRoot = o->CreateChild("Sprite");
    return o;
}

Engine::SceneObject* BuildView(Engine::Scene& scene, const std::string& name) {
    Engine::SceneObject* o = Engine::SceneObject::CreateUI(scene, name);
    auto* view = o->AddComponent<InGameUIChracterCutInController>();
    view->rawImage = o->CreateChild("Raw")->AddComponent<Engine::RawImage>();
    view->bgImage = o->CreateChild("Bg")->AddComponent<Engine::Image>();
    view->frameImage = o->CreateChild("Frame")->AddComponent<Engine::Image>();
    return o;
}

class CutInTest : public OvaniTest::BattleAssetsTest {
protected:
    // quest_ is built before this body runs, and the world is given a pointer to the same object,
    // so a test can still fill in characters and flags afterwards, provided it does so before
    // Load.
    CutInTest() { world_.Provide<OvaniTest::PP::IBattleQuestData>(quest_); }
    // Registers a figure and, unless withViews is false, a view for each of the five layouts, so
    // that figure and views can be made to fall back separately. The layout's number goes into the
    // name: view10104/1 is the MainM view of 10104.
    void Character(int32_t id, bool withViews = true) {
        const std::string n = std::to_string(id);
        Template(CharacterCutInManager::FigureAddress(id), [n](Engine::Scene& s) { return BuildFigure(s, "figure" + n); });
        if (!withViews) return;
        for (CutInType t : {CutInType::MainL, CutInType::MainM, CutInType::SubL, CutInType::SubR, CutInType::Navi}) {
            const std::string name = "view" + n + "/" + std::to_string(static_cast<int>(t));
            Template(CharacterCutInManager::ViewAddress(t, id), [name](Engine::Scene& s) { return BuildView(s, name); });
        }
    }
    CharacterCutInManager& Load() {
        StartAssets();
        Engine::SceneObject* o = Make("CutIns");
        o->SetActive(false);
        manager_ = o->AddComponent<CharacterCutInManager>();
        manager_->illustRoot = o->CreateChild("Illust")->transform();
        manager_->stashRoot = o->CreateChild("Stash")->transform();
        o->SetActive(true);
        auto task = manager_->LoadCharactorCutin();
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        task.Result();
        return *manager_;
    }
    std::shared_ptr<OvaniTest::FakeBattleQuestData> quest_ = std::make_shared<OvaniTest::FakeBattleQuestData>();
    CharacterCutInManager* manager_ = nullptr;
};

// The tutorial loads just the characters at places 2 and 3, so the lists have two entries while
// callers still pass the battle slot: slot 3 becomes index 3 - 2 = 1, which is 10104. Slot 1 has
// no entry and yields null with a warning.
TEST_F(CutInTest, TheTutorialLoadsSlotsTwoAndThreeAndLendsByBattleSlot) {
    for (int32_t id : {10101, 10102, 10103, 10104, 10901}) Character(id);
    quest_->characters = {10101, 10102, 10103, 10104};
    quest_->tutorial = true;
    CharacterCutInManager& cutins = Load();
    ASSERT_EQ(cutins.spriteAnimationControllers().size(), 2u);
    EXPECT_EQ(cutins.spriteAnimationControllers()[1]->sceneObject()->name(), "figure10104(Clone)");
    EXPECT_EQ(cutins.spriteAnimationControllers()[1]->transform()->localPosition(), Engine::Vector3(100, 0, 0));
    EXPECT_EQ(cutins.naviSpriteAnimationController()->transform()->localPosition(), Engine::Vector3(500, 0, 0));
    SpriteAnimationController* second = cutins.spriteAnimationControllers()[1].get();
    EXPECT_FALSE(second->renderCamera->enabled());
    EXPECT_EQ(second->RenderTexture()->width(), 1024);

    InGameUIChracterCutInController* view = cutins.GetCutInController(CutInType::MainM, 3, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sceneObject()->name(), "view10104/1(Clone)");
    EXPECT_EQ(view->index, 1);
    EXPECT_EQ(view->rawImage->texture, second->RenderTexture());
    EXPECT_FALSE(view->bgImage->enabled());
    EXPECT_FALSE(view->frameImage->enabled());
    EXPECT_TRUE(second->renderCamera->enabled());
    EXPECT_TRUE(second->spriteRoot->activeSelf());
    EXPECT_TRUE(second->rootAnimation->isPlaying());

    // The borrower places the view where it likes; giving it back parks it and hides the figure,
    // also while another layout of that character is still lent.
    auto* other = cutins.GetCutInController(CutInType::SubR, 3, true);
    EXPECT_TRUE(other->bgImage->enabled());
    view->sceneObject()->SetParent(nullptr);
    cutins.ReturnCutInController(view);
    EXPECT_EQ(view->sceneObject()->parent(), cutins.stashRoot->sceneObject());
    EXPECT_FALSE(second->renderCamera->enabled());
    EXPECT_FALSE(second->spriteRoot->activeSelf());

    Engine::LogCapture log;
    EXPECT_EQ(cutins.GetCutInController(CutInType::MainM, 1, false), nullptr);  // not loaded in the tutorial
    EXPECT_EQ(cutins.GetCutInController(CutInType::Navi, 2, false), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    ASSERT_NE(cutins.GetNaviController(true), nullptr);
}

// Figure and views are replaced independently, and each character keeps its index whichever of
// them is borrowed: 10203 stays at 1 with its own figure and the views of 10101. 10901 is
// registered as in the other cut-in tests, so it is hideNavi that leaves the navigator out.
TEST_F(CutInTest, FallBacksAndGapsKeepEveryCharacterInItsPlace) {
    Character(10101);
    Character(10901);
    Character(10203, false);  // a figure but no views, and no fall-back for them either
    Character(10104);
    quest_->characters = {10102, 10203, 10104};
    quest_->hideNavi = true;
    Engine::LogCapture log;
    CharacterCutInManager& cutins = Load();
    // 10102 has nothing of its own: 10101's figure and views stand in.
    EXPECT_EQ(cutins.spriteAnimationControllers()[0]->sceneObject()->name(), "figure10101(Clone)");
    EXPECT_EQ(cutins.Views(CutInType::MainL)[0]->sceneObject()->name(), "view10101/0(Clone)");
    // 10203 has a figure of its own; its views are 10101's.
    EXPECT_EQ(cutins.spriteAnimationControllers()[1]->sceneObject()->name(), "figure10203(Clone)");
    EXPECT_EQ(cutins.Views(CutInType::SubR)[1]->sceneObject()->name(), "view10101/3(Clone)");
    EXPECT_EQ(cutins.Views(CutInType::SubL)[2]->sceneObject()->name(), "view10104/2(Clone)");
    EXPECT_EQ(cutins.naviCutInController(), nullptr);
    EXPECT_EQ(cutins.GetNaviController(false), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "navigator is hidden"));
}

// Index and character must stay matched. 10103 has neither templates nor a fall-back, so index 1
// holds null and 10104 keeps index 2; closing the gap would move it to 1, and asking for slot 2
// would find nothing.
TEST_F(CutInTest, AFailedCreationLeavesAGapNotAShift) {
    Character(10102);
    Character(10104);
    Character(10901);
    quest_->characters = {10102, 10103, 10104};  // 10103 and the fall-back 10101 do not exist
    Engine::LogCapture log;
    CharacterCutInManager& cutins = Load();
    ASSERT_EQ(cutins.spriteAnimationControllers().size(), 3u);
    EXPECT_EQ(cutins.spriteAnimationControllers()[1], nullptr);
    EXPECT_EQ(cutins.spriteAnimationControllers()[2]->sceneObject()->name(), "figure10104(Clone)");
    EXPECT_EQ(cutins.Views(CutInType::MainM)[2]->index, 2);
    EXPECT_EQ(cutins.GetCutInController(CutInType::MainM, 1, false), nullptr);
    auto* third = cutins.GetCutInController(CutInType::MainM, 2, false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->sceneObject()->name(), "view10104/1(Clone)");
    EXPECT_GE(log.Count(Engine::LogType::Warning), 5u);
}

// --- the appearance illustration

TEST_F(CardIllustTest, TheAppearanceClipDrivesTintAndWhichPictureShows) {
    StartAssets();
    Engine::SceneObject* o = Make("Appearance");
    o->SetActive(false);
    auto* view = o->AddComponent<AppearanceCardIllustView>();
    view->appearanceRenderer = o->AddComponent<Engine::MeshRenderer>();
    view->appearanceRenderer->set_sharedMaterial(std::make_shared<Engine::Material>("Appear"));
    view->cardIllustView = BuildIllust(scene(), "loop")->GetComponent<CardIllustView>();
    auto* component = o->AddComponent<AppearanceCardIllustAnimationComponent>();
    component->SetAppearanceView(view);
    auto* controller = o->AddComponent<AppearanceCardIllustAnimationController>();
    controller->animationComponent = component;
    controller->illustAnimation = o->AddComponent<Engine::Animation>();
    // Otherwise activating the object could start the clip, and the component would no longer be
    // disabled at the check before the first PlayAnimation.
    controller->illustAnimation->playAutomatically = false;
    // The clip: enable the component at once, fade the tint in over 0.5 s, show the appearance
    // picture from 0.2 s, hand over to the loop at 1 s.
    auto clip = std::make_shared<Engine::AnimationClip>("appear", 1.5f, false);
    // Builds a track that passes each sampled value to a setter on the target's component. The
    // lookup has to find a disabled component too, because the first track is what enables it. The
    // setter is copied into the track, which outlives this call.
    auto track = [](std::vector<Engine::Keyframe> keys, std::function<void(AppearanceCardIllustAnimationComponent&, float)> set) {
        Engine::AnimationTrack t;
        t.curve = Engine::AnimationCurve(std::move(keys));
        t.apply = [set](Engine::SceneObject& target, float v) {
            if (auto* c = target.GetComponent<AppearanceCardIllustAnimationComponent>()) set(*c, v);
        };
        return t;
    };
    clip->tracks.push_back(track({{0, 1}}, [](auto& c, float v) { c.set_enabled(v > 0.5f); }));
    clip->tracks.push_back(track({{0, 0}, {0.5f, 1}}, [](auto& c, float v) { c.charaAppearColor.a = v; }));
    // A curve blends between its keys, so two keys 0.0001 s apart act as a switch: the value stays
    // 0 up to 0.2 s and passes the 0.5 threshold right after. A plain ramp from 0 to 0.2 s would
    // cross it at about 0.1 s, just where the first check looks.
    clip->tracks.push_back(track({{0, 0}, {0.2f, 0}, {0.2001f, 1}}, [](auto& c, float v) { c.appearanceObjectIsActive = v > 0.5f; }));
    clip->tracks.push_back(track({{0, 0}, {1.0f, 0}, {1.0001f, 1}}, [](auto& c, float v) { c.loopObjectIsActive = v > 0.5f; }));
    controller->illustAnimation->clip = clip;
    o->SetActive(true);
    view->Initialize();
    controller->Initialize();
    EXPECT_FALSE(component->enabled());

    for (int round = 0; round < 2; ++round) {  // a second play starts again from the beginning
        controller->PlayAnimation();
        // Both pictures must go off inside PlayAnimation, before any frame. The second round
        // depends on it, since the first ends 1.1 s into a 1.5 s clip with the loop picture
        // showing.
        EXPECT_FALSE(view->appearanceRenderer->enabled());
        EXPECT_FALSE(view->cardIllustView->illustRenderer->enabled());
        Step(3);  // 0.1 s
        EXPECT_TRUE(component->enabled());
        EXPECT_FALSE(view->appearanceRenderer->enabled());
        Step(6);  // 0.3 s
        EXPECT_TRUE(view->appearanceRenderer->enabled());
        EXPECT_FALSE(view->cardIllustView->illustRenderer->enabled());
        // 0.3 s into the 0.5 s fade is 0.6 on a straight line; the bound of 0.4 leaves room for
        // the curve's shape.
        EXPECT_GT(view->appearanceRenderer->material()->GetVector("CharaAppearColor").w, 0.4f);
        // 3 + 6 + 24 = 33 frames make 1.1 s, past the hand-over at 1 s and the end of the fade.
        Step(24);  // 1.1 s
        EXPECT_TRUE(view->cardIllustView->illustRenderer->enabled());
        EXPECT_TRUE(view->cardIllustView->illustAnimation->isPlaying());
        EXPECT_FLOAT_EQ(view->appearanceRenderer->material()->GetVector("CharaAppearColor").w, 1.0f);
        EXPECT_EQ(view->appearanceRenderer->material()->GetInt("SrcBlend"), 1);
    }
    // Without a view the component does nothing.
    component->appearanceView = nullptr;
    // appearanceObjectIsActive is still set at this point of the clip, so a component that had
    // kept its view would switch the renderer back on in the next frame.
    view->appearanceRenderer->set_enabled(false);
    Step();
    EXPECT_FALSE(view->appearanceRenderer->enabled());
}

}  // namespace
