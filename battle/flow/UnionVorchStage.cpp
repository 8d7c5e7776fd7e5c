/*
 * Drives the union vorch's show by filling the performance's hooks with lambdas that find the
 * show's objects in the director each time they are needed. Control runs from the rising stage
 * through the gauge and the cut-in to the attack ball, and what one step records the later ones
 * use: the ball's attribute, the last gauge count, the cut-in shown and the character's old place.
 * A missing object makes its step count as done. Leaving hides what is still shown, whichever step
 * was reached. The builders at the end create the same object trees that the lookups search.
 */
#include "battle/flow/UnionVorchStage.h"

#include <string>
#include <utility>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/skill/UnionVorchCutinCameraSupporter.h"
#include "battle/standin/StageStandIn.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

using Presentation = GameManager::Presentation;


// Also the bound on member indices for the built template: 0 to 3 find a cut-in, while 4 or more
// gives null and StartCutin answers false.
constexpr int kCutins = 4;
constexpr float kCutinTime = 2.0f;
// Added to the default player position to place the character for the attack.
const Engine::Vector3 kAttackLift{0.0f, 5.0f, 0.0f};
// Added on top of the character's own position, so the ball starts above the character and not at
// its origin.
const Engine::Vector3 kAttackBallLift{0.0f, 1.5f, 0.0f};

// The enum value is the slot's index. An empty slot gives null, and the director keeps ownership
// of the object.
Engine::SceneObject* Object(const GameManager& gm, Presentation p) {
    return gm.presentationObjects[static_cast<size_t>(p)].get();
}

// Inactive objects have to be found too: StartStage and StartCharacterAttack look up objects that
// Exit switched off, in order to switch them on again.
template <class T>
T* Component(const GameManager& gm, Presentation p) {
    Engine::SceneObject* o = Object(gm, p);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

// Looked up on every use and possibly null, so each caller checks it.
Network::Ports::IBattleUI* Ui(const GameManager& gm) { return gm.sceneObject()->world().Find<Network::Ports::IBattleUI>(); }

// A non-null result also proves that the PlayerManager exists, which StartCharacterAttack relies
// on.
PlayerBaseController* Character() {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->MyPlayerController() : nullptr;
}

// The pause begins when the first ball flies up and is lifted in EndCutin.
void SetEnemiesPaused(GameManager& gm, bool paused) {
    if (auto* m = ObjectTypeManagers::Get(gm.sceneObject()->world(), ObjectTypeID::Enemy)) paused ? m->PausedAll() : m->UnPausedAll();
}

Engine::SceneObject* Child(Engine::Scene& scene, Engine::SceneObject* parent, std::string name) {
    Engine::SceneObject* o = scene.CreateObject(std::move(name));
    o->transform()->SetParent(parent->transform(), false);
    return o;
}

// The tint of one attribute: its colour from light to deep over the five groups.
TeamSkillBallColor Shades(const Engine::Color& c) {
    // Alpha stays 1 while the colour is scaled: red (1, 0.25, 0.2) at 0.7 becomes (0.7, 0.175,
    // 0.14).
    const auto at = [&](float k) { return Engine::Color(c.r * k, c.g * k, c.b * k, 1.0f); };
    return {at(1.0f), at(0.85f), at(0.7f), at(0.55f), at(0.4f)};
}

}  // namespace

// Null before Attach as well as when the object or its controller is missing.
TeamSkillController* UnionVorchStage::stage() const {
    return director_ ? Component<TeamSkillController>(*director_, Presentation::TeamSkill) : nullptr;
}

// Index -1 is the value of cutinShown_ when no cut-in is up, so cutinPlaying and EndCutin can pass
// it on and simply get null.
TeamSkillCutinController* UnionVorchStage::cutin(int memberIndex) const {
    Engine::SceneObject* o = director_ ? Object(*director_, Presentation::TeamSkillCutin) : nullptr;
    if (!o || memberIndex < 0) return nullptr;
    // The member's cut-in in the order GetComponentsInChildren gives, found without a list: it
    // is asked every frame of the performance.
    TeamSkillCutinController* found = nullptr;
    int left = memberIndex;
    o->Walk(
        [&](Engine::SceneObject& child) {
            for (size_t i = 0; i < child.componentCount(); ++i) {
                // The countdown moves only on cut-in controllers, because && skips it for other
                // components. For member 2 the first controller sees 2, the second 1 and the third
                // 0, which is the match.
                if (auto* c = dynamic_cast<TeamSkillCutinController*>(child.GetComponentAt(i)); c && left-- == 0) {
                    found = c;
                    return false;
                }
            }
            return true;
        },
        true);
    return found;
}

