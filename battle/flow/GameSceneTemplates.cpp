// The battle scene's templates and its battle screen scene, as the battle's packaged content
// names them. The director's template makes the director with its wave controller and names the
// templates of its presentation objects (the shot controller's object draws the aim's guide); the background, the game camera and the enemy formation
// manager are bare objects until their presentation is drawn (the battle's ports serve what the
// states ask of them); the battle screen scene holds its template-instance controller with nothing
// of its own to make yet.
#include <array>
#include <string>

#include "assets/assetsystem/AssetInstanceController.h"
#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameShotGuideView.h"
#include "battle/flow/GameShotTargetMarker.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/UnionVorchStage.h"
#include "battle/player/CharacterCutInTemplates.h"
#include "battle/skill/UnionVorchTriggerController.h"
#include "battle/standin/PresentationObjectStandIn.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Ovani::Battle {

namespace {

using Presentation = GameManager::Presentation;

// How a presentation object's template builds it: with its own component, or as the stand-in of
// a subsystem not built yet; hidden until the battle shows it, or shown.
enum class Build { StandIn, Clapping, Marker, EventCamera, GameShot, TeamSkill, TeamSkillCutin, AttackCutin, Trigger };
struct PresentationTemplate {
    Presentation object;
    const char* address;  // the template's address; its asset key adds ".prefab"
    Build build;
    bool hidden;
};

// Every presentation object but the object registry, whose template is the registry's own.
constexpr std::array<PresentationTemplate, 16> kPresentationTemplates{{
    {Presentation::GameShot, "ingame/gameshot/gameshot", Build::GameShot, false},
    {Presentation::TeamSkill, "ingame/presentation/teamskill", Build::TeamSkill, true},
    {Presentation::TeamSkillCutin, "ingame/presentation/teamskillcutin", Build::TeamSkillCutin, true},
    {Presentation::TeamSkillAttackCutin, "ingame/presentation/teamskillattackcutin", Build::AttackCutin, true},
    {Presentation::UnionVorchTrigger, "ingame/presentation/unionvorchtrigger", Build::Trigger, true},
    {Presentation::PlayerChangeSingle, "ingame/presentation/playerchangesingle", Build::StandIn, true},
    {Presentation::ServiceShotInfo, "ingame/presentation/infoserviceshot", Build::StandIn, false},
    {Presentation::WaveStartCamera, "ingame/presentation/wavestartcamera", Build::StandIn, true},
    {Presentation::GameOverCamera, "ingame/presentation/gameovercamera", Build::StandIn, true},
    {Presentation::ClappingHands, "ingame/presentation/clappinghands", Build::Clapping, false},
    {Presentation::LastBallMarker, "ingame/presentation/lastballpositionmarker", Build::Marker, true},
    {Presentation::EnemyAttackEvent, "ingame/presentation/enemyattackevent", Build::StandIn, true},
    {Presentation::BossDeadEvent, "ingame/presentation/bossdeadevent", Build::StandIn, true},
    {Presentation::UnionVorchAttackPower, "ingame/presentation/unionvorchattackpower", Build::StandIn, false},
    {Presentation::EventCamera, "ingame/presentation/gameeventcamera", Build::EventCamera, true},
    {Presentation::DepthOnlyFloor, "ingame/presentation/depthonlyfloor", Build::StandIn, true},
}};

Engine::SceneObject* BuildPresentation(Engine::Scene& scene, const PresentationTemplate& t) {
    const std::string name(GameManager::PresentationName(t.object));
    Engine::SceneObject* o = nullptr;
    switch (t.build) {
        case Build::TeamSkill: o = UnionVorchStage::BuildStage(scene, name.c_str()); break;
        case Build::TeamSkillCutin: o = UnionVorchStage::BuildCutins(scene, name.c_str()); break;
        case Build::AttackCutin: o = UnionVorchStage::BuildAttackCutin(scene, name.c_str()); break;
        case Build::GameShot: o = GameShotGuideView::BuildTemplate(scene, name); break;
        default: o = scene.CreateObject(name); break;
    }
    switch (t.build) {
        case Build::StandIn: o->AddComponent<PresentationObjectStandIn>(); break;
        case Build::Clapping: o->AddComponent<ClappingHandsController>(); break;
        case Build::Marker: o->AddComponent<LastBallPositionMarkerController>(); break;
        case Build::EventCamera: o->AddComponent<Engine::Camera>(); break;
        case Build::GameShot:
        case Build::TeamSkill:
        case Build::TeamSkillCutin:
        case Build::AttackCutin: break;
        case Build::Trigger: UnionVorchTriggerController::Build(*o); break;
    }
    if (t.hidden) o->SetActive(false);
    return o;
}

}  // namespace

void UsePresentationTemplates(GameManager& director) {
    for (const PresentationTemplate& t : kPresentationTemplates) {
        director.presentationAssetPaths[static_cast<size_t>(t.object)] = std::string(t.address) + ".prefab";
    }
}

void RegisterGameSceneTemplates() {
    auto& templates = Engine::Templates::Current();
    templates.Register(kGameBackGroundAddress, [](Engine::Scene& scene) { return scene.CreateObject("GameBackGround"); });
    templates.Register(kGameCameraAddress, [](Engine::Scene& scene) { return scene.CreateObject("GameCamera"); });
    templates.Register(kGameManagerAddress, [](Engine::Scene& scene) {
        Engine::SceneObject* director = scene.CreateObject("GameManager");
        director->AddComponent<GameWaveController>();
        UsePresentationTemplates(*director->AddComponent<GameManager>());
        return director;
    });
    templates.Register(kEnemyPositionManagerAddress,
                       [](Engine::Scene& scene) { return scene.CreateObject("EnemyPositionManager"); });
    for (const PresentationTemplate& t : kPresentationTemplates) {
        templates.Register(t.address, [t](Engine::Scene& scene) { return BuildPresentation(scene, t); });
    }
    templates.Register(std::string(GameShotTargetMarker::kTemplateAddress), &GameShotTargetMarker::BuildTemplate);
    RegisterCharacterCutInTemplates(templates);
}

void RegisterInGameUIScene(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kInGameUISceneName, [](Engine::Scene& scene) {
        scene.CreateObject("InGameUI")->AddComponent<AssetSystem::AssetInstanceController>();
        // The character cut-ins the battle screen lends to its cut-in views; they load when the
        // screen initialises.
        BuildCharacterCutInManager(scene);
    });
}

}  // namespace Ovani::Battle
