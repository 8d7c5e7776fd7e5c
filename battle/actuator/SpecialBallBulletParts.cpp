#include "battle/actuator/SpecialBallBulletParts.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletKindSupport.h"
#include "battle/field/BallBaseController.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani::SpecialBallBulletParts {

namespace {
// The move's critical rate in thousandths, which only the master record holds.
int32_t MoveCriticalRate(const BulletBaseController& bullet) {
    const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
    const auto& table = master ? master->tables().special_move_effects : nullptr;
    if (!table || bullet.EntryBallSkillID() == 0) return 0;
    const auto found = table->find(bullet.EntryBallSkillID());
    return found != table->end() && found->second ? static_cast<int32_t>((*found->second).CriticalRate) : 0;
}
}  // namespace

uint32_t MoveResourceId(const BulletBaseController& bullet) {
    const auto& effect = bullet.SpecialMoveEffect();
    return effect && effect->resourceId > 0 ? static_cast<uint32_t>(effect->resourceId) : 0u;
}

int32_t MoveParam(const BulletBaseController& bullet, int n) {
    const auto& effect = bullet.SpecialMoveEffect();
    if (!effect || n < 1 || n > static_cast<int>(effect->param.size())) return 0;
    return effect->param[static_cast<size_t>(n - 1)];
}

void AppearAsMove(BulletBaseController& bullet) {
    bullet.SetFadeFlag(false);
    bullet.IsUseSpecialShotParam = true;
    bullet.SpecialShotCriticalRate = static_cast<float>(MoveCriticalRate(bullet)) / 1000.0f;
    const auto& effect = bullet.SpecialMoveEffect();
    const float s = effect ? static_cast<float>(effect->sizeX) / 1000.0f : 1.0f;
    bullet.transform()->set_localScale(Engine::Vector3(s, s, s));
}

std::optional<Engine::Vector3> PlayerPosition(Engine::World& world) {
    auto* players = world.FindOptional<Network::Ports::IPlayerManager>();
    Network::Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    if (!player) return std::nullopt;
    return player->position();
}

bool CurrentBallGrown() {
    const BallBaseController* ball = BulletKindSupport::CurrentBall();
    return ball && ball->parentRoot.get() && ball->parentRoot->transform()->localScale().x > 0.5f;
}

}  // namespace Ovani::SpecialBallBulletParts
