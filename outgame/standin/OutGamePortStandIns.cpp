#include "outgame/standin/OutGamePortStandIns.h"

#include <memory>

#include "engine/core/World.h"
#include "outgame/standin/OutGameStandInParts.h"

namespace Ovani::OutGame {

namespace {
template <class Port, class Impl>
void ProvideIfAbsent(Engine::World& world) {
    // A second call finds the port already filled and leaves it as it is.
    if (!world.FindOptional<Port>()) world.Provide<Port>(std::make_shared<Impl>());
}
}  // namespace

void ProvidePortStandIns(Engine::World& world) {
    ProvideIfAbsent<IBattleScene, SessionBattleSceneStandIn>(world);
    ProvideOutGameStandIns(world);
}

}  // namespace Ovani::OutGame
