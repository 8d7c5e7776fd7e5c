// Feeds arbitrary text to the engine's JSON reader as a creation parameter from a peer would
// arrive. A read may refuse the text with a JsonException; it must never crash, it must leave
// the target as it was when it refuses, and what it accepts must write a text that reads back
// to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Members.h"
#include "engine/json/JsonUtility.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

enum class Kind : int32_t { None = 0, Ball = 28, Item = 14 };

struct Link {
    std::string ParentGuid;
    uint8_t Slot = 0;
    OVANI_RECORD(Link, Field("ParentGuid", &Link::ParentGuid), Field("Slot", &Link::Slot));
};

struct ObjectParam {
    std::string Guid;
    Kind ObjectID = Kind::None;
    OVANI_RECORD(ObjectParam, Field("Guid", &ObjectParam::Guid), Field("ObjectID", &ObjectParam::ObjectID));
};

// The member kinds creation parameters hold.
struct CreateParam : ObjectParam {
    int32_t OrderIndex = 0;
    uint32_t PlayerId = 0;
    int64_t Life = 0;
    float Speed = 0;
    double Rate = 0;
    bool IsReturn = false;
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Color Colour;
    std::vector<int32_t> Skills;
    std::vector<Engine::Vector3> Path;
    std::vector<Link> Children;
    Link Parent;
    OVANI_RECORD(CreateParam, Base<ObjectParam>(), Field("OrderIndex", &CreateParam::OrderIndex),
                 Field("PlayerId", &CreateParam::PlayerId), Field("Life", &CreateParam::Life),
                 Field("Speed", &CreateParam::Speed), Field("Rate", &CreateParam::Rate),
                 Field("IsReturn", &CreateParam::IsReturn), Field("Position", &CreateParam::Position),
                 Field("Rotation", &CreateParam::Rotation), Field("Colour", &CreateParam::Colour),
                 Field("Skills", &CreateParam::Skills), Field("Path", &CreateParam::Path),
                 Field("Children", &CreateParam::Children), Field("Parent", &CreateParam::Parent));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::JsonUtility::FromJson;
    using Engine::JsonUtility::FromJsonOverwrite;
    using Engine::JsonUtility::ToJson;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::JsonLimits limits{16384, 16, 256};

    CreateParam target;
    target.Guid = "before";
    target.Skills = {1, 2, 3};
    const std::string before = ToJson(target);
    try {
        FromJsonOverwrite(text, target, limits);
    } catch (const Engine::JsonException&) {
        Check(ToJson(target) == before);
        return 0;
    }
    const std::string once = ToJson(FromJson<CreateParam>(text, limits));
    const std::string twice = ToJson(FromJson<CreateParam>(once));
    Check(once == twice);
    return 0;
}