UnionVorchAttackCutinController* UnionVorchStage::attackCutin() const {
    return director_ ? Component<UnionVorchAttackCutinController>(*director_, Presentation::TeamSkillAttackCutin) : nullptr;
}

// The hooks capture this object's address and it keeps bare pointers to the state and the
// director, so it must stay in place and both must live for as long as the hooks can be called.
// Only the hooks set here are touched; UnionVorchStrike::Attach fills the trigger and strike hooks
// of the same performance.
void UnionVorchStage::Attach(GameStateUnionVorchPerformance& state, GameManager& director) {
    director_ = &director;
    state_ = &state;
    auto& h = state.performance.hooks;
    h.startTeamSkillEvent = [this] { StartStage(); };
    h.teamSkillEventDone = [this] {
        TeamSkillController* s = stage();
        return !s || s->IsFinishEvent();
    };
    // Ball 0 starts here, before the gauge, which is why FollowGauge only starts balls from the
    // first input onwards.
    h.startBallUp = [this] {
        SetEnemiesPaused(*director_, true);
        if (TeamSkillController* s = stage()) s->PlayBall(0, true);
    };
    h.ballUpDone = [this] {
        TeamSkillController* s = stage();
        return !s || s->IsFinishBallUpEvent();
    };
    // The count goes back to 0 so that the first input of this performance is seen as a change.
    // The shown flag lets Exit hide the gauge if the performance is left before EndCutin.
    h.beginTimingGauge = [this] {
        gaugeSeen_ = 0;
        gaugeShown_ = true;
        if (auto* ui = Ui(*director_)) ui->BeginPerformanceTeamSkillGauge();
    };
    // Polled once a frame while the gauge runs: each new stop lights the next member's ball.
    h.gaugeInputs = [this] {
        auto* ui = Ui(*director_);
        // Without a battle UI the count stays 0, so FollowGauge does nothing, and gaugeComplete
        // answers true at once.
        const int32_t inputs = ui ? ui->InputtedCountTeamSkillGauge() : 0;
        FollowGauge(inputs);
        return inputs;
    };
    h.gaugeComplete = [this] {
        auto* ui = Ui(*director_);
        return !ui || ui->IsCompleteTeamSkillGauge();
    };
    // The explicit return type keeps this a reference; a deduced one would return a copy and leave
    // the hook's caller with a dangling reference. The empty list is static for the same reason:
    // it must outlive the call.
    h.gaugeScores = [this]() -> const std::vector<int32_t>& {
        static const std::vector<int32_t> noScores;
        auto* ui = Ui(*director_);
        return ui ? ui->TeamSkillScores() : noScores;
    };
    h.startCutin = [this] { return StartCutin(); };
    // False once EndCutin has set the index back to -1, and false for a member without a cut-in.
    h.cutinPlaying = [this] {
        TeamSkillCutinController* c = cutin(cutinShown_);
        return c && c->IsPlayingCurrentAnimation();
    };
    h.endCutin = [this] { EndCutin(); };
    // The voice track is not tied to the cut-in being visible: EndCutin leaves it alone, so
    // remaining cues can still play until Exit drops it.
    h.advanceCutinVoice = [this](float deltaTime) {
        if (voice_) voice_->Update(deltaTime);
    };
    h.startCharacterAttack = [this] { StartCharacterAttack(); };
    h.attackStartEffect = [] {
        PlayerBaseController* character = Character();
        return !character || character->IsSkillAttackStartEffect();
    };
    h.launchAttackBall = [this] { LaunchAttackBall(); };
    h.attackBallDone = [this] {
        UnionVorchAttackCutinController* a = attackCutin();
        return !a || a->IsFinishAttackBall();
    };
    h.exitShow = [this] { Exit(); };
    // Read once, here, so the attack cut-in must already be among the director's objects when
    // Attach runs; otherwise the director keeps the wait time it had.
    if (UnionVorchAttackCutinController* a = attackCutin()) director.ballBeginWaitTime = a->BallBeginWaitTime();
}

