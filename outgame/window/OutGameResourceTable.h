#pragma once
// The table of the out-game's templates: each row maps a key to the asset reference of the
// template to instantiate; the first row of a key wins. A data asset of the packaged content.
#include "assets/tables/TableBase.h"
#include "engine/assets/AssetReference.h"
#include "outgame/window/OutGameResourceID.h"

namespace Engine {
class DataAssetFactories;
}

namespace Ovani::OutGame {

struct OutGameResourceTableEntity : TableEntityBase<OutGameResourceID> {
    Engine::AssetReference AssetReference;
};

struct OutGameResourceTable : TableBase<OutGameResourceTableEntity, OutGameResourceID> {
    using TableBase::TableBase;
};

// Registers the reader of "OutGameResourceTable" ({"list": [{"id": 1, "AssetReference": key}]}).
void RegisterOutGameResourceTable(Engine::DataAssetFactories& factories);

}  // namespace Ovani::OutGame
