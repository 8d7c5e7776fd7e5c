// The director's presentation objects that the opening and the turns use after loading: the
// event camera's set-up, the judge guide the Start state waits for, the turn character's wave-end
// pose, the screen's parts a cleared wave puts away, the wave-start, game-over and enemy-attack
// cameras, the clapping audience and the boss-dead event.
#include "assets/assetsystem/AssetManager.h"
#include "battle/field/ObjectBaseController.h"  // before the ball manager, which needs it whole
#include "battle/field/BallManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/player/CardManager.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerControl.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/standin/PresentationObjectStandIn.h"
#include "battle/field/BattleSound.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

// The enumerator's number is the index into kNames, so the names must stand in the same order as
// the Presentation values; a value added or moved in one place has to be added or moved in the
// other. A number at or past the end of the table gives an empty view rather than a read beyond
// it.
std::string_view GameManager::PresentationName(Presentation p) {
    static constexpr std::array<std::string_view, kPresentationCount> kNames{
        "ObjectRegistry", "GameShot", "TeamSkill", "TeamSkillCutin", "TeamSkillAttackCutin", "UnionVorchTrigger",
        "PlayerChangeSingle", "ServiceShotInfo", "WaveStartCamera", "GameOverCamera", "ClappingHands", "LastBallMarker",
        "EnemyAttackEvent", "BossDeadEvent", "UnionVorchAttackPower", "EventCamera", "DepthOnlyFloor",
    };
    const auto i = static_cast<size_t>(p);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

// Gives null both when the slot holds no live object and when that object lacks the component, so
// callers have to test the result.
ClappingHandsController* GameManager::ClappingHands() const {
    Engine::SceneObject* o = presentationObjects[static_cast<size_t>(Presentation::ClappingHands)].get();
    return o ? o->GetComponent<ClappingHandsController>() : nullptr;
}

Battle::PresentationObjectStandIn* GameManager::PresentationStandIn(Presentation p) const {
    Engine::SceneObject* o = presentationObjects[static_cast<size_t>(p)].get();
    return o ? o->GetComponent<Battle::PresentationObjectStandIn>() : nullptr;
}

void GameManager::SetActiveGameOverCamera(bool isActive) {
    if (auto* camera = PresentationStandIn(Presentation::GameOverCamera)) camera->SetActive(isActive);
}

// Acts on a change of state only: asking for the state the event already has does not reach
// SetActive a second time.
void GameManager::SetActiveEnemyAttackEvent(bool isActive) {
    if (auto* event = PresentationStandIn(Presentation::EnemyAttackEvent); event && event->IsActive() != isActive) {
        event->SetActive(isActive);
    }
}

void GameManager::SwitchEnemyAttackCamera() {
    if (auto* event = PresentationStandIn(Presentation::EnemyAttackEvent)) event->StartEvent();
}

// The event object is optional, but the sound, the hiding of the players and SetupBossDead follow
// whether or not it is there. The eventTime argument is handed over as the animation scale before
// the event starts, and the object is moved to its place after the start.
void GameManager::EnableBossDeadEvent(float eventTime) {
    if (auto* event = PresentationStandIn(Presentation::BossDeadEvent)) {
        event->SetCurrentAnimationScale(eventTime);
        event->StartEvent();
        event->sceneObject()->transform()->set_position(bossDeadEventPosition);
    }
    Battle::PlayBgs(SoundID::bgs_stadium_aud_stg_end, 1.0f);
    if (auto* players = sceneObject()->world().Find<BattlePorts::IOpeningPlayers>()) players->SetVisiblePlayers(false);
    SetupBossDead();
}

// Switches off the event object and nothing more. The players hidden by EnableBossDeadEvent and
// the work of SetupBossDead are not reversed here.
void GameManager::DisableBossDeadEvent() {
    if (auto* event = PresentationStandIn(Presentation::BossDeadEvent)) event->SetActive(false);
}

void GameManager::SetBossDeadEventTimeScale(float timeScale) {
    if (auto* event = PresentationStandIn(Presentation::BossDeadEvent)) event->timeScale = timeScale;
}

void GameManager::SetUpEventCamera() {
    Engine::SceneObject* o = presentationObjects[static_cast<size_t>(Presentation::EventCamera)].get();
    auto* cameras = sceneObject()->world().Find<BattlePorts::IBattleCameras>();
    // The call is made even when one of the cameras is missing, so SetUpEventCamera has to accept
    // null for either argument.
    scenePresentation.SetUpEventCamera(o ? o->GetComponent<Engine::Camera>() : nullptr, cameras ? cameras->GameCamera() : nullptr);
}

// The guide's object is stored at the very end, after the load has succeeded. An empty path or a
// missing asset service ends the task at once with nothing made, which is not reported as an
// error.
Engine::Task<void> GameManager::CreateJudgeGuide() {
    if (judgeGuideAssetPath.empty()) co_return;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    const PlayerManager* players = PlayerManager::Instance();
    // Read before the wait, so a later change of defaultPlayerPosition does not move a guide that
    // is still loading. Without a player manager the guide is made at a default vector.
    const Engine::Vector3 at = players ? players->defaultPlayerPosition : Engine::Vector3();
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(judgeGuideAssetPath, at, Engine::Quaternion::identity());
    co_await handle;
    Engine::SceneObject* made = handle->GetResult<Engine::SceneObject*>();
    // The battle plays on without its guide: the timing is judged all the same.
    if (handle->Error() != AssetSystem::ErrorCode::None || !made) {
        Engine::Debug::LogError("GameManager: the judge guide " + judgeGuideAssetPath + " did not load");
        co_return;
    }
    // A template without the controller is logged but still kept. SetVisibleJudgeGuide then finds
    // no controller on it and does nothing.
    if (!made->GetComponent<Battle::JudgeGuideController>()) {
        Engine::Debug::LogError("GameManager: the judge guide " + judgeGuideAssetPath + " has no JudgeGuideController");
    }
    judgeGuideObject = made;
}

void GameManager::UpdateCameraTarget() {
    auto* cameras = sceneObject()->world().Find<BattlePorts::IBattleCameras>();
    if (!cameras) return;
    // The list is rebuilt on each call, the player first and the controlled balls after: a player
    // with two such balls gives three transforms. With neither, the empty list is still sent,
    // which replaces the earlier targets.
    cameraTargets_.clear();
    if (PlayerManager* players = PlayerManager::Instance()) {
        if (PlayerBaseController* player = players->MyPlayerController()) cameraTargets_.push_back(player->transformCache());
    }
    if (BallManager* balls = BallManager::Instance()) {
        // Asked every frame of a shot: the balls go in room kept between calls.
        static thread_local std::vector<BallBaseController*> controlled;
        // The vector still holds the balls of the previous call and is not cleared here, so
        // ControlBalls must replace its contents, not add to them.
        balls->ControlBalls(controlled);
        for (BallBaseController* ball : controlled) cameraTargets_.push_back(ball->transformCache());
    }
    cameras->SetCameraTargets(cameraTargets_);
}

void GameManager::UnloadCardResources() {
    if (auto* cards = Battle::CardManager::Instance()) cards->UnloadInGameCardResources();
}

// The pose follows isWaveClear as it stands at the call, so the result of the wave must be settled
// before this runs.
void GameManager::PlayerWaveEndAction() {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBaseController* player = players ? players->MyPlayerController() : nullptr;
    if (!player) return;
    if (isWaveClear) {
        player->EventWaveEndWin();
    } else {
        player->EventWaveEndLose();
    }
}

void GameManager::HideComboUI() {
    if (isTutorialPlay_) return;
    if (auto* screen = sceneObject()->world().Find<BattlePorts::IWaveClearScreen>()) screen->ClearComboUI();
}

// The two buttons and the wave count belong to different ports, and each port is skipped by itself
// when the world lacks it. Tutorial play leaves them as they are, for showing as well as hiding.
void GameManager::SetVisibleActionButtonUI(bool isVisible) {
    if (isTutorialPlay_) return;
    Engine::World& world = sceneObject()->world();
    if (auto* buttons = world.Find<BattlePorts::IPerformancePresentation>()) {
        buttons->SetVisibleReturnShotButton(isVisible);
        buttons->SetVisibleUnionVorchButton(isVisible);
    }
    if (auto* screen = world.Find<BattlePorts::IWaveClearScreen>()) screen->SetVisibleWaveCount(isVisible);
}

// A request made before CreateJudgeGuide has stored the guide is dropped, not remembered: asking
// for true too early does not make the guide appear once it is loaded.
void GameManager::SetVisibleJudgeGuide(bool visible) {
    Engine::SceneObject* o = judgeGuideObject.get();
    auto* guide = o ? o->GetComponent<Battle::JudgeGuideController>() : nullptr;
    if (!guide) return;
    if (visible) {
        guide->Show();
    } else {
        guide->Hide();
    }
}

void GameManager::CancelPlayerControl() {
    PlayerManager* players = PlayerManager::Instance();
    if (PlayerBaseController* player = players ? players->MyPlayerController() : nullptr) player->Control().Cancel();
}

// The position is kept by the director and by the ball manager, and both are written here so that
// they agree. The marker is only the visible part, and its absence does not stop the two from
// being updated.
void GameManager::MoveLastBallPositionItemActiveAndPosition(const Engine::Vector3& position) {
    lastBallPosition = position;
    if (BallManager* balls = BallManager::Instance()) balls->lastPosition = position;
    if (auto* marker = LastBallMarkerOf(*this)) {
        marker->SetActive(true);
        marker->SetPosition(position);
    }
}

// Concerns the character of MyPlayerController alone, and is false outside multi play whatever
// state that character is in.
bool GameManager::IsTurnCharacterEntering() const {
    const PlayerManager* players = PlayerManager::Instance();
    const PlayerBaseController* player = players ? players->MyPlayerController() : nullptr;
    return IsMulti() && player && player->IsState(ObjectState::Appear);
}

// Single play answers false without looking at the objects. In multi play, empty references are
// passed over and the first object still reacting ends the search.
bool GameManager::IsAnyObjectStillReacting() const {
    const ObjectManager* registry = ObjectManager::Instance();
    if (!IsMulti() || !registry) return false;
    for (const auto& ref : registry->lists()) {
        const ObjectBaseController* o = ref.get();
        if (o && o->IsStillReacting()) return true;
    }
    return false;
}

void GameManager::WaveStartCamera(bool isPause) {
    if (auto* camera = PresentationStandIn(Presentation::WaveStartCamera)) {
        camera->StartEvent();
        camera->isPause = isPause;
    }
    if (auto* cameras = sceneObject()->world().Find<BattlePorts::IBattleCameras>()) cameras->StartWaveStartCamera(isPause);
}

bool GameManager::IsWaveStartCameraFinish() const {
    // The camera's flight ends the opening's wait once the camera manager has flown too.
    if (const auto* camera = PresentationStandIn(Presentation::WaveStartCamera); camera && !camera->isFinish()) return false;
    const auto* cameras = sceneObject()->world().Find<BattlePorts::IBattleCameras>();
    return !cameras || cameras->IsWaveStartCameraFinish();
}

}  // namespace Ovani