void UnionVorchStage::StartStage() {
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    // Recorded before the stage is checked, because LaunchAttackBall needs the attribute even when
    // there is no stage to colour.
    ballAttribute_ = ball ? ball->attributeID : AttributeID::None;
    TeamSkillController* s = stage();
    if (!s) return;
    s->sceneObject()->SetActive(true);
    // The stage rises in front of the trigger's camera, or the game camera without one.
    const Engine::Camera* camera = Component<Engine::Camera>(*director_, Presentation::UnionVorchTrigger);
    if (!camera) {
        if (auto* cameras = director_->sceneObject()->world().Find<BattlePorts::IBattleCameras>()) camera = cameras->GameCamera();
    }
    // The camera is still null here if neither the trigger nor the battle cameras supplied one.
    s->StartEvent(camera);
    s->SetColor(ballAttribute_);
}

// Turns the gauge's input count into ball changes. When the count goes from 0 to 1, ball 0 stops
// and shows its power-up, then ball 1 plays; an unchanged count returns at once, so polling every
// frame does not restart anything.
void UnionVorchStage::FollowGauge(int32_t inputs) {
    if (inputs == gaugeSeen_) return;
    TeamSkillController* s = stage();
    if (s) {
        s->StopBall(gaugeSeen_);
        s->PlayPowerup(gaugeSeen_);
    }
    // Updated even without a stage, so the same input is not handled again in the next frame.
    gaugeSeen_ = inputs;
    if (s) s->PlayBall(inputs, false);
}

// Picks the cut-in by the director's turn index and hands the character over to it. On false the
// stage is already hidden, but the character, the voice and the cut-in objects have not been
// touched.
bool UnionVorchStage::StartCutin() {
    if (TeamSkillController* s = stage()) s->sceneObject()->SetActive(false);
    cutinShown_ = director_->playerTurnIndex();
    TeamSkillCutinController* c = cutin(cutinShown_);
    if (!c) return false;
    // The cut-ins stand away from the field, where the character is filmed alone.
    if (Engine::SceneObject* all = Object(*director_, Presentation::TeamSkillCutin)) {
        all->transform()->set_position(director_->teamSkillCutinPosition);
        all->SetActive(true);
    }
    // The root and the member's own object are both switched on, since EndCutin switches both off.
    c->SetActive(true);
    const std::vector<VoiceParam>* voices = c->GetVoiceParam(0);
    PlayerBaseController* character = Character();
    // Replaces any earlier track. The callback looks the character up at each cue instead of
    // capturing it, so a cue that comes when there is no character is skipped and no stale pointer
    // is used.
    voice_.emplace(voices, c->PlayVoiceIndex, [](const std::string& cueKey, int voiceIndex) {
        if (PlayerBaseController* speaker = Character()) speaker->PlayVoiceFromCategory(cueKey, voiceIndex);
    });
    if (character) {
        Engine::Transform* t = character->transform();
        // The parent and local pose must be saved before SetPlayer hands the transform to the
        // cut-in; EndCutin restores from these values.
        characterParent_ = t->parent();
        characterLocalPosition_ = t->localPosition();
        characterLocalRotation_ = t->localRotation();
        character->SetHighModelToneLight(c->eventLight.get());
        c->SetPlayer(t);
        character->EventTeamSkill();
    }
    c->StartAnimations();
    return true;
}

// Reached through the hook at the normal end and from Exit when the cut-in is broken off. A second
// call does little harm to the saved pose, as the parent is cleared and the index is -1 by then.
void UnionVorchStage::EndCutin() {
    // Needs the index that is reset further down, so the lookup has to come first.
    if (TeamSkillCutinController* c = cutin(cutinShown_)) c->SetActive(false);
    if (Engine::SceneObject* all = Object(*director_, Presentation::TeamSkillCutin)) all->SetActive(false);
    if (PlayerBaseController* character = Character(); character && characterParent_) {
        Engine::Transform* t = character->transform();
        // The parent goes back first, because the saved position and rotation are relative to it.
        t->SetParent(characterParent_, false);
        t->set_localPosition(characterLocalPosition_);
        t->set_localRotation(characterLocalRotation_);
    }
    // Clearing the parent tells Exit that there is no character left to put back.
    characterParent_ = nullptr;
    cutinShown_ = -1;
    if (auto* ui = Ui(*director_)) ui->HideTeamSkillGauge();
    gaugeShown_ = false;
    SetEnemiesPaused(*director_, false);
}

void UnionVorchStage::StartCharacterAttack() {
    if (PlayerBaseController* character = Character()) {
        // Not checked for null: Character() has just returned a controller, which it can only get
        // from this manager.
        PlayerManager* players = PlayerManager::Instance();
        character->set_position(players->defaultPlayerPosition + kAttackLift);
        character->SetForceRotation(Engine::Quaternion::identity());
        character->EventTeamSkillAttack();
    }
    // Switched on even without a character, as the ball can also start from the default player
    // position.
    if (UnionVorchAttackCutinController* a = attackCutin()) a->sceneObject()->SetActive(true);
}

