/*
 * Hands out charm icons by turning a usage and a charm id into a request to the shared icon core,
 * and tells that core where charm pictures are.
 */
#include "kit/icons/charm/CharmIconFactory.h"

#include <cstdio>

namespace Ovani {

CharmIconFactory::CharmIconFactory()
    : IconFactoryCore(IconFamilyOf<CharmIconUtil, CharmIconPartsTemplateID>("CharmIconFactory", kCharmIconPartBits)) {}

// Charm 123 gives Charms/chm0000123/tmb_chm0000123.png; even a ten-digit id needs only 43 of the
// 64 bytes.
std::string CharmIconFactory::CharmIconSpriteAddress(uint32_t charmId) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Charms/chm%07u/tmb_chm%07u.png", charmId, charmId);
    return buffer;
}

std::string CharmIconFactory::PictureAddress(int64_t id) const {
    return CharmIconSpriteAddress(static_cast<uint32_t>(id));
}
// A charm without a picture shows charm 0's, cached under the charm's own id.
std::string CharmIconFactory::FallbackPictureAddress(int64_t) const { return CharmIconSpriteAddress(0); }

// The core takes the id by pointer, so a local copy widened to 64 bits is passed.
CharmIconView* CharmIconFactory::GetCharmIcon(CharmIconType type, uint32_t charmId) {
    const CharmIconSetting& s = CharmIconUtil::Setting(type);
    const int64_t id = charmId;
    return static_cast<CharmIconView*>(Get(ToMask(s.PartsFlag()), s.IconSize(), &id));
}

void CharmIconFactory::ReturnCharmIcon(CharmIconView* icon) {
    if (icon) Return(*icon);
}

}  // namespace Ovani
