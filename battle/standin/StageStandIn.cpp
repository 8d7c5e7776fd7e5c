#include "battle/standin/StageStandIn.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

using StandInShadow = GameBackgroundStandIn::Shadow;
static_assert(sizeof(StandInShadow) == 3 * sizeof(float), "shadows lie as x, z, radius, one after another");

// Whether one of the shadows from `at` to `end` equals (x, z, radius), each value compared as a
// float (a negative zero equals zero, a NaN equals nothing).
bool HoldsEqualStandInShadow(const StandInShadow* at, const StandInShadow* end, float x, float z, float radius) {
    for (; at != end; ++at) {
        if (at->x == x && at->z == z && at->radius == radius) return true;
    }
    return false;
}

#if defined(__SSE2__)
// The same for a long list: eight shadows are six vectors of four values, matched against the
// values to find in the same places. Kept out of line so that a short list pays nothing for it.
[[gnu::noinline]] bool LongListHoldsEqualStandInShadow(const StandInShadow* at, const StandInShadow* end, float x, float z,
                                                       float radius) {
    const __m128 want0 = _mm_setr_ps(x, z, radius, x);
    const __m128 want1 = _mm_setr_ps(z, radius, x, z);
    const __m128 want2 = _mm_setr_ps(radius, x, z, radius);
    const auto same = [](const unsigned char* from, __m128 want) {
        __m128 got;
        std::memcpy(&got, from, sizeof got);
        return _mm_castps_si128(_mm_cmpeq_ps(got, want));
    };
    for (; end - at >= 8; at += 8) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(at);
        const __m128i a = _mm_packs_epi32(same(bytes, want0), same(bytes + 16, want1));
        const __m128i b = _mm_packs_epi32(same(bytes + 32, want2), same(bytes + 48, want0));
        const __m128i c = _mm_packs_epi32(same(bytes + 64, want1), same(bytes + 80, want2));
        // One bit a value, three a shadow: bits 3k, 3k + 1 and 3k + 2 are shadow k's.
        const uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b))) |
                              (static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(c, c))) & 0xFFu) << 16;
        if (bits & (bits >> 1) & (bits >> 2) & 0x249249u) return true;
    }
    return HoldsEqualStandInShadow(at, end, x, z, radius);
}
#endif

}  // namespace

// The field gives every standing object's shadow anew whenever one moved, so the search for an
// equal one runs over all shadows so far for each one given: a long list eight at a turn.
void GameBackgroundStandIn::RegisterCircleShadow(float x, float z, float radius) {
    const StandInShadow* const begin = shadows.data();
    const StandInShadow* const end = begin + shadows.size();
#if defined(__SSE2__)
    const bool held = shadows.size() >= 16 ? LongListHoldsEqualStandInShadow(begin, end, x, z, radius)
                                           : HoldsEqualStandInShadow(begin, end, x, z, radius);
#else
    const bool held = HoldsEqualStandInShadow(begin, end, x, z, radius);
#endif
    if (held) return;  // equal shadows are one
    shadows.push_back({x, z, radius});
}

void StageStartEventRecorder::Activate(bool isExistNavigationCharacter) {
    isActive = true;
    calls.push_back(fmt::format("Activate({})", isExistNavigationCharacter));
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

void StageStartEventRecorder::SetPlayersHighDetail(bool isHigh) { calls.push_back(fmt::format("SetPlayersHighDetail({})", isHigh)); }

void StageStartEventRecorder::CreateMascot(const Engine::Vector3& position) {
    calls.push_back(fmt::format("CreateMascot({},{},{})", position.x, position.y, position.z));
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