void UnionVorchStage::LaunchAttackBall() {
    UnionVorchAttackCutinController* a = attackCutin();
    if (!a) return;
    PlayerBaseController* character = Character();
    // Without a character the start is built from the default position: (1, 0, 2) gives (1, 6.5,
    // 2). A character still standing at its attack position gives the same point, 5 plus 1.5 above
    // the default.
    Engine::Vector3 from = kAttackLift + kAttackBallLift;
    if (character) from = character->position() + kAttackBallLift;
    else if (PlayerManager* players = PlayerManager::Instance()) from += players->defaultPlayerPosition;
    a->BeginAttackBall(from, ballAttribute_);
    // The strike hook in UnionVorchStrike uses this position for the player skill, so the ball has
    // to be launched before the skill is actuated. Without an attack cut-in the state's earlier
    // value stays.
    state_->impactPosition = a->ImpactPosition();
}

void UnionVorchStage::Exit() {
    // A parent still saved means that a cut-in was broken off. EndCutin hides the gauge too and
    // clears its flag, so the next check only acts when the gauge is up without such a cut-in.
    if (characterParent_) EndCutin();
    if (gaugeShown_) {
        if (auto* ui = Ui(*director_)) ui->HideTeamSkillGauge();
        gaugeShown_ = false;
    }
    // The character's team-skill events end with the performance: it stands ready for the turn.
    if (PlayerBaseController* character = Character();
        character && character->IsState(ObjectState::Event) &&
        (character->eventType == Ovani::EventType::TeamSkill || character->eventType == Ovani::EventType::TeamSkillAttack)) {
        // Only the two team-skill events are ended; a character in another event or state is left
        // as it is.
        character->Wait();
    }
    // Dropping the track keeps cues that have not yet played from sounding after the performance.
    voice_.reset();
    if (TeamSkillController* s = stage()) {
        s->HideBalls();
        s->sceneObject()->SetActive(false);
    }
    if (UnionVorchAttackCutinController* a = attackCutin()) a->sceneObject()->SetActive(false);
}

// --- templates ---------------------------------------------------------------------------------

Engine::SceneObject* UnionVorchStage::BuildStage(Engine::Scene& scene, const char* name) {
    // Parts are created first and then assigned to the controller that uses them, so the calls
    // that work on those parts come after the assignments.
    Engine::SceneObject* root = scene.CreateObject(name);
    auto* stage = root->AddComponent<TeamSkillController>();
    Engine::SceneObject* ballRoot = Child(scene, root, "BallRoot");
    stage->ballRootTransform = ballRoot->transform();

    Engine::SceneObject* balls = Child(scene, ballRoot, "Balls");
    auto* colours = balls->AddComponent<TeamSkillBallColorController>();
    colours->MaterialColorRed = Shades(Engine::Color(1.0f, 0.25f, 0.2f));
    colours->MaterialColorBlue = Shades(Engine::Color(0.2f, 0.45f, 1.0f));
    colours->MaterialColorGreen = Shades(Engine::Color(0.25f, 0.9f, 0.3f));
    colours->MaterialColorYellow = Shades(Engine::Color(1.0f, 0.9f, 0.2f));
    colours->MaterialColorPurple = Shades(Engine::Color(0.7f, 0.3f, 1.0f));
    auto* ballController = balls->AddComponent<TeamSkillBallController>();
    ballController->ballColorController = colours;
    // Gives each colour group one particle object. Names count from 1 while the array counts from
    // 0, so group 0 of ball 0 is "Ball0Color1".
    const auto groups = [&](TeamSkillBallColorInfo& info, const std::string& prefix) {
        for (size_t g = 0; g < info.groups.size(); ++g) {
            Engine::SceneObject* o = Child(scene, balls, prefix + "Color" + std::to_string(g + 1));
            o->AddComponent<Engine::ParticleSystem>();
            info.groups[g].push_back(o);
        }
    };
    for (size_t i = 0; i < ballController->ballColors.size(); ++i) groups(ballController->ballColors[i], "Ball" + std::to_string(i));
    for (size_t i = 0; i < ballController->poweupColors.size(); ++i) {
        groups(ballController->poweupColors[i], "Powerup" + std::to_string(i));
    }
    // Has to follow both loops, since the particle objects of balls and power-ups exist only then.
    ballController->CollectParticleSystems();
    stage->teamSkillBallController = ballController;

    Engine::SceneObject* cameras = Child(scene, root, "Cameras");
    auto* cameraController = cameras->AddComponent<TeamSkillCameraController>();
    cameraController->colorFilterCamera = Child(scene, cameras, "ColorFilterCamera")->AddComponent<Engine::Camera>();
    cameraController->objectCamera = Child(scene, cameras, "ObjectCamera")->AddComponent<Engine::Camera>();
    // A step of zero time, taken once both cameras are assigned.
    cameraController->Step(0.0f);
    stage->cameraController = cameraController;

    Engine::SceneObject* wall = Child(scene, root, "Background");
    auto* background = wall->AddComponent<TeamSkillBackgroundController>();
    const std::vector<std::string> frame{"_frameIn", "_FrameInLine"};
    background->outsideRenderer = Child(scene, wall, "Outside")->AddComponent<Engine::MeshRenderer>();
    // Each renderer gets a material of its own, so a change to the outside frame does not show on
    // the inside one.
    background->outsideRenderer->set_material(std::make_shared<Engine::Material>("TeamSkillFrame", frame));
    background->insideRenderer = Child(scene, wall, "Inside")->AddComponent<Engine::MeshRenderer>();
    background->insideRenderer->set_material(std::make_shared<Engine::Material>("TeamSkillFrame", frame));
    // Comes after both set_material calls, when the renderers have their materials.
    background->TakeMaterials();
    stage->backgroundController = background;
    return root;
}

