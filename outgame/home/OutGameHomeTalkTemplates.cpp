// The talk scenes' frame, balloon and buddy templates. Pictures are flat colours; clips only time
// the waits headless.
#include <string>
#include <vector>

#include "app/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "outgame/home/OutGameHomeAdventureBuddyAIController.h"
#include "outgame/home/OutGameHomeAdventureFrameView.h"
#include "outgame/home/OutGameHomeAdventureManager.h"
#include "outgame/home/OutGameHomeTalkContent.h"

namespace Ovani::OutGame {

namespace {

using Engine::Color;

std::shared_ptr<Engine::Sprite> Flat(const std::string& name, Color color) { return Engine::MakeSprite(name, {64, 64}, color); }

// The template key of an address: lower case, without the extension.
std::string Key(std::string address) {
    // Cuts at the last dot, then lowers the letters: "Talk/Advf0001.prefab" becomes
    // "talk/advf0001". An address without a dot keeps its full length.
    const size_t dot = address.rfind('.');
    if (dot != std::string::npos) address.resize(dot);
    // Only A to Z change; other bytes, including those of multi-byte characters, pass through
    // whatever the locale.
    for (char& c : address) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return address;
}

// The alpha given here is what the node shows before any view code runs: the buddy starts at 1,
// while the faces, the text area and the balloon start at 0.
Engine::CanvasGroup* Group(Engine::SceneObject* node, float alpha) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    group->set_alpha(alpha);
    return group;
}

// Builds the nodes of one face under `faces` and returns the references and sprites the frame view
// needs to animate it. The setting only points at the images; the scene nodes hold them.
OutGameHomeAdventureCharacterSetting Face(Engine::SceneObject* faces, int index, Engine::Vector2 at) {
    const std::string name = "Face" + std::to_string(index);
    Engine::SceneObject* face = Ui::Node(faces, name, Ui::Box(at, {260, 260}));
    Ui::Picture(face, "Skin", Ui::Fill(), Color(0.98f, 0.86f, 0.74f, 1));
    OutGameHomeAdventureCharacterSetting s;
    // Writes straight into the setting's fields through its reference parameters, so both eyes
    // share one layout and differ only in name and x. The eyes sit at -60 and 60, mirrored round
    // the face's centre.
    auto eyes = [&](const char* side, float x, Engine::Ref<Engine::Image>& image, std::vector<std::shared_ptr<Engine::Sprite>>& frames,
                    std::shared_ptr<Engine::Sprite>& rest) {
        image = Engine::Ref<Engine::Image>(Ui::Picture(face, std::string(side) + "Eye", Ui::Box({x, 40}, {50, 40})));
        // The frames run from open through half to shut, and the first one doubles as the resting
        // picture, so an eye at rest is open. Names join face, side and state, as in
        // "Face0RightOpen".
        frames = {Flat(name + side + "Open", Color(0.1f, 0.1f, 0.2f, 1)), Flat(name + side + "Half", Color(0.4f, 0.3f, 0.3f, 1)),
                  Flat(name + side + "Shut", Color(0.7f, 0.5f, 0.4f, 1))};
        rest = frames[0];
        image->set_sprite(rest);
    };
    eyes("Right", -60, s.rightEyeImage, s.rightEyeSprites, s.rightEyeDefaultSprite);
    eyes("Left", 60, s.leftEyeImage, s.leftEyeSprites, s.leftEyeDefaultSprite);
    s.mouthImage = Engine::Ref<Engine::Image>(Ui::Picture(face, "Mouth", Ui::Box({0, -60}, {90, 40})));
    s.mouthSprites = {Flat(name + "MouthA", Color(0.8f, 0.2f, 0.2f, 1)), Flat(name + "MouthI", Color(0.7f, 0.3f, 0.3f, 1)),
                      Flat(name + "MouthO", Color(0.6f, 0.1f, 0.2f, 1))};
    // Unlike the eyes, the mouth's resting picture is a sprite of its own and is not among the
    // talking frames.
    s.mouthDefaultSprite = Flat(name + "MouthShut", Color(0.5f, 0.2f, 0.2f, 1));
    s.mouthImage->set_sprite(s.mouthDefaultSprite);
    return s;
}

// Frame 1: two faces, two balloon places and the buddy's picture.
Engine::SceneObject* BuildFrame(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "advf0001");
    Ui::Place(*root, Ui::Box({0, -200}, {1000, 900}));
    auto* view = root->AddComponent<OutGameHomeAdventureFrameView>();
    view->backgroundImage = Engine::Ref<Engine::Image>(Ui::Picture(root, "Background"));
    view->backgroundNoonSprite = Flat("advf0001Noon", Color(0.75f, 0.88f, 1.0f, 1));
    view->backgroundNightSprite = Flat("advf0001Night", Color(0.12f, 0.14f, 0.35f, 1));
    // The view refers to clips by name, so "In" and "Out" here have to match the two clip name
    // fields set below; renaming one side alone would leave the view asking for a clip the player
    // does not hold.
    view->rootAnimation = Engine::Ref<Engine::Animation>(Ui::ClipPlayer(root, {Ui::Clip("In", 0.4f), Ui::Clip("Out", 0.3f)}));
    view->inAnimationClipName = "In";
    view->outAnimationClipName = "Out";
    Engine::SceneObject* buddy = Ui::Node(root, "Buddy", Ui::Box({250, 50}, {420, 420}));
    view->buddyCanvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(buddy, 1.0f));
    auto* picture = buddy->AddComponent<Engine::RawImage>();
    // The buddy's group is already at full alpha, so this disabled picture is what keeps an empty
    // image from showing until something enables it.
    picture->set_enabled(false);
    view->buddyRawImage = Engine::Ref<Engine::RawImage>(picture);
    Engine::SceneObject* faces = Ui::Node(root, "Faces");
    view->faceCanvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(faces, 0.0f));
    // The order of the pushes is the index by which a face is found. Centres 300 apart with a
    // width of 260 leave 40 between the two faces.
    view->characterSettings.push_back(Face(faces, 0, {-300, 100}));
    view->characterSettings.push_back(Face(faces, 1, {0, 100}));
    for (int i = 0; i < 2; ++i)
        view->balloonLocators.emplace_back(Ui::Node(root, "BalloonLocator" + std::to_string(i), Ui::Box({-300.0f + 300.0f * i, 330}, {10, 10})));
    view->frameImage = Engine::Ref<Engine::Image>(Ui::Picture(root, "FrameBorder", Ui::Box({0, -430}, {1000, 40})));
    view->frameSetSprite = Flat("advf0001Set", Color(0.9f, 0.7f, 0.2f, 1));
    view->frameNormalSprite = Flat("advf0001Normal", Color(0.95f, 0.95f, 0.95f, 1));
    // The border starts with the set picture; the normal one is only handed to the view here.
    view->frameImage->set_sprite(view->frameSetSprite);
    Engine::SceneObject* textArea = Ui::Node(root, "TextArea", Ui::Box({0, -320}, {960, 200}));
    view->textAreaCanvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(textArea, 0.0f));
    Ui::Picture(textArea, "TextBack", Ui::Fill(), Color(0, 0, 0, 0.6f));
    view->nameText = Engine::Ref<Engine::Text>(Ui::Label(textArea, "NameText", "", Ui::Box({0, 60}, {900, 50})));
    view->text = Engine::Ref<Engine::Text>(Ui::Label(textArea, "Text", "", Ui::Box({0, -20}, {900, 100})));
    return root;
}

