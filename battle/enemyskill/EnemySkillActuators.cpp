/*
 * Links enemy skill ids to the functions that make their actuators, in one table that is built
 * once and then only read. Nothing here runs a skill: a reader of the table picks the line of an
 * id, makes the actuator through the line's function, and the work happens in that actuator's
 * Exec. The classes come from the included headers, so a new line also needs the header that
 * declares its class. An id without a line has no actuator from this table.
 */
#include "battle/enemyskill/EnemySkillActuators.h"

#include "battle/actuator/SkillIds.h"
#include "battle/enemyskill/ActuateEnemyBakuSkills.h"
#include "battle/enemyskill/ActuateEnemyBeamBigAttacks.h"
#include "battle/enemyskill/ActuateEnemySkillBallCountDamage.h"
#include "battle/enemyskill/ActuateEnemySkillCrystalBigAttack.h"
#include "battle/enemyskill/ActuateEnemySkillCrystalProtectRevival.h"
#include "battle/enemyskill/ActuateEnemySkillElectricSupplyAndThunder.h"
#include "battle/enemyskill/ActuateEnemySkillEvolution.h"
#include "battle/enemyskill/ActuateEnemySkillExplosion.h"
#include "battle/enemyskill/ActuateEnemySkillKindAttack.h"
#include "battle/enemyskill/ActuateEnemySkillWindSendAndHurricane.h"
#include "battle/enemyskill/ActuateEnemySkillXmasTreeCharge.h"
#include "battle/enemyskill/ActuateEnemySkillXmasTreeHeal.h"
#include "battle/enemyskill/ActuateEnemyTravellingShotBigAttacks.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"

