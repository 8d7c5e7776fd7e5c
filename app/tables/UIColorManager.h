#pragma once
// The interface's colours by id: named interface colours, colours of battle-screen parts and
// font colours, from three editor-made tables loaded as assets.
#include <cstdint>

#include "app/tables/TextTables.h"
#include "assets/assetsystem/Handle.h"
#include "engine/assets/AssetReference.h"
#include "engine/loop/Task.h"
#include "engine/math/Color.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

class UIColorManager : public Framework::SingletonComponent<UIColorManager> {
public:
    Engine::AssetReference refColorTable, refPartsColorTable, refFontColorTable;
    AssetSystem::HandlePtr hColorTable, hPartsColorTable, hFontColorTable;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsLoaded() const;
    Engine::Task<void> Load();
    void Release();

    // Opaque black for an id the table lacks (or before the table is there).
    Engine::Color GetColor(UIColorID colorID) const;
    Engine::Color GetPartsColor(int32_t id) const;
    Engine::Color GetFontColor(int32_t id) const;
};

// Waits, a frame at a time, until the asset service is up.
Engine::Task<void> WaitForAssetService();

}  // namespace Ovani
