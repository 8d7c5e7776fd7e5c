#pragma once
// The bomb bumpo: a countdown enemy that, once its countdown of live play runs out, turns to the
// players and throws its bomb, which explodes on their side for deck-HP damage. A turn whose play
// ends first cancels the throw; the next turn counts down afresh. It may also blow itself up
// shortly after it is killed. One class for the small kind and the large one, told apart by their
// object id (model, bomb scale and strong attack clip).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/kinds/KindClips.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

class EnemyBombBumpoController final : public KindClips<EnemyExecCountDownActiveSkillBaseController> {
public:
    static constexpr int32_t kObjectId = 259;
    static constexpr int32_t kBigObjectId = 285;
    static constexpr const char* kTemplateAddress = "enemy/bombbumpo";
    static constexpr const char* kBigTemplateAddress = "enemy/bigbombbumpo";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildBigTemplate(Engine::Scene& scene);
    EnemyBombBumpoController() { waitMotion = "wait01"; }
    // Its body, painted in its own bumpo colour of its attribute.
    Engine::Ref<Engine::Renderer> bumpoRenderer;
    AttributeMaterials bumpoMaterials;
    void InitAttributeMaterial() override;

    // The master skills it reads from its active attacks.
    static constexpr int32_t kSelfExplosion = 23, kAttackExplosion = 24;
    // Where the throw lets go of the bomb in the throw clip.
    static constexpr float kThrowReleaseTime = 0.63f;
    static constexpr int32_t kBombEffect = 157, kFireFlowerEffect = 161, kExplosionEffect = 153;
    // The part of the bomb's model painted in the bumpo's attribute colour.
    static constexpr std::string_view kBombModelMeshName = "p_01";
    static constexpr SoundID kThrowSound = static_cast<SoundID>(50049), kBlastSound = static_cast<SoundID>(50050);

    enum class ActiveSkillState : int32_t { None = 0, CountDown = 1, ThrowingWait = 2, ExitWait = 3 };

    // Tuning of the asset.
    Engine::Vector3 activeSkillBombPosition{0.0f, 3.0f, -12.0f};
    Engine::Vector3 bombLocater{0.4f, 1.2f, 0.0f};
    float activeSkillBombMoveTime = 0.4f;
    Engine::Quaternion defaultFrontRotation = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);

    Network::Ports::IEffectItem* fireFlower = nullptr;
    Network::Ports::IEffectItem* bombModel = nullptr;
    Network::Ports::IEffectItem* playerExplosion = nullptr;
    bool bombShown = false;
    Engine::Vector3 bombPosition;
    Engine::Quaternion backupRotation;
    bool changePhase2 = false, changePhase3 = false;
    ActiveSkillState activeSkillState = ActiveSkillState::None;
    float activeSkillTime = 0.0f;
    uint32_t acticeSkillTableId = 0;
    float activeSkillAttackRate = 0.0f;
    Engine::Vector3 throwingStartPosition;
    Framework::Utility::TimeController throwingTimer;
    bool execDeadSkill = false;
    // The explosion of this throw was asked for: asked once per throw, not every frame until the
    // reply, as each request in flight would take the deck HP again.
    bool isExplosionRequested = false;
    // The requests this enemy made (the throw's and the self-explosion's).
    int32_t explosionRequests = 0, selfExplosionRequests = 0;

    Engine::Vector3 activeSkillBombModelScale() const;

    // The throw's actuator: the bomb ends, then its explosion shows on the players' side.
    void ExecActiveSkillResetParam() override;
    void ExecDeadActiveSkillResetParam() override { execDeadSkill = true; }
    void SetActiveSkillEffect();
    // No trigger sign: the fuse shows the charge.
    void CreateActiveSkillSignEffect() override {}
    void NotifyGameStateInitPlay() override;
    void NotifyGameStateExitPlayerChange() override;
    void ResumeInitEvent(float countDownTimerRate) override;

    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    int32_t GetDeadFinishAnimeNameHash(int32_t variation) const override;
    std::string DigestState() const override;

protected:
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;
    void Release() override;
    std::string ClipModel() const override;
    void InitAppear() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitTurnAttack() override;
    void InitSkillAfterDead() override;
    void UpdateSkillAfterDead(float deltaTime) override;
    void ExitSkillAfterDead() override;
    void InitDisAppear() override;

private:
    void SetParameter();
    void SetSkillInfoParameter();
    void ResetEventMember();
    void NotifyGameStateExitPlay();
    void HideBomb();
    void ReleaseEffects();
    bool exitPlayHooked_ = false;
    bool isSetUp_ = false;
};

}  // namespace Ovani::Battle
