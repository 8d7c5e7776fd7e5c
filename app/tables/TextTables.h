#pragma once
// The editor-made tables of fixed texts and interface colours, and their JSON readers.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/tables/TableBase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/math/Color.h"

namespace Engine {
class DataAssetFactories;
}

namespace Ovani {

struct SystemTextEntity {
    uint32_t Id = 0;
    std::string Text;
};
// A plain data asset (not built on the table base): the texts in editor order.
struct SystemTextTable : Engine::DataAsset {
    using Engine::DataAsset::DataAsset;
    std::vector<SystemTextEntity> list;
};

enum class UIColorID : int32_t { White = 0, Red = 1, Green = 2 };

template <class Key>
struct ColorTableEntity : TableEntityBase<Key> {
    Engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
};
struct UIColorTableEntity : ColorTableEntity<UIColorID> {};
struct UIPartsColorTableEntity : ColorTableEntity<int32_t> {};
struct UIFontColorTableEntity : ColorTableEntity<int32_t> {};

struct UIColorTable : TableBase<UIColorTableEntity, UIColorID> {
    using TableBase::TableBase;
};
struct UIPartsColorTable : TableBase<UIPartsColorTableEntity, int32_t> {
    using TableBase::TableBase;
};
struct UIFontColorTable : TableBase<UIFontColorTableEntity, int32_t> {
    using TableBase::TableBase;
};

// Registers "SystemTextTable", "UIColorTable", "UIPartsColorTable" and "UIFontColorTable".
void RegisterTextAndColorTables(Engine::DataAssetFactories& factories);

}  // namespace Ovani