Engine::SceneObject* UnionVorchStage::BuildCutins(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* root = scene.CreateObject(name);
    // Creation order matters: cutin() counts controllers in walk order, so the i-th child serves
    // member i.
    for (int i = 0; i < kCutins; ++i) {
        Engine::SceneObject* o = Child(scene, root, "TeamSkillCutin" + std::to_string(i));
        auto* animation = o->AddComponent<Engine::Animation>();
        // The clip must wait for StartAnimations, which StartCutin calls after the character has
        // been placed.
        animation->playAutomatically = false;
        animation->clip = std::make_shared<Engine::AnimationClip>("TeamSkillCutin", kCutinTime, false);
        animation->AddClip(animation->clip, "TeamSkillCutin");
        auto* c = o->AddComponent<TeamSkillCutinController>();
        c->animation = animation;
        c->playerRootTramsform = Child(scene, o, "PlayerRoot")->transform();
        c->background = Child(scene, o, "Background")->transform();
        c->eventLight = Child(scene, o, "EventLight")->AddComponent<Engine::Light>();
        // The second list holds the same two cues, each 0.2 later than in the first. StartCutin
        // asks for list 0.
        c->voiceParams1 = {{"shot_union_cutin", 0.0f}, {"shot_union_cutin_end", 1.2f}};
        c->voiceParams2 = {{"shot_union_cutin", 0.2f}, {"shot_union_cutin_end", 1.4f}};
    }
    return root;
}

Engine::SceneObject* UnionVorchStage::BuildAttackCutin(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* root = scene.CreateObject(name);
    // The impact point set below is half the far wall's z, so a wall at 5 puts it at 2.5.
    // LaunchAttackBall passes the controller's point on to the strike.
    auto* cutin = root->AddComponent<UnionVorchAttackCutinController>();
    // The attack ball lands among the enemies: this field's far wall stands at z 5, so the
    // controller's default point (z 10) would put the strike behind it, out of every enemy's reach.
    cutin->impactPosition = {0.0f, 0.0f, 0.5f * StageStandIn::kFarWallZ};
    cutin->attackBallController = Child(scene, root, "AttackBall")->AddComponent<UnionVorchAttackBallController>();
    cutin->attackBallImpactController = Child(scene, root, "AttackBallImpact")->AddComponent<UnionVorchAttackBallImpactController>();
    Engine::SceneObject* camera = Child(scene, root, "AttackCutinCamera");
    auto* lens = camera->AddComponent<Engine::Camera>();
    lens->depth = 10.0f;
    // Clears depth but keeps the colour already drawn, so the attack cut-in appears over the
    // battle picture and does not replace it.
    lens->clearFlags = Engine::CameraClearFlags::Depth;
    camera->AddComponent<UnionVorchCutinCameraSupporter>();
    return root;
}

}  // namespace Ovani::Battle
