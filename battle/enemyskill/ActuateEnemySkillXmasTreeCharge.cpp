#include "battle/enemyskill/ActuateEnemySkillXmasTreeCharge.h"

#include <cstdint>
#include <exception>

#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

using namespace EnemySkill;
using Box = EnemyXmasPresentBoxController;

namespace {

constexpr SoundID kSeCharge = static_cast<SoundID>(50095);           // se_enemy_boxcommon_charge
constexpr EffectID kChargeBullet = static_cast<EffectID>(202);       // EnemyXmasChargeBullet
constexpr float kChargeLeadTime = 0.4f;

// The box while it stands; its destruction counts as the cancellation its death also sends.
Box& Alive(const Engine::Ref<Box>& box) {
    Box* b = box.get();
    if (!b) throw Engine::OperationCanceledException();
    return *b;
}

Engine::Task<> WaitSeconds(float seconds, Engine::CancellationToken token) {
    auto wait = Engine::Delay(seconds, false, token);
    co_await wait;
    token.ThrowIfCancellationRequested();
}

Engine::Task<> Skill(Engine::Ref<Box> box, Engine::CancellationToken token, int32_t chargeAmount) {
    Network::Ports::IEffectManager* effects = KindAssets::Effects(Alive(box));
    Engine::World* world = &Alive(box).sceneObject()->world();
    Network::Ports::IEffectItem* charge = nullptr;
    std::exception_ptr failure;
    try {
        Alive(box).PlayOneShotPan(kSeCharge, 1.0f);
        if (effects) {
            charge = effects->Create(kChargeBullet, Alive(box).StartChargeEffectPosition(), Engine::Vector3(),
                                     Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
        }
        auto lead = WaitSeconds(kChargeLeadTime, token);
        co_await lead;
        // The flight always takes at least one frame and ends on the tree (a rate of 1 or more).
        const float flight = Alive(box).ChargingTime();
        float t = 0.0f;
        do {
            auto frame = Engine::NextFrame();
            co_await frame;
            token.ThrowIfCancellationRequested();
            t += world->Get<Engine::FrameClock>().deltaTime();
            const Engine::Vector3 at = Alive(box).GetChargeEffectPosition(flight > 0.0f ? t / flight : 1.0f);
            if (charge) charge->SetPosition(at);
        } while (t < flight);
        // Stopped but held until the routine ends.
        if (charge) charge->Stop();
        Alive(box).ChargeGauge(chargeAmount);
        auto settle = WaitSeconds(kChargeLeadTime, token);
        co_await settle;
        // Also restarts the box's own charge timer; a cancelled charge leaves it stopped.
        Alive(box).TryExecHealSkill();
    } catch (const Engine::OperationCanceledException&) {
        Engine::Debug::Log("Skill Cancelled");
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    Engine::Debug::Log("Skill finally");
    if (charge && effects) effects->Destroy(charge, true, false);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void ActuateEnemySkillXmasTreeCharge::Exec(Engine::World& /*world*/, const ActuateSkillParam& content) {
    auto* box = dynamic_cast<Box*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!box || !record || !box->sceneObject()) return;
    box->ExecActiveSkillResetParam();
    // A box that died gave its cancellation source back: its charge is not thrown.
    if (!box->ActiveAttackCancellationTokenSource) {
        if (box->IsLifeZero() || box->IsState(ObjectState::Dead)) return;
        box->CreateActiveAttackCancellationTokenSource();
    }
    Engine::Task<> routine = Skill(Engine::Ref<Box>(box), box->ActiveAttackCancellationTokenSource->Token(), record->Param2);
    routine.Forget("XmasTreeCharge: ");
}

}  // namespace Ovani::Battle
