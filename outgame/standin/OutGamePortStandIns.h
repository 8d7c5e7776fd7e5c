#pragma once
// What the session's scene changes and reboot ask of subsystems not built yet, each doing the
// least a player would see: the icon services (the kit's icon factories, loaders and stamps)
// have nothing to create or unload and count what they were asked; the out-game's screens not
// built yet are the stand-ins of OutGameStandInParts.h; the session's battle scene, whose battle runs in a world of
// its own, has no director or battle screen to tear down. ProvidePortStandIns gives a world each
// only where it has none yet, so the real one, once provided, wins.
#include <string>
#include <vector>

#include "app/ports/BattleScene.h"
#include "app/ports/IconServices.h"

namespace Engine {
class World;
}

namespace Ovani::OutGame {

class IconServicesStandIn final : public IIconServices {
public:
    // Each call by name, in order ("CreateFactories", "UnloadCardIllusts", ...).
    std::vector<std::string> calls;
    Engine::Task<void> CreateFactories() override;
    Engine::Task<void> CreateStampService() override;
    void DestroyCardIcon() override { calls.push_back("DestroyCardIcon"); }
    void DestroyItemIcon() override { calls.push_back("DestroyItemIcon"); }
    void DestroyIconSpriteLoader() override { calls.push_back("DestroyIconSpriteLoader"); }
    void DestroyStampManager() override { calls.push_back("DestroyStampManager"); }
    void UnloadCardIllusts() override { calls.push_back("UnloadCardIllusts"); }
    void UnloadCardIconSprites() override { calls.push_back("UnloadCardIconSprites"); }
    void UnloadComboActionIcons() override { calls.push_back("UnloadComboActionIcons"); }
};

class SessionBattleSceneStandIn final : public IBattleScene {
public:
    void RaiseExitFlag() override {}
    bool DisposeUI() override { return false; }
    void UnloadCardResources() override {}
    void TearDownDirector() override {}
};

void ProvidePortStandIns(Engine::World& world);

}  // namespace Ovani::OutGame
