#pragma once
// The card screens' attribute table, whose badge pictures the deck icons show. Its rows are the
// battle's card attribute table; the out-game provides it. Without it an icon shows no badge.
#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace Ovani {

class ICardAttributeTable {
public:
    virtual ~ICardAttributeTable() = default;
    // The badge of a card attribute (its value as the master data writes it). False when the
    // table is not loaded or has no row for it.
    virtual bool FindAttributeSprite(int32_t attribute, std::shared_ptr<Engine::Sprite>& sprite) const = 0;
};

}  // namespace Ovani
