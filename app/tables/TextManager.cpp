/*
 * Merges a local and a remote table of texts into one dictionary and answers lookups by id from
 * it, filling numbered placeholders on request. Start begins the local load, while LoadRemote
 * waits for a caller; both run through LoadInto, which ends by rebuilding the dictionary from the
 * two source maps. Release empties the maps and both handle slots.
 */
#include "app/tables/TextManager.h"

#include <cctype>

#include "app/tables/TextTables.h"
#include "app/tables/UIColorManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

// Works in one pass, so braces inside an inserted parameter are not expanded. An index without a
// parameter stays as written: "{0} of {2}" with "3" and "9" gives "3 of {2}".
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& parameters) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false, tooLong = false;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                digits = true;
                // The tenth digit sets tooLong, so index stops at 999999999 at most and cannot
                // overflow.
                if (j - i > 9) tooLong = true;
                if (!tooLong) index = index * 10 + static_cast<size_t>(text[j] - '0');
                ++j;
            }
            // Placeholder i is written with i's own digits: "{00}" or "{01}" is no placeholder.
            const bool leadingZero = digits && text[i + 1] == '0' && j - i > 2;
            if (digits && !tooLong && !leadingZero && j < text.size() && text[j] == '}' && index < parameters.size()) {
                out += parameters[index];
                i = j + 1;
                continue;
            }
        }
        // Only the one character is copied, and scanning resumes right after it: "{{0}" with "7"
        // gives "{7".
        out += text[i++];
    }
    return out;
}

void TextManager::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
}

void TextManager::Start() { Load().Forget("TextManager.Load"); }

void TextManager::OnDestroy() {
    Release();
    SingletonComponent::OnDestroy();
}

Engine::Task<void> TextManager::LoadInto(Engine::AssetReference ref, AssetSystem::HandlePtr& slot,
                                         std::map<uint32_t, std::string>& texts) {
    // slot and texts refer to members of the manager, so after each wait self must be tested
    // before either is used.
    Engine::Ref<TextManager> self(this);
    co_await WaitForAssetService();
    if (!self.get()) co_return;
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(ref);
    // Stored before the wait so that Release can find the handle and dispose of it while it is
    // still loading.
    slot = handle;
    co_await *handle;
    // A Release while loading drops this load's result.
    if (!self.get() || slot != handle) co_return;
    auto table = std::dynamic_pointer_cast<SystemTextTable>(handle->GetResult<std::shared_ptr<Engine::DataAsset>>());
    // An asset of another class leaves the texts and the dictionary as they were.
    if (!table) co_return;
    for (const SystemTextEntity& e : table->list) texts.emplace(e.Id, e.Text);  // the first one wins
    Rebuild();
}

Engine::Task<void> TextManager::Load() { return LoadInto(refLocalTable, localTable, localTexts_); }
Engine::Task<void> TextManager::LoadRemote() { return LoadInto(refRemoteTable, remoteTable, remoteTexts_); }

void TextManager::Rebuild() {
    textDic = localTexts_;
    // emplace keeps an existing entry, so the local text wins whichever load ends first: id 7 with
    // "A" locally and "B" remotely stays "A".
    for (const auto& [id, text] : remoteTexts_) textDic.emplace(id, text);
}

void TextManager::Release() {
    textDic.clear();
    localTexts_.clear();
    remoteTexts_.clear();
    if (AssetSystem::HandlePtr h = std::move(localTable)) h->Dispose();
    if (AssetSystem::HandlePtr h = std::move(remoteTable)) h->Dispose();
    localTable.reset();
    remoteTable.reset();
}

// An unknown id gives nullopt, which keeps it distinct from a text that is empty.
std::optional<std::string> TextManager::GetText(uint32_t id) const {
    auto it = textDic.find(id);
    if (it == textDic.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> TextManager::GetText(uint32_t id, const std::vector<std::string>& paramString) const {
    auto it = textDic.find(id);
    if (it == textDic.end()) return std::nullopt;
    return FillPlaceholders(it->second, paramString);
}

}  // namespace Ovani
