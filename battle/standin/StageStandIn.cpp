#include "battle/standin/StageStandIn.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/FieldIds.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "battle/standin/StageEventStandIn.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

bool BGDamageWallStandIn::DecSafeCount() {
    if (safeCount == 1) return true;
    --safeCount;
    return false;
}

void GameBackgroundStandIn::SetDamageWallPosition(const Engine::Vector3& position) {
    if (Engine::SceneObject* line = backLine.get()) {
        Engine::Vector3 p = line->transform()->position();
        p.z = position.z;
        line->transform()->set_position(p);
    }
}

void GameBackgroundStandIn::SetDamageWallSafeCount(int32_t count) {
    if (auto* wall = damageWall.get()) wall->safeCount = count;
}

namespace {

// The first slot of a shadow's values in a table of `slots` (a power of two), probed on from
// there. Equal values hash alike: a negative zero is taken as the zero it equals. A NaN equals
// nothing, so where it lands does not matter.
size_t StandInShadowSlot(float x, float z, float radius, size_t slots) {
    const auto bits = [](float v) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(v + 0.0f)); };
    uint64_t h = bits(x) * 0x9E3779B97F4A7C15ull;
    h = (h ^ bits(z)) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ bits(radius)) * 0x165667B19E3779F9ull;
    return static_cast<size_t>(h >> 32) & (slots - 1);
}

constexpr size_t kShortShadowList = 16;

}  // namespace

void GameBackgroundStandIn::ClearCircleShadow() {
    shadows.clear();
    shadowsIndexed_ = false;  // the table is made afresh when a list grows long
}

// Every shadow of the list placed anew, in a table kept at most half full.
void GameBackgroundStandIn::IndexShadows() {
    const ShadowList& list = shadows;
    size_t slots = std::max<size_t>(64, shadowSlots_.size());
    while ((list.size() + 1) * 2 > slots) slots *= 2;
    shadowSlots_.assign(slots, 0u);
    for (size_t i = 0; i < list.size(); ++i) {
        size_t slot = StandInShadowSlot(list[i].x, list[i].z, list[i].radius, slots);
        while (shadowSlots_[slot] != 0) slot = (slot + 1) & (slots - 1);
        shadowSlots_[slot] = static_cast<uint32_t>(i + 1);
    }
    shadowsIndexedAt_ = shadows.edits();
    shadowsIndexed_ = true;
}

void GameBackgroundStandIn::RegisterCircleShadow(float x, float z, float radius) {
    const ShadowList& list = shadows;
    // A short list is searched: that is cheaper than the table, which it then does not keep.
    if (list.size() < kShortShadowList) {
        for (const Shadow& s : list) {
            if (s.x == x && s.z == z && s.radius == radius) return;  // equal shadows are one
        }
        shadows.push_back({x, z, radius});
        shadowsIndexed_ = false;
        return;
    }
    // A list grown long since, written to in any other way (by hand), or grown past the table's
    // half is indexed afresh.
    if (!shadowsIndexed_ || shadowsIndexedAt_ != shadows.edits() || (list.size() + 1) * 2 > shadowSlots_.size()) {
        IndexShadows();
    }
    const size_t mask = shadowSlots_.size() - 1;
    size_t slot = StandInShadowSlot(x, z, radius, shadowSlots_.size());
    while (const uint32_t at = shadowSlots_[slot]) {
        const Shadow& s = list[at - 1];
        if (s.x == x && s.z == z && s.radius == radius) return;  // equal shadows are one
        slot = (slot + 1) & mask;
    }
    shadowSlots_[slot] = static_cast<uint32_t>(list.size() + 1);
    shadows.push_back({x, z, radius});
    shadowsIndexedAt_ = shadows.edits();
}

namespace {

bool SameShadowBits(const GameBackgroundStandIn::Shadow& a, const GameBackgroundStandIn::Shadow& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.radius) == std::bit_cast<uint32_t>(b.radius);
}

bool SameShadowValues(const GameBackgroundStandIn::Shadow& a, const GameBackgroundStandIn::Shadow& b) {
    return a.x == b.x && a.z == b.z && a.radius == b.radius;
}

// Whether any shadow of `list` but the one at `at` equals `s`.
bool EqualElsewhere(std::span<const GameBackgroundStandIn::Shadow> list, size_t at, const GameBackgroundStandIn::Shadow& s) {
    for (size_t j = 0; j < list.size(); ++j) {
        if (j != at && SameShadowValues(list[j], s)) return true;
    }
    return false;
}

}  // namespace

void GameBackgroundStandIn::SetCircleShadows(std::span<const Shadow> given) {
    if (givenHeld_ && givenAt_ == shadows.edits() && given.size() == given_.size() && TakeMoved(given)) return;
    ClearCircleShadow();
    placeOf_.resize(given.size());
    for (size_t i = 0; i < given.size(); ++i) {
        const size_t before = shadows.size();
        RegisterCircleShadow(given[i].x, given[i].z, given[i].radius);
        placeOf_[i] = shadows.size() > before ? static_cast<uint32_t>(before) : kNone;
    }
    given_.assign(given.begin(), given.end());
    givenAt_ = shadows.edits();
    givenHeld_ = true;
}

// The given list differs from the last one where a caster moved. Where each moved shadow stood
// alone before (nothing was merged into it) and stands alone now, registering the list one by one
// would keep the same shadows in the same places, the moved ones with their new values: those
// alone are written. Else the list is taken whole.
bool GameBackgroundStandIn::TakeMoved(std::span<const Shadow> given) {
    moved_.clear();
    for (size_t i = 0; i < given.size(); ++i) {
        if (!SameShadowBits(given[i], given_[i])) moved_.push_back(i);
    }
    for (const size_t i : moved_) {
        if (placeOf_[i] == kNone || EqualElsewhere(given_, i, given_[i]) || EqualElsewhere(given, i, given[i])) return false;
    }
    for (const size_t i : moved_) {
        shadows[placeOf_[i]] = given[i];
        given_[i] = given[i];
    }
    givenAt_ = shadows.edits();
    return true;
}

