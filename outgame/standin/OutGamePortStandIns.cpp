#include "outgame/standin/OutGamePortStandIns.h"

#include <memory>

#include "engine/core/World.h"
#include "outgame/standin/OutGameStandInParts.h"

namespace Ovani::OutGame {

Engine::Task<void> IconServicesStandIn::CreateFactories() {
    calls.push_back("CreateFactories");
    return Engine::CompletedTask();
}

Engine::Task<void> IconServicesStandIn::CreateStampService() {
    calls.push_back("CreateStampService");
    return Engine::CompletedTask();
}

namespace {
template <class Port, class Impl>
void ProvideIfAbsent(Engine::World& world) {
    if (!world.FindOptional<Port>()) world.Provide<Port>(std::make_shared<Impl>());
}
}  // namespace

void ProvidePortStandIns(Engine::World& world) {
    ProvideIfAbsent<IIconServices, IconServicesStandIn>(world);
    ProvideIfAbsent<IBattleScene, SessionBattleSceneStandIn>(world);
    ProvideOutGameStandIns(world);
}

}  // namespace Ovani::OutGame
