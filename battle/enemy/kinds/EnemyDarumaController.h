#pragma once
// The daruma: a head on a column of bodies (two body looks, and the silent body of the boss
// stacks). The stacking is the head and body bases'; the kinds add the motions, the timing of a
// restack, the lifting of the remaining bodies and the making of new ones underneath.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyDarumaBodyBaseController.h"
#include "battle/enemy/EnemyDarumaHeadBaseController.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

// The daruma head's own state, one bit each.
enum class DarumaFlags : int32_t { None = 0, EntryReappear = 1 };

class EnemyDarumaController : public EnemyDarumaHeadBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/daruma";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static const int32_t anim_damage, anim_dead, anim_wait, anim_wait_ground, anim_skill, anim_hpAttack, anim_hpAttack02;

    // The rotation of the bodies a restack makes.
    Engine::Vector3 entryChildRotation;
    int32_t darumaFlags = 0;
    bool IsDarumaFlags(DarumaFlags f) const { return (darumaFlags & static_cast<int32_t>(f)) == static_cast<int32_t>(f); }
    void SetDarumaFlags(DarumaFlags f) { darumaFlags |= static_cast<int32_t>(f); }
    void ClearDarumaFlags(DarumaFlags f) { darumaFlags &= ~static_cast<int32_t>(f); }
    void SettingDarumaFlags(DarumaFlags f, bool on) { on ? SetDarumaFlags(f) : ClearDarumaFlags(f); }
    // This restack's bodies have been asked for.
    bool IsEntryReappear() const { return IsDarumaFlags(DarumaFlags::EntryReappear); }
    std::string DigestState() const override;

    int32_t GetWaitAnimeNameHash(int32_t) const override { return anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }
    void PlayWaitMotion() override;
    void Reappear() override;
    float GetDisappearTimeInSecond() const override { return 1.0f; }
    // Once disappearing, it leaves for good at the end of that one disappearance.
    void Disappear(bool afterRemove) override;
    // Dead, it never comes back (its bodies, gone for good, could not come with it).
    bool IsPastRevive() const override { return IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear); }

protected:
    void InitWait() override;
    void InitTurnAttack() override;
    void InitReappear() override;
    void UpdateReappear(float deltaTime) override;
    void InitDamage() override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;
    void UpdateDisAppear(float deltaTime) override;
};

class EnemyDarumaBodyController : public EnemyDarumaBodyBaseController {
public:
    enum class EnemyVariation : int32_t { enem011000602 = 0, enem011000603 = 1 };
    static constexpr const char* kTemplateAddress = "enemy/darumabody";
    static constexpr const char* kTemplateAddress2 = "enemy/darumabody2";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildTemplate2(Engine::Scene& scene);
    static const int32_t anim_dead01, anim_dead02, anim_wait01, anim_wait02, anim_skill01, anim_skill02;

    EnemyVariation enemyVariation = EnemyVariation::enem011000602;

    int32_t GetWaitAnimeNameHash(int32_t) const override;
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override;
    void Attack() override;

protected:
    void InitWait() override;
    void InitDead() override;
    void InitReappear() override;
    void InitTurnAttack() override;
    void InitAttack() override;
    void UpdateAttack(float) override {}
};

// The body of the boss stacks: a daruma body without its damage and death sounds.
class BossDarumaBodyController : public EnemyDarumaBodyController {
public:
    static constexpr const char* kTemplateAddress = "enemy/bossdarumabody";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    void PlayDamageSE() override {}
    void PlayDeadSE() override {}
};

}  // namespace Ovani::Battle