void StageStartEventRecorder::Activate(bool isExistNavigationCharacter) {
    isActive = true;
    calls.Append("Activate({})", isExistNavigationCharacter);
    if (!isExistNavigationCharacter) return;
    auto* characters = EventCharacterManager::Instance();
    if (auto* mascot = characters ? characters->CurrentMascot() : nullptr) mascot->StageStartVoice();
}

void StageStartEventRecorder::Deactivate() {
    isActive = false;
    calls.push_back("Deactivate()");
}

void StageStartEventRecorder::Destroy() {
    isActive = false;
    calls.push_back("Destroy()");
}

void StageStartEventRecorder::SetPlayersHighDetail(bool isHigh) { calls.Append("SetPlayersHighDetail({})", isHigh); }

void StageStartEventRecorder::CreateMascot(const Engine::Vector3& position) {
    calls.Append("CreateMascot({},{},{})", position.x, position.y, position.z);
    if (auto* characters = EventCharacterManager::Instance()) {
        characters->Create(EventCharacterMascotController::EventCharcater_Mascot, position, Engine::Vector3(), std::nullopt);
    }
}

void StageStartEventRecorder::HideAllEventCharacters() {
    calls.push_back("HideAllEventCharacters()");
    if (auto* characters = EventCharacterManager::Instance()) characters->HideAll();
}

void StageStartEventRecorder::PlayEventCharactersStageStartEvent() {
    calls.push_back("PlayEventCharactersStageStartEvent()");
    if (auto* characters = EventCharacterManager::Instance()) characters->StageStartEvent(nullptr, nullptr);
}

void StageStartEventRecorder::HideEventCharactersOpeningEffect() {
    calls.push_back("HideEventCharactersOpeningEffect()");
    if (auto* characters = EventCharacterManager::Instance()) characters->HideOpeningEffect();
}

bool GameBackgroundStandIn::IsOutOfRang(const Engine::Vector3& p) const {
    return p.x <= rangeLeft || p.x >= rangeRight || p.z >= rangeBack || p.z <= rangeFront;
}

namespace {

Engine::SceneObject* Wall(Engine::SceneObject* stage, const char* name, const char* tag, const Engine::Vector3& position,
                          const Engine::Vector3& size) {
    Engine::SceneObject* wall = stage->CreateChild(name);
    wall->set_tag(tag);
    wall->set_layer(static_cast<int>(LayerID::Wall));
    wall->transform()->set_position(position);
    wall->AddComponent<Engine::BoxCollider>()->size = size;
    return wall;
}

}  // namespace

Engine::SceneObject* StageStandIn::Build(Engine::Scene& scene, GameBackgroundStandIn& background) {
    Engine::SceneObject* stage = scene.CreateObject("Stage");
    Wall(stage, "WallLeft", "Wall", {-kSideWallX, 0.0f, -2.0f}, {1.0f, 4.0f, 30.0f});
    Wall(stage, "WallRight", "Wall", {kSideWallX, 0.0f, -2.0f}, {1.0f, 4.0f, 30.0f});
    Wall(stage, "WallFar", "Wall", {0.0f, 0.0f, kFarWallZ}, {13.0f, 4.0f, 1.0f});
    Engine::SceneObject* back = Wall(stage, "BackLine", "MissJudge", {0.0f, 0.0f, kBackLineZ}, {13.0f, 4.0f, 1.0f});
    background.backLine = back;
    background.damageWall = back->AddComponent<BGDamageWallStandIn>();
    // The near bound is the back line: a ball beyond it has left the field.
    background.rangeLeft = -kSideWallX;
    background.rangeRight = kSideWallX;
    background.rangeBack = kFarWallZ;
    background.rangeFront = kBackLineZ;
    // The players' ranges: they run on the near half of the field and dive up to just short of
    // its walls; items appear on the far half.
    Engine::SceneObject* ranges = stage->CreateChild("PlayerMoveRange");
    auto marker = [&](const char* name, const Engine::Vector3& centre, const Engine::Vector3& size) {
        Engine::SceneObject* box = ranges->CreateChild(name);
        box->transform()->set_localPosition(centre);
        box->transform()->set_localScale(size);
        return box;
    };
    auto* range = ranges->AddComponent<PlayerMoveRangeController>();
    range->rangeObject = marker("MoveRange", {0.0f, 0.0f, -4.2f}, {11.0f, 1.0f, 8.4f});
    range->outsideRangeObject = marker("OutsideRange", {0.0f, 0.0f, -3.2f}, {11.0f, 1.0f, 10.4f});
    range->itemAppearRangeObject = marker("ItemAppearRange", {0.0f, 0.0f, 1.5f}, {10.0f, 1.0f, 6.0f});
    range->Awake();
    return stage;
}

void StageStandIn::BuildPlayerChangeStands(Engine::SceneObject* stage, PlayerChangeEventStandIn& event) {
    // The two face the camera a little in front of the turn player's home spot, the leaving
    // character on the left.
    Engine::SceneObject* stands = stage->CreateChild("PlayerChangeStands");
    auto stand = [&](const char* name, float x) {
        Engine::SceneObject* o = stands->CreateChild(name);
        o->transform()->set_position({x, 0.0f, -3.5f});
        o->transform()->set_rotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        return o->transform();
    };
    event.previousStand = stand("PreviousPlayer", -1.5f);
    event.nextStand = stand("NextPlayer", 1.5f);
}

}  // namespace Ovani::Battle
