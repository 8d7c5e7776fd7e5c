/*
 * Translates between the battle's numeric tag and layer ids and the names the engine uses, and
 * applies layers to scene objects. Two constant tables supply the names for lookups by id, while
 * parsing a tag goes through a hand-written switch that has to agree with the tag table.
 * NameBattleLayers copies the layer table into the current world, so it acts on that world alone
 * and needs one to exist when it is called.
 */
#include "battle/field/FieldIds.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

// ParseColliderTag does not read this table: a tag added here also needs a branch there under its
// length and first letter, or its name will not parse. The names are literals, so the views handed
// out stay valid for the whole run.
constexpr std::array<std::pair<ColliderTagID, std::string_view>, 17> kTags{{
    {ColliderTagID::Dummy, "Dummy"},         {ColliderTagID::Invalid, "Invalid"},     {ColliderTagID::Player, "Player"},
    {ColliderTagID::Enemy, "Enemy"},         {ColliderTagID::Boss, "Boss"},           {ColliderTagID::Item, "Item"},
    {ColliderTagID::Ground, "Ground"},       {ColliderTagID::Wall, "Wall"},           {ColliderTagID::Ball, "Ball"},
    {ColliderTagID::Judge, "Judge"},         {ColliderTagID::BallSkill, "BallSkill"}, {ColliderTagID::Bullet, "Bullet"},
    {ColliderTagID::MissJudge, "MissJudge"}, {ColliderTagID::Obstacle, "Obstacle"}, {ColliderTagID::EnemyWall, "EnemyWall"},
    {ColliderTagID::LaserWall, "LaserWall"}, {ColliderTagID::BumperWall, "BumperWall"},
}};

// The ids jump from 11 to 31; numbers between them have no entry, so LayerName gives an empty view
// for them and NameBattleLayers leaves them alone.
constexpr std::array<std::pair<LayerID, std::string_view>, 13> kLayers{{
    {LayerID::Default, "Default"}, {LayerID::TransparentFX, "TransparentFX"}, {LayerID::Enemy, "Enemy"},
    {LayerID::Player, "Player"},   {LayerID::Boss, "Boss"},                   {LayerID::Ball, "Ball"},
    {LayerID::Item, "Item"},       {LayerID::BallSkill, "BallSkill"},         {LayerID::Wall, "Wall"},
    {LayerID::SkillEvent, "SkillEvent"}, {LayerID::Bullet, "Bullet"},        {LayerID::LaserWall, "LaserWall"},
    {LayerID::InternalUse, "InternalUse"},
}};

}  // namespace

std::optional<ColliderTagID> ParseColliderTag(std::string_view tag) {
    // Read for every contact of every step: the length and first letter leave one name to compare
    // (the names of kTags, grouped by length).
    const auto is = [tag](std::string_view name, ColliderTagID id) -> std::optional<ColliderTagID> {
        // Length and letters only pick the candidate; the full comparison decides. "Bone" is led
        // to "Boss" here and rejected. Case counts, so "ball" is rejected too.
        if (tag == name) return id;
        return std::nullopt;
    };
    if (tag.empty()) return std::nullopt;
    switch (tag.size()) {
        case 4:
            switch (tag.front()) {
                // Two four-letter names start with B, so the second letter separates them; the
                // length case guarantees that it exists.
                case 'B': return tag[1] == 'a' ? is("Ball", ColliderTagID::Ball) : is("Boss", ColliderTagID::Boss);
                case 'I': return is("Item", ColliderTagID::Item);
                case 'W': return is("Wall", ColliderTagID::Wall);
            }
            // Reached when no first letter matched; without it the tag would run on into the next
            // length's names.
            break;
        case 5:
            switch (tag.front()) {
                case 'D': return is("Dummy", ColliderTagID::Dummy);
                case 'E': return is("Enemy", ColliderTagID::Enemy);
                case 'J': return is("Judge", ColliderTagID::Judge);
            }
            break;
        case 6:
            switch (tag.front()) {
                case 'P': return is("Player", ColliderTagID::Player);
                case 'G': return is("Ground", ColliderTagID::Ground);
                case 'B': return is("Bullet", ColliderTagID::Bullet);
            }
            break;
        // The only name of this length, so no letter test is needed. It yields the Invalid id,
        // which callers can tell apart from the nullopt of an unknown tag.
        case 7: return is("Invalid", ColliderTagID::Invalid);
        case 8: return is("Obstacle", ColliderTagID::Obstacle);
        case 9:
            switch (tag.front()) {
                case 'B': return is("BallSkill", ColliderTagID::BallSkill);
                case 'M': return is("MissJudge", ColliderTagID::MissJudge);
                case 'E': return is("EnemyWall", ColliderTagID::EnemyWall);
                case 'L': return is("LaserWall", ColliderTagID::LaserWall);
            }
            break;
        case 10: return is("BumperWall", ColliderTagID::BumperWall);
    }
    return std::nullopt;
}

// The reverse of ParseColliderTag for every id in the table; an id outside it gives an empty view.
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
    // Checked again at each level of the recursion, so a null child is skipped and its siblings
    // are still handled.
    if (!o || layer < 0) return;
    o->set_layer(layer);
    for (size_t i = 0; i < o->childCount(); ++i) SetLayerRecursively(o->GetChild(i), layer);
}

void NameBattleLayers() {
    auto& layers = Engine::World::Current().Get<Engine::Layers>();
    for (const auto& [id, name] : kLayers) layers.SetLayerName(static_cast<int>(id), std::string(name));
}

}  // namespace Ovani
