#pragma once
// The editor-made tables of the field objects beside the object pool's own (ObjectTable and
// PreloadObjectTable, assets/objectpool/PoolTables.h): the colours of each attribute, the ball
// templates, the movement records of objects, and the visibility check of an object's parts.
#include <cstdint>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "assets/tables/TableBase.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class DataAssetFactories;
}

namespace Ovani {

enum class EasingID : int32_t;

// One colour set per attribute: the ball's marker and particles, a vanish effect's tint.
struct BallColorTableEntity : TableEntityBase<AttributeID> {
    Engine::Color BeginBlinkColor{1, 1, 1, 1};
    Engine::Color EndBlinkColor{1, 1, 1, 1};  // not read
    Engine::Color JustStartColor{1, 1, 1, 1};
    Engine::Color JustEndColor{1, 1, 1, 1};
};
struct BallColorTable : TableBase<BallColorTableEntity, AttributeID> {
    using TableBase::TableBase;
};

// The ball templates by object id; no battle rule reads it.
struct BallTableEntity : TableEntityBase<ObjectID> {
    Engine::AssetReference Template;
    bool IsReflect = false;
};
struct BallTable : TableBase<BallTableEntity, ObjectID> {
    using TableBase::TableBase;
};

// A scripted move of an object; no battle rule reads these (the enemies and placement objects
// have move parameters of their own).
struct ObjectMoveParam {
    float waitTime = 0.0f;
    float moveTime = 0.0f;
    EasingID ease{};
    ObjectMeveSpaceTypeID moveSpace = ObjectMeveSpaceTypeID::Local;
    Engine::Vector3 position;
    Engine::Vector3 rotation;
};
struct ObjectMoveItem {
    bool isLoop = false;
    std::vector<ObjectMoveParam> moveParams;
};
struct ObjectPostion {
    Engine::Vector3Int position, rotation, speed;
    void UpdatePosition(int /*deltaTime*/) {}
};

// A part of an object that may be out of every camera's sight; the object is drawn only while
// all its parts are seen. Headless, a part is seen until told otherwise.
class ObjectDrawCheckController : public Engine::Component {
public:
    bool IsVisible() const { return isVisible; }
    void OnBecameVisible() { isVisible = true; }
    void OnBecameInvisible() { isVisible = false; }

private:
    bool isVisible = true;
};

// Registers the JSON readers of the tables above under their class names.
void RegisterFieldObjectTables(Engine::DataAssetFactories& factories);

}  // namespace Ovani
