// The bullet manager stand-in's side of the enemies: their attack bullets.
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/DeckHpAttackBulletStandIn.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
// The bullet an enemy-extra object fires at `index`; none for one the stand-in does not know.
std::optional<ObjectID> EnemyExtraBullet(ObjectID enemyExtraObjectID, int32_t index) {
    // Just one pair is known. The same object at index 1, or another object at index 0, gives
    // none, and CreateBullet then ends in its warning.
    if (static_cast<int32_t>(enemyExtraObjectID) == BattlePorts::kEnemyBaseBulletObjectID && index == 0) {
        return DeckHpAttackBulletStandIn::kObjectID;
    }
    return std::nullopt;
}
}  // namespace

void BulletManagerStandIn::CreateBullet(ObjectID enemyExtraObjectID, int32_t index, const Engine::Vector3& position,
                                        const Engine::Vector3& rotation, const BulletCreateParam& param) {
    // The turn player's client makes it for the whole room.
    if (!AppNetworkManager::Of(world_).IsMyTurn()) return;
    const auto bullet = EnemyExtraBullet(enemyExtraObjectID, index);
    ObjectManager* registry = ObjectManager::Instance();
    // The registry pointer is used below without another test, so a null one has to leave here
    // too, through the same warning as an unknown bullet.
    if (!bullet || !registry) {
        Engine::Debug::LogWarning("BulletManager:CreateBullet: no bullet for enemy-extra object " +
                          std::to_string(static_cast<int32_t>(enemyExtraObjectID)) + " index " + std::to_string(index));
        return;
    }
    registry->Entry(*bullet, ObjectTypeID::Bullet, position, rotation, 0, Engine::JsonUtility::ToJson(param));
}

void BulletManagerStandIn::CreateBulletBySkill(int32_t enemySkillID, int32_t index, const Engine::Vector3&,
                                               const Engine::Vector3&, const BulletCreateParam&) {
    // Tested ahead of the warning, so a client that does not have the turn returns without
    // logging.
    if (!AppNetworkManager::Of(world_).IsMyTurn()) return;
    // No enemy skill has a bullet until the enemy skills are built.
    (void)enemySkillID;
    (void)index;
    Engine::Debug::LogWarning("BulletManager:CreateBullet:不正なEnemySkillIDです。Bullet生成に失敗しました。");
}

// The result tells whether the object is this kind of bullet, not whether it was filled in:
// another kind gives false, while a deck bullet without parameters gives true and is left as it
// was made.
bool BulletManagerStandIn::SetUpEnemyBullet(ObjectBaseController& object, const BulletCreateParam* param) {
    auto* deck = dynamic_cast<DeckHpAttackBulletStandIn*>(&object);
    if (!deck) return false;
    if (!param) return true;
    deck->SetUp(*param);
    // The display times are its shooter's.
    Engine::Guid shooter;
    ObjectManager* registry = ObjectManager::Instance();
    // When the text is no guid, or the shooter is no longer registered or is not an enemy, the
    // bullet keeps what SetUp gave it and the result is still true.
    if (registry && Engine::Guid::TryParse(param->GuidString, shooter)) {
        if (const auto* enemy = dynamic_cast<const EnemyBaseController*>(registry->FindObject(shooter))) {
            DeckHpAttackTimes times;
            enemy->SetDeckAttackParam(times);
            // The shooter's own table id wins unless it is 0: with 7 from the shooter and 12 in
            // the parameters the bullet gets 7, with 0 and 12 it gets 12. The four times come from
            // the shooter in both cases.
            deck->SetDeckAttackParam(times.turnSkillTableID ? times.turnSkillTableID : param->EnemyTurnSkillTableID,
                                     times.chargeDispTime, times.shotStartTime, times.strongChargeDispTime,
                                     times.strongShotStartTime);
        }
    }
    return true;
}

bool BulletManagerStandIn::IsExistAttackDeckHp() const {
    for (const auto& ref : objects()) {
        const auto* bullet = dynamic_cast<const DeckHpAttackBulletStandIn*>(ref.get());
        // Being listed is not enough: a bullet that is still in the list but no longer live does
        // not count as an attack on the deck.
        if (bullet && bullet->IsLive()) return true;
    }
    return false;
}

}  // namespace Ovani::Battle
