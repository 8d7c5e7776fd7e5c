#include "battle/flow/UnionVorchStrike.h"

#include <memory>

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BattleSound.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/UnionVorchPorts.h"
#include "battle/skill/UnionVorchTriggerController.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle::UnionVorchStrike {

namespace {

using S = UnionVorchPerformance::SubState;
constexpr SoundID kFullUpSound = static_cast<SoundID>(UnionVorchParameter::kFullUpSound);  // se_team_skill_fullup

class DirectorUnionVorchGauge final : public BattlePorts::IUnionVorchGauge {
public:
    explicit DirectorUnionVorchGauge(GameManager& gm) : gm_(gm) {}
    void AddUnionVorchParameter() override { UnionVorchStrike::AddUnionVorchParameter(gm_); }

private:
    GameManager& gm_;
};

// Where the ball was when the performance began: the burst and the rising ball start there.
struct TriggerPlace {
    Engine::Vector3 ballPosition;
};

Engine::Vector3 BallPosition(GameManager& gm) { return gm.sceneObject()->world().Get<TriggerPlace>().ballPosition; }

}  // namespace

UnionVorchTriggerController* Trigger(const GameManager& gm) {
    Engine::SceneObject* o = gm.presentationObjects[static_cast<size_t>(GameManager::Presentation::UnionVorchTrigger)].get();
    return o ? o->GetComponent<UnionVorchTriggerController>() : nullptr;
}

void Prepare(GameManager& gm) {
    if (auto* trigger = Trigger(gm)) trigger->OnGameManagerPrepared();
    gm.sceneObject()->world().Provide<BattlePorts::IUnionVorchGauge>(std::make_shared<DirectorUnionVorchGauge>(gm));
}

void AddUnionVorchParameter(GameManager& gm) {
    // Every client charges its own gauge alike as the taking reaches it; the turn player's charge
    // and capacity then go to the room, so that the others follow the turn player's gauge.
    UnionVorchParameter& gauge = gm.unionVorchParameter;
    if (gauge.Add(gm.unionVorchAddNum)) PlaySE(kFullUpSound, 1.0f);
    gm.RefreshUnionVorchGauge();
    if (gm.IsMyTurn()) AppNetworkManager::Of(gm.sceneObject()->world()).AssistInfo(gauge.ChargeNumber, gauge.ChargeMaxNumber);
}

}  // namespace Ovani::Battle::UnionVorchStrike

namespace Ovani {

void GameManager::RefreshUnionVorchGauge() const {
    if (auto* ui = sceneObject()->world().Find<Network::Ports::IBattleUI>()) {
        ui->UpdateAssistUI(unionVorchParameter.ChargeNumber, unionVorchParameter.ChargeMaxNumber);
    }
}

}  // namespace Ovani

namespace Ovani::Battle::UnionVorchStrike {

void Attach(GameManager& gm, GameStateUnionVorchPerformance& state) {
    auto& h = state.performance.hooks;
    h.playExplosion = [&gm] {
        if (auto* trigger = Trigger(gm)) trigger->PlayTrigger(BallPosition(gm));
        if (BallManager* balls = BallManager::Instance()) balls->HideAll();
    };
    h.explosionDone = [&gm] {
        auto* trigger = Trigger(gm);
        return !trigger || trigger->IsTriggerNext();
    };
    h.triggerBallDone = [&gm] {
        auto* trigger = Trigger(gm);
        if (!trigger) return true;
        if (!trigger->IsPlayingTrigger()) trigger->StopTrigger();
        return !trigger->IsPlayingBall();
    };
    // The strike: the union vorch's player skill where the attack ball struck, with no rotation;
    // the skill runs on the turn player's client and its bullet reaches the room.
    h.actuateUnionVorchSkill = [&gm, &state] {
        auto* skills = gm.sceneObject()->world().Find<BattlePorts::IPlayerSkillActuator>();
        if (!skills) return;
        BattlePorts::PlayerSkillActuation a;
        a.skillID = PlayerSkillIDs::UnionVorch;
        a.playerSkillEffectID = 1;
        a.position = state.impactPosition;
        skills->ActuateSkill(a);
    };
}

void BarrierClosed() {
    if (BallManager* balls = BallManager::Instance()) balls->ShowAll();
}

void Enter(GameManager& gm, const Engine::Vector3& ballPosition) {
    gm.sceneObject()->world().Get<TriggerPlace>().ballPosition = ballPosition;
    auto* trigger = Trigger(gm);
    if (!trigger) return;
    trigger->SetActive(true);
    auto* cameras = gm.sceneObject()->world().Find<BattlePorts::IBattleCameras>();
    trigger->PlayCamera(cameras ? cameras->GameCamera() : nullptr, ballPosition);
    trigger->StopBall();
    trigger->StopTrigger();
}

void Step(GameManager& gm, float deltaTime, S from, S now) {
    auto* trigger = Trigger(gm);
    if (!trigger) return;
    trigger->UpdateTrigger(deltaTime, gm.filterColor);
    // The burst lets the rising ball go.
    if (from == S::BallExplosion && now == S::BGToneUp) trigger->PlayBall(BallPosition(gm));
    // The timing gauge begins: the trigger has done its part.
    if (from != now && now == S::WaitForGaugeInput) trigger->SetActive(false);
}

void Exit(GameManager& gm) {
    if (auto* trigger = Trigger(gm); trigger && trigger->sceneObject()->activeSelf()) trigger->SetActive(false);
    // The battle goes on at its own pace, unless the strike is still appearing: its slow motion
    // lasts its 0.7 s whenever the room moves the battle on, and the strike itself ends it.
    Engine::World& world = gm.sceneObject()->world();
    if (auto* bullets = BulletManager::Of(world)) {
        for (const auto& b : bullets->Lists()) {
            if (const auto* strike = dynamic_cast<const BulletUnionVorchController*>(b.get()); strike && strike->IsSlowing()) return;
        }
    }
    Engine::World::Scope scope(world);
    Engine::Time::set_timeScale(1.0f);
}

}  // namespace Ovani::Battle::UnionVorchStrike
