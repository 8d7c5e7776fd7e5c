#pragma once
// Fixed texts by numeric id, from the table shipped with the application and the one delivered
// with the downloadable assets, with positional parameters "{0}", "{1}", ... filled in.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/assets/AssetReference.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

class TextManager : public Framework::SingletonComponent<TextManager> {
public:
    Engine::AssetReference refLocalTable, refRemoteTable;
    AssetSystem::HandlePtr localTable, remoteTable;
    // Every known text: the local table's first, then the remote table's ids that the local one
    // lacks. A duplicated id always resolves to the local text, whichever table loaded first.
    std::map<uint32_t, std::string> textDic;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Engine::Task<void> Load();
    Engine::Task<void> LoadRemote();
    void Release();

    std::optional<std::string> GetText(uint32_t id) const;
    // Placeholders are replaced in one pass over the stored text: what a parameter brings in
    // (a player's name holding "{1}", say) is never read as a placeholder. Placeholders without
    // a parameter stay as they are; extra parameters are ignored.
    std::optional<std::string> GetText(uint32_t id, const std::vector<std::string>& paramString) const;

private:
    Engine::Task<void> LoadInto(Engine::AssetReference ref, AssetSystem::HandlePtr& slot,
                                std::map<uint32_t, std::string>& texts);
    void Rebuild();

    std::map<uint32_t, std::string> localTexts_, remoteTexts_;
};

// Fills "{i}" with parameters[i] in one left-to-right pass.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& parameters);

}  // namespace Ovani
