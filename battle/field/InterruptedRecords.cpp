// The JSON of the suspend records is instantiated here (and for the enemy kinds' own records,
// which extend them, in the kinds).
#include "battle/field/InterruptedRecords.h"

#include "battle/field/InterruptedRecordsJson.h"
#include "engine/json/JsonScratch.h"

namespace Ovani::Battle {

// Defined where InterruptedRecordsJson.h is included, since the steps inside the movement need its
// ValueMembers specialization.
std::string CharacterMoveInterruptedData::ToJson(const CharacterMoveInterruptedData& data) {
    return Engine::JsonUtility::ToJson(data);
}

CharacterMoveInterruptedData CharacterMoveInterruptedData::FromJson(std::string_view text) {
    return Engine::JsonUtility::FromJson<CharacterMoveInterruptedData>(text);
}

void ObjectInterruptedData::SetTransform(const Engine::Vector3& p, const Engine::Quaternion& r,
                                         const Engine::Vector3& s) {
    position = {p.x, p.y, p.z};
    // The file puts w first, while the Quaternion built in Rotation takes it last, so the two
    // index orders must change together.
    rotation = {r.w, r.x, r.y, r.z};
    scale = {s.x, s.y, s.z};
}

namespace {
// A line may carry fewer numbers than expected; each missing one takes the fallback, and extra
// ones are ignored.
float At(const std::vector<float>& v, size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }
}  // namespace

Engine::Vector3 ObjectInterruptedData::Position() const {
    return {At(position, 0, 0), At(position, 1, 0), At(position, 2, 0)};
}

// Identity is stored as 1, 0, 0, 0 and comes back as x 0, y 0, z 0, w 1. An empty list gives the
// same, through the fallback of 1 for w.
Engine::Quaternion ObjectInterruptedData::Rotation() const {
    return {At(rotation, 1, 0), At(rotation, 2, 0), At(rotation, 3, 0), At(rotation, 0, 1)};
}

// Falls back to 1 per axis, so a missing entry leaves the size unchanged instead of flattening the
// object.
Engine::Vector3 ObjectInterruptedData::Scale() const { return {At(scale, 0, 1), At(scale, 1, 1), At(scale, 2, 1)}; }

namespace InterruptedLines {

using Engine::JsonUtility::FromJson;
using Engine::JsonUtility::FromJsonKept;
using Engine::JsonUtility::ToJson;

// The overload follows the static type: a record passed through a base reference is written with
// the base's fields only.
std::string ToLine(const InterruptedData& record) { return ToJson(record); }
std::string ToLine(const ObjectInterruptedData& record) { return ToJson(record); }
std::string ToLine(const PlayerInterruptedData& record) { return ToJson(record); }
std::string ToLine(const ItemInterruptedData& record) { return ToJson(record); }
std::string ToLine(const EnemyInterruptedData& record) { return ToJson(record); }

// OriginText gets its own copy of the whole line, since the view does not own its text. After
// ReadBase on an enemy's line, the keys it skipped are therefore still there to be read as the
// fuller type.
template <class T>
T Read(std::string_view line) {
    T record = FromJson<T>(line);
    record.OriginText = std::string(line);
    return record;
}

InterruptedData ReadBase(std::string_view line) { return Read<InterruptedData>(line); }
ObjectInterruptedData ReadObject(std::string_view line) { return Read<ObjectInterruptedData>(line); }
PlayerInterruptedData ReadPlayer(std::string_view line) { return Read<PlayerInterruptedData>(line); }
ItemInterruptedData ReadItem(std::string_view line) { return Read<ItemInterruptedData>(line); }
EnemyInterruptedData ReadEnemy(std::string_view line) { return Read<EnemyInterruptedData>(line); }

std::string ToText(const ItemCreateParam& param) { return ToJson(param); }
// Does not go through Read, as ItemCreateParam has no OriginText to fill.
ItemCreateParam ReadItemCreateParam(std::string_view text) {
    static constexpr Engine::JsonLimits kParamLimits{1024, 4, 16};
    // The kept document: a creation event's handler has just checked this text.
    return FromJsonKept<ItemCreateParam>(text, kParamLimits);
}

}  // namespace InterruptedLines
}  // namespace Ovani::Battle
