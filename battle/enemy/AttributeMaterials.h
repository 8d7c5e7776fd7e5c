#pragma once
// The five colours an enemy asset may be painted in, one material per attribute (Red, Blue,
// Green, Yellow, Purple), and the hand-out of a renderer's own copy of one of them. Materials
// are the look only: nothing of the battle's state reads them.
#include <memory>
#include <string_view>

#include "net/room/RoomEventRecords.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace Ovani::Battle {

struct AttributeMaterials {
    std::shared_ptr<Engine::Material> red, blue, green, yellow, purple;

    // The material of that attribute; none for None, Invalid or an attribute without one.
    std::shared_ptr<Engine::Material> Of(AttributeID attribute) const;
    // The five a template lends, named "<prefix>_Red" ... "<prefix>_Purple" (the asset's own
    // settings stand for their look); every template of one prefix shares them, so none may be
    // changed.
    static AttributeMaterials Named(std::string_view prefix);
};

// A new material of an enemy asset under that name, on a recycled block: every pooled enemy of
// every wave builds its template's anew.
std::shared_ptr<Engine::Material> NewAssetMaterial(std::string_view name);

// Gives the renderer a new copy of the material, so that a colour set on it later touches this
// renderer only; nothing when either is missing. Whether a copy was given.
bool GiveMaterialCopy(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material);

}  // namespace Ovani::Battle