// Balloon 1: a short in clip, then a looping bob, with its sound.
Engine::SceneObject* BuildBalloon(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "advb0001");
    Ui::Place(*root, Ui::Box({0, 0}, {160, 120}));
    auto* view = root->AddComponent<OutGameHomeAdventureBalloonView>();
    Ui::Picture(root, "Bubble", Ui::Fill(), Color(1, 1, 1, 1));
    Ui::Label(root, "Mark", "！", Ui::Fill(), Ui::Centred(60));
    // Starts fully transparent, so a fresh balloon stays unseen until its alpha is raised.
    view->canvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(root, 0.0f));
    // Only the second clip is made as a loop. The first ends after 0.25 seconds, which lets the
    // view tell when to go on to the bob.
    view->rootAnimation = Engine::Ref<Engine::Animation>(Ui::ClipPlayer(root, {Ui::Clip("BalloonIn", 0.25f), Ui::Clip("BalloonLoop", 1.0f, true)}));
    view->inAnimationClipName = "BalloonIn";
    view->loopAnimationClipName = "BalloonLoop";
    view->balloonSoundName = "se_sys_tap01";
    return root;
}

// Buddy 1001: its camera and three clip players; the motions and winks end by themselves.
Engine::SceneObject* BuildBuddy(Engine::Scene& scene) {
    // Made with Create rather than CreateUI, unlike the frame and the balloon: the buddy is not a
    // UI node but a scene object with a camera of its own.
    Engine::SceneObject* root = Engine::SceneObject::Create(scene, "cha0001001");
    auto* buddy = root->AddComponent<OutGameHomeAdventureBuddyAIController>();
    Engine::SceneObject* camera = Engine::SceneObject::Create(scene, "RenderCamera");
    camera->transform()->SetParent(root->transform(), false);
    buddy->renderCamera = Engine::Ref<Engine::Camera>(camera->AddComponent<Engine::Camera>());
    // The sprite root is a sibling of the camera, not its parent, so moving or hiding the sprites
    // leaves the camera as it is.
    Engine::SceneObject* parts = Engine::SceneObject::Create(scene, "SpriteRoot");
    parts->transform()->SetParent(root->transform(), false);
    buddy->spriteRoot = Engine::Ref<Engine::SceneObject>(parts);
    // Each call makes a separate node with its own player, so body, eyes and mouth can run
    // different clips at the same time.
    auto player = [&](const char* name, std::vector<std::shared_ptr<Engine::AnimationClip>> clips) {
        Engine::SceneObject* node = Engine::SceneObject::Create(scene, name);
        node->transform()->SetParent(parts->transform(), false);
        return Engine::Ref<Engine::Animation>(Ui::ClipPlayer(node, clips));
    };
    // Body_Wait loops, as Mouth_Talk does below, so waiting for either to end by itself would
    // never finish; the other clips run once.
    buddy->bodyAnimation = player("Body", {Ui::Clip("Body_Wait", 2.0f, true), Ui::Clip("Body_Nod", 0.8f), Ui::Clip("Body_Guts", 1.0f),
                                           Ui::Clip("Body_Thumbs", 0.9f)});
    buddy->eyeAnimation = player("Eye", {Ui::Clip("Eye_Normal", 0.1f), Ui::Clip("Eye_Blink", 0.2f), Ui::Clip("Eye_Wink", 0.4f)});
    buddy->mouthAnimation = player("Mouth", {Ui::Clip("Mouth_Normal", 0.1f), Ui::Clip("Mouth_Talk", 0.3f, true)});
    return root;
}

}  // namespace

// The keys come from the manager's own address functions, so the registered names follow them if
// the address pattern changes. Frame 1, balloon 1 and buddy 1001 are registered here; another
// number needs its own line.
void RegisterHomeTalkTemplates(Engine::Templates& templates) {
    templates.Register(Key(OutGameHomeAdventureManager::FrameAddress(1)), BuildFrame);
    templates.Register(Key(OutGameHomeAdventureManager::BalloonAddress(1)), BuildBalloon);
    templates.Register(Key(OutGameHomeAdventureManager::BuddyAddress(1001)), BuildBuddy);
}

void RegisterHomeTalkContent(Engine::World& world) {
    // The talk settings go to the data-asset factories, a different registry from the one that
    // takes both template sets.
    RegisterOutGameHomeAdventureSettingAsset(world.Get<Engine::DataAssetFactories>());
    RegisterHomeTalkTemplates(world.Get<Engine::Templates>());
    RegisterHomeBgTemplates(world.Get<Engine::Templates>());
}

}  // namespace Ovani::OutGame