namespace Ovani {

// One line per actuator, {id, MakeActuator<Class>}; a new kind adds its line at the end. The skill
// manager registers them in this order, the first line of an id winning.
const std::vector<ActuatorLine>& EnemySkillActuatorTable() {
    using namespace Battle;
    // Built at the first call and shared by later ones; the language guards this initialisation,
    // so two threads that arrive together still get one table. The order of the lines carries
    // meaning: a second line for Revive added at the end would lose to the first one, so replacing
    // an actuator means changing its existing line. The table holds functions rather than
    // actuators, so building it makes no actuator.
    static const std::vector<ActuatorLine> table = {
        {EnemySkillIDs::Revive, MakeActuator<ActuateEnemySkillRevive>},
        {EnemySkillIDs::Obstacle, MakeActuator<ActuateEnemySkillObstacle>},
        {EnemySkillIDs::Heal, MakeActuator<ActuateEnemySkillHeal>},
        {EnemySkillIDs::RootBack, MakeActuator<ActuateEnemySkillRootBack>},
        {EnemySkillIDs::RootTopLoop, MakeActuator<ActuateEnemySkillRootTopLoop>},
        {EnemySkillIDs::RootTopShuffle, MakeActuator<ActuateEnemySkillRootTopShuffle>},
        {EnemySkillIDs::Elimination, MakeActuator<ActuateEnemySkillElimination>},
        {EnemySkillIDs::EliminationMulti, MakeActuator<ActuateEnemySkillEliminationMulti>},
        {EnemySkillIDs::AttackDeckHp, MakeActuator<ActuateEnemySkillAttackDeckHp>},
        {EnemySkillIDs::BuffAttack, MakeActuator<ActuateEnemySkillBuffAttack>},
        {EnemySkillIDs::SpiderLegObstacle, MakeActuator<ActuateEnemySkillSpiderLegObstacle>},
        {EnemySkillIDs::GeneralEliminationMulti, MakeActuator<ActuateEnemySkillGeneralEliminationMulti>},
        {EnemySkillIDs::MagusHandAttack, MakeActuator<ActuateEnemySkillMagusHandAttack>},
        {EnemySkillIDs::TailWeaknessBigAttack, MakeActuator<ActuateEnemySkillTailWeaknessBigAttack>},
        {EnemySkillIDs::WindSendAndHurricane, MakeActuator<ActuateEnemySkillWindSendAndHurricane>},
        {EnemySkillIDs::ElectricSupplyAndThunder, MakeActuator<ActuateEnemySkillElectricSupplyAndThunder>},
        {EnemySkillIDs::BallCountDamage, MakeActuator<ActuateEnemySkillBallCountDamage>},
        {EnemySkillIDs::SelfExplosion, MakeActuator<ActuateEnemySkillSelfExplosion>},
        {EnemySkillIDs::AttackExplosion, MakeActuator<ActuateEnemySkillAttackExplosion>},
        {EnemySkillIDs::BigBumpoAttack, MakeActuator<ActuateEnemySkillBigBumpoAttack>},
        {EnemySkillIDs::SpecialMoveGaugeDown, MakeActuator<ActuateEnemySkillSpecialMoveGaugeDown>},
        {EnemySkillIDs::Move, MakeActuator<ActuateEnemySkillMove>},
        {EnemySkillIDs::Escape, MakeActuator<ActuateEnemySkillEscape>},
        {EnemySkillIDs::DarumaBodyRevive, MakeActuator<ActuateEnemySkillDarumaBodyRevive>},
        {EnemySkillIDs::RepairObstacle, MakeActuator<ActuateEnemySkillRepairObstacle>},
        {EnemySkillIDs::ReviveGolemHand, MakeActuator<ActuateEnemySkillReviveGolemHand>},
        {EnemySkillIDs::ReviveSpiderLeg, MakeActuator<ActuateEnemySkillReviveSpiderLeg>},
        {EnemySkillIDs::PlacementSpiderLeg, MakeActuator<ActuateEnemySkillPlacementSpiderLeg>},
        {EnemySkillIDs::WoodNutsPoisonRelease, MakeActuator<ActuateEnemySkillWoodNutsPoisonRelease>},
        {EnemySkillIDs::WoodNutsExplosion, MakeActuator<ActuateEnemySkillWoodNutsExplosion>},
        {EnemySkillIDs::SpiderBossAttack, MakeActuator<ActuateEnemySkillSpiderBossAttack>},
        {EnemySkillIDs::MagusSummonHand, MakeActuator<ActuateEnemySkillMagusSummonHand>},
        {EnemySkillIDs::BakuSaucerShot, MakeActuator<ActuateEnemyBakuSaucerShot>},
        {EnemySkillIDs::BakuSummonTeaCup, MakeActuator<ActuateEnemyBakuSummonTeaCup>},
        {EnemySkillIDs::BakuDrinkTea, MakeActuator<ActuateEnemyBakuDrinkTea>},
        {EnemySkillIDs::XmasTreeCharge, MakeActuator<ActuateEnemySkillXmasTreeCharge>},
        {EnemySkillIDs::XmasTreeHeal, MakeActuator<ActuateEnemySkillXmasTreeHeal>},
        {EnemySkillIDs::CrystalProtectRevival, MakeActuator<ActuateEnemySkillCrystalProtectRevival>},
        {EnemySkillIDs::Evolution, MakeActuator<ActuateEnemySkillEvolution>},
        {EnemySkillIDs::EvolutionBigAttack, MakeActuator<ActuateEnemySkillEvolutionBossBigAttack>},
        {EnemySkillIDs::CrystalBigAttack, MakeActuator<ActuateEnemySkillCrystalBigAttack>},
        {EnemySkillIDs::GhostBigAttack, MakeActuator<ActuateEnemySkillGhostBigAttack>},
        {EnemySkillIDs::WoodDropNuts, MakeActuator<ActuateEnemySkillWoodDropNuts>},
        {EnemySkillIDs::BakuBigAttack, MakeActuator<ActuateEnemyBakuBigAttack>},
    };
    // The reference points at the static table, so a caller may keep it after the call without
    // copying the lines. The table is const, so no reader can change what another one sees.
    return table;
}

}  // namespace Ovani
