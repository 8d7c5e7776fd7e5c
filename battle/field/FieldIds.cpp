#include "battle/field/FieldIds.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

constexpr std::array<std::pair<ColliderTagID, std::string_view>, 17> kTags{{
    {ColliderTagID::Dummy, "Dummy"},         {ColliderTagID::Invalid, "Invalid"},     {ColliderTagID::Player, "Player"},
    {ColliderTagID::Enemy, "Enemy"},         {ColliderTagID::Boss, "Boss"},           {ColliderTagID::Item, "Item"},
    {ColliderTagID::Ground, "Ground"},       {ColliderTagID::Wall, "Wall"},           {ColliderTagID::Ball, "Ball"},
    {ColliderTagID::Judge, "Judge"},         {ColliderTagID::BallSkill, "BallSkill"}, {ColliderTagID::Bullet, "Bullet"},
    {ColliderTagID::MissJudge, "MissJudge"}, {ColliderTagID::Obstacle, "Obstacle"}, {ColliderTagID::EnemyWall, "EnemyWall"},
    {ColliderTagID::LaserWall, "LaserWall"}, {ColliderTagID::BumperWall, "BumperWall"},
}};

// The entries of kTags by length and first letter (a capital): at most two share both.
constexpr auto kTagSlots = [] {
    std::array<std::array<std::array<int8_t, 2>, 26>, 11> slots{};
    for (auto& byLength : slots) {
        for (auto& slot : byLength) slot = {-1, -1};
    }
    for (size_t i = 0; i < kTags.size(); ++i) {
        const std::string_view name = kTags[i].second;
        auto& slot = slots[name.size()][static_cast<size_t>(name[0] - 'A')];
        if (slot[1] >= 0) throw "three tag names of one length and first letter";
        slot[slot[0] < 0 ? 0 : 1] = static_cast<int8_t>(i);
    }
    return slots;
}();

constexpr std::array<std::pair<LayerID, std::string_view>, 13> kLayers{{
    {LayerID::Default, "Default"}, {LayerID::TransparentFX, "TransparentFX"}, {LayerID::Enemy, "Enemy"},
    {LayerID::Player, "Player"},   {LayerID::Boss, "Boss"},                   {LayerID::Ball, "Ball"},
    {LayerID::Item, "Item"},       {LayerID::BallSkill, "BallSkill"},         {LayerID::Wall, "Wall"},
    {LayerID::SkillEvent, "SkillEvent"}, {LayerID::Bullet, "Bullet"},        {LayerID::LaserWall, "LaserWall"},
    {LayerID::InternalUse, "InternalUse"},
}};

}  // namespace

std::optional<ColliderTagID> ParseColliderTag(std::string_view tag) {
    // Read for every contact of every step: the length and first letter leave at most two names
    // of kTags to compare.
    if (tag.empty() || tag.size() >= kTagSlots.size() || tag[0] < 'A' || tag[0] > 'Z') return std::nullopt;
    const auto& slot = kTagSlots[tag.size()][static_cast<size_t>(tag[0] - 'A')];
    const auto same = [tag](std::string_view name) {
        for (size_t i = 1; i < tag.size(); ++i) {
            if (tag[i] != name[i]) return false;
        }
        return true;
    };
    for (const int8_t entry : slot) {
        if (entry >= 0 && same(kTags[static_cast<size_t>(entry)].second)) return kTags[static_cast<size_t>(entry)].first;
    }
    return std::nullopt;
}

std::string_view ColliderTagName(ColliderTagID tag) {
    for (const auto& [id, name] : kTags) {
        if (id == tag) return name;
    }
    return {};
}

std::string_view LayerName(LayerID layer) {
    for (const auto& [id, name] : kLayers) {
        if (id == layer) return name;
    }
    return {};
}

void SetLayerRecursively(Engine::SceneObject* o, int layer) {
    if (!o || layer < 0) return;
    o->set_layer(layer);
    for (size_t i = 0; i < o->childCount(); ++i) SetLayerRecursively(o->GetChild(i), layer);
}

void NameBattleLayers() {
    auto& layers = Engine::World::Current().Get<Engine::Layers>();
    for (const auto& [id, name] : kLayers) layers.SetLayerName(static_cast<int>(id), std::string(name));
}

}  // namespace Ovani
