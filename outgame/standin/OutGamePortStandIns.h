#pragma once
// What the session's scene changes and reboot ask of subsystems not built yet, each doing the
// least a player would see: the out-game's screens not built yet are the stand-ins of
// OutGameStandInParts.h; the session's battle scene, whose battle runs in a world of
// its own, has no director or battle screen to tear down. ProvidePortStandIns gives a world each
// only where it has none yet, so the real one, once provided, wins.
#include <string>
#include <vector>

#include "app/ports/BattleScene.h"

namespace Engine {
class World;
}

namespace Ovani::OutGame {

class SessionBattleSceneStandIn final : public IBattleScene {
public:
    void RaiseExitFlag() override {}
    bool DisposeUI() override { return false; }
    void UnloadCardResources() override {}
    void TearDownDirector() override {}
};

void ProvidePortStandIns(Engine::World& world);

}  // namespace Ovani::OutGame
