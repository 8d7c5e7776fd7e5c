/*
 * Gives the app layer a stateless adapter over the battle's card managers, installed in a world
 * together with the card illustration templates.
 */
#include "battle/setup/BattleCardAssetsProvider.h"

#include <memory>

#include "app/ports/BattleCardAssets.h"
#include "battle/player/CardIllustManager.h"
#include "battle/player/CardIllustTemplates.h"
#include "battle/player/CardManager.h"
#include "engine/core/World.h"
#include "engine/scene/Templates.h"

namespace Ovani::Battle {

namespace {

class BattleCardAssets final : public IBattleCardAssets {
public:
    Engine::Task<void> CreateCardIllustService() override { co_await CardIllustManager::Init(); }
    void UnloadCardIllusts() override {
        // The manager is looked up on each call, so unloading before it exists or after it has
        // gone does nothing.
        if (auto* illusts = CardIllustManager::Instance()) illusts->UnLoadAllCardIllust();
    }
    void UnloadComboActionIcons() override {
        if (auto* cards = CardManager::Instance()) cards->UnloadComboActionIcons();
    }
};

}  // namespace

void InstallBattleCardAssets(Engine::World& world) {
    RegisterCardIllustTemplates(world.Get<Engine::Templates>());
    // The world shares ownership of the adapter, which holds no manager itself.
    world.Provide<IBattleCardAssets>(std::make_shared<BattleCardAssets>());
}

}  // namespace Ovani::Battle
