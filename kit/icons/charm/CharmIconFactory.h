#pragma once
// Builds the charm icons of the out-game screens, pooled per kind like the card icons, with the
// charm's thumbnail from a cache keyed by the charm id. The out-game UI manager starts it (500
// per pool) and destroys it when it is disposed, so it lives as long as the out-game scene.
#include <cstdint>
#include <string>

#include "kit/icons/IconFactoryCore.h"
#include "kit/icons/IconFactorySingleton.h"
#include "kit/icons/charm/CharmIconView.h"

namespace Engine {
class Templates;
}

namespace Ovani {

class CharmIconFactory final : public IconFactorySingleton<CharmIconFactory>, public IconFactoryCore {
public:
    static constexpr int DefaultCacheCapacity = 500;

    CharmIconFactory();

    // Charms/chm<7 digits at least>/tmb_chm<id>.png
    static std::string CharmIconSpriteAddress(uint32_t charmId);
    static void RegisterTemplates(Engine::Templates& templates);

    // None (logged) while the factory is not ready.
    CharmIconView* GetCharmIcon(CharmIconType type, uint32_t charmId);
    void ReturnCharmIcon(CharmIconView* icon);

protected:
    std::string PictureAddress(int64_t id) const override;
    std::string FallbackPictureAddress(int64_t id) const override;
};

}  // namespace Ovani
