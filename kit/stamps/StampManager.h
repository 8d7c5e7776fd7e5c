#pragma once
// Today's stamps: every stamp group the day's home UI settings name (group 1 when there are
// none) and every picture those groups name, loaded once per run and read by the room lobby and
// the multiplayer battle screen.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/loop/Task.h"
#include "engine/render/Texture2D.h"
#include "kit/icons/IconFactorySingleton.h"
#include "kit/stamps/StampGroup.h"

namespace Ovani {

class StampManager final : public Framework::Singleton<StampManager> {
public:
    static StampManager* Instance() { return ExistingSingleton<StampManager>(); }
    static Engine::Task<void> Init();
    static void Destory();

    // StampGroup/<id>/<id>.Asset and Stamps/<name>/<name>.png.
    static std::string StampGroupAddress(uint32_t groupId);
    static std::string StampSpriteAddress(const std::string& stampName);

    // The current home UI setting's group, when it was loaded; else none.
    const OutGameStampSetting* GetCurrentOutGameStampSetting() const;
    const InGameStampSetting* GetCurrentInGameStampSetting() const;
    std::shared_ptr<Engine::Sprite> GetStampSprite(const std::string& stampName) const;

    size_t groupCount() const { return stampGroupHandles_.size(); }
    size_t spriteCount() const { return stampSpriteHandles_.size(); }

private:
    Engine::Task<void> LoadData();
    void Release();
    const StampGroup* Group(uint32_t groupId) const;
    std::map<uint32_t, AssetSystem::HandlePtr> stampGroupHandles_;
    std::map<std::string, AssetSystem::HandlePtr> stampSpriteHandles_;
};

}  // namespace Ovani
