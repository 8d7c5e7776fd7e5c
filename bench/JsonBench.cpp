// A suspend snapshot of 60 field-object records written with the engine's JSON utility and read
// back, and beside it, in the same loop, the JSON library a user would pick doing the same work
// on the same values: nlohmann-json's own conversions, dump and parse. Counters: records per
// second of each and ratio_ours_to_nlohmann (their time over ours: above 1 ours is faster; the
// goal is at least 0.67, at most 1.5 times their time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Members.h"
#include "engine/json/JsonUtility.h"

namespace BenchJson {

// Defines a small family of save records, each described twice: by an OVANI_RECORD list for the
// engine's utility and by to_json and from_json for nlohmann. Snapshot fills the records from
// their index alone, and the two round-trip functions write every record to its own string before
// reading them all back. The benchmark first checks that both return equal records, then times
// them in turn. A new field has to go into both descriptions and into Snapshot, with a value other
// than its default, or the check cannot notice that it was lost.
enum class ObjectState : int32_t { None = 0, Move = 3, Dead = 7 };

struct ParentLink {
    std::string ParentGuid;
    int32_t ChildIndex = 0;
    bool operator==(const ParentLink&) const = default;
    OVANI_RECORD(ParentLink, Field("ParentGuid", &ParentLink::ParentGuid), Field("ChildIndex", &ParentLink::ChildIndex));
};

struct ObjectBase {
    std::string Guid;
    int32_t ObjectID = 0;
    int32_t ObjectType = 0;
    bool operator==(const ObjectBase&) const = default;
    OVANI_RECORD(ObjectBase, Field("Guid", &ObjectBase::Guid), Field("ObjectID", &ObjectBase::ObjectID),
                 Field("ObjectType", &ObjectBase::ObjectType));
};

struct ObjectSave : ObjectBase {
    // nlohmann writes an enum as its underlying integer by default, so Move becomes 3 in its text.
    ObjectState State = ObjectState::None;
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Vector3 Scale;
    float SpeedPower = 0;
    float TimeScale = 1;
    int64_t Life = 0;
    bool IsPaused = false;
    std::vector<int32_t> Flags;
    ParentLink Parent;
    // Compares the ObjectBase part first, then each member. SpeedPower and TimeScale are compared
    // exactly, so a writer that drops digits fails the benchmark's check.
    bool operator==(const ObjectSave&) const = default;
    // Base<ObjectBase>() stands for the fields of the base, which are therefore not listed again
    // here.
    OVANI_RECORD(ObjectSave, Base<ObjectBase>(), Field("State", &ObjectSave::State),
                 Field("Position", &ObjectSave::Position), Field("Rotation", &ObjectSave::Rotation),
                 Field("Scale", &ObjectSave::Scale), Field("SpeedPower", &ObjectSave::SpeedPower),
                 Field("TimeScale", &ObjectSave::TimeScale), Field("Life", &ObjectSave::Life),
                 Field("IsPaused", &ObjectSave::IsPaused), Field("Flags", &ObjectSave::Flags),
                 Field("Parent", &ObjectSave::Parent));
};

// nlohmann's conversions of the same values.
void to_json(nlohmann::json& j, const ParentLink& p) { j = {{"ParentGuid", p.ParentGuid}, {"ChildIndex", p.ChildIndex}}; }
// at throws when a key is missing and get_to when the type does not fit, so an incomplete record
// ends in an exception, not in default values.
void from_json(const nlohmann::json& j, ParentLink& p) {
    j.at("ParentGuid").get_to(p.ParentGuid);
    j.at("ChildIndex").get_to(p.ChildIndex);
}

}  // namespace BenchJson

namespace Engine {
// These overloads sit in namespace Engine because nlohmann finds them by argument-dependent
// lookup, which searches the namespace of Vector3. A braced list whose elements are all pairs
// starting with a string becomes a JSON object, not an array.
void to_json(nlohmann::json& j, const Vector3& v) { j = {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const nlohmann::json& j, Vector3& v) {
    j.at("x").get_to(v.x);
    j.at("y").get_to(v.y);
    j.at("z").get_to(v.z);
}
// nlohmann keeps floating-point numbers as double. A float widens without loss and is printed with
// the digits a double needs, so 0.1f is written as 0.10000000149011612 and narrows back to the
// same float.
void to_json(nlohmann::json& j, const Quaternion& q) { j = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
void from_json(const nlohmann::json& j, Quaternion& q) {
    j.at("x").get_to(q.x);
    j.at("y").get_to(q.y);
    j.at("z").get_to(q.z);
    j.at("w").get_to(q.w);
}
}  // namespace Engine

namespace BenchJson {

// The base's three fields are written flat, beside the record's own. The order of this list does
// not affect the text: nlohmann::json sorts its keys by default, so Flags comes first and
// TimeScale last. Position, Rotation, Scale and Parent go through the overloads above.
void to_json(nlohmann::json& j, const ObjectSave& o) {
    j = {{"Guid", o.Guid},         {"ObjectID", o.ObjectID},     {"ObjectType", o.ObjectType},
         {"State", o.State},       {"Position", o.Position},     {"Rotation", o.Rotation},
         {"Scale", o.Scale},       {"SpeedPower", o.SpeedPower}, {"TimeScale", o.TimeScale},
         {"Life", o.Life},         {"IsPaused", o.IsPaused},     {"Flags", o.Flags},
         {"Parent", o.Parent}};
}
// Fields are looked up by name, so their order in the text does not matter. The names must match
// those in to_json letter for letter.
void from_json(const nlohmann::json& j, ObjectSave& o) {
    j.at("Guid").get_to(o.Guid);
    j.at("ObjectID").get_to(o.ObjectID);
    j.at("ObjectType").get_to(o.ObjectType);
    j.at("State").get_to(o.State);
    j.at("Position").get_to(o.Position);
    j.at("Rotation").get_to(o.Rotation);
    j.at("Scale").get_to(o.Scale);
    j.at("SpeedPower").get_to(o.SpeedPower);
    j.at("TimeScale").get_to(o.TimeScale);
    j.at("Life").get_to(o.Life);
    j.at("IsPaused").get_to(o.IsPaused);
    j.at("Flags").get_to(o.Flags);
    j.at("Parent").get_to(o.Parent);
}

}  // namespace BenchJson

namespace {

using BenchJson::ObjectSave;

// Sets both the size of the snapshot and the divisor of the rates; the benchmark's name repeats
// the number.
constexpr int kRecords = 60;

std::vector<ObjectSave> Snapshot() {
    std::vector<ObjectSave> out(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        ObjectSave& o = out[static_cast<size_t>(i)];
        // Adding the index to a 12-digit number keeps every Guid at 36 characters, so all records
        // carry the same string load.
        o.Guid = "3f2b8c1e-0d4a-4b7e-9c2f-" + std::to_string(100000000000 + i);
        o.ObjectID = 28 + i % 40;
        o.ObjectType = i % 9;
        // Odd records are Move and even ones Dead. None, the default, does not occur, so a State
        // that is not restored shows up in the comparison.
        o.State = i % 2 ? BenchJson::ObjectState::Move : BenchJson::ObjectState::Dead;
        o.Position = {-5.5f + 0.37f * static_cast<float>(i % 30), 0, -6.27f + 0.21f * static_cast<float>(i)};
        o.Rotation = {0, 0.38268343f, 0, 0.92387953f};
        o.Scale = {1, 1, 1};
        o.SpeedPower = 16.5f + 0.1f * static_cast<float>(i);
        o.TimeScale = 1;
        o.Life = 20000 - 37 * i;
        o.IsPaused = i % 5 == 0;
        // The remainder keeps the shift at 19 or below, inside int32_t: record 59 gets 59, 177 and
        // 524288.
        o.Flags = {i, i * 3, 1 << (i % 20)};
        // Only multiples of 3 have a parent Guid, 20 of the 60 records, so both empty and filled
        // strings are covered.
        o.Parent = {i % 3 ? "" : "9a0c5d2e-77aa-4e1f-8b3d-" + std::to_string(200000000000 + i), i % 4};
    }
    return out;
}

// Writes all the lines before reading any, with both vectors reserved so that their growth does
// not enter the time. bytes is reset on each call and so holds the size of one snapshot.
// TheirsRoundTrip keeps the same shape, which leaves the JSON work as the difference between them.
std::vector<ObjectSave> OursRoundTrip(const std::vector<ObjectSave>& records, size_t& bytes) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const ObjectSave& r : records) lines.push_back(Engine::JsonUtility::ToJson(r));
    std::vector<ObjectSave> back;
    back.reserve(lines.size());
    bytes = 0;
    for (const std::string& line : lines) {
        bytes += line.size();
        back.push_back(Engine::JsonUtility::FromJson<ObjectSave>(line));
    }
    return back;
}

std::vector<ObjectSave> TheirsRoundTrip(const std::vector<ObjectSave>& records, size_t& bytes) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    // Builds a whole json value through to_json, then dumps it without indentation. Reading goes
    // the same way back: parse builds the value, and get fills a default-constructed record
    // through from_json.
    for (const ObjectSave& r : records) lines.push_back(nlohmann::json(r).dump());
    std::vector<ObjectSave> back;
    back.reserve(lines.size());
    bytes = 0;
    for (const std::string& line : lines) {
        bytes += line.size();
        back.push_back(nlohmann::json::parse(line).get<ObjectSave>());
    }
    return back;
}

void BM_JsonSnapshot60_SideBySide(benchmark::State& state) {
    const std::vector<ObjectSave> records = Snapshot();
    size_t ourBytes = 0, theirBytes = 0;
    // Runs before the timed loop, so it also serves as a first warm-up pass of both sides.
    if (OursRoundTrip(records, ourBytes) != records || TheirsRoundTrip(records, theirBytes) != records) {
        state.SkipWithError("a round trip changed the records");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The returned vector is a temporary that dies at the end of this statement, before the
        // next clock reading, so freeing the records counts towards each side's time.
        benchmark::DoNotOptimize(OursRoundTrip(records, ourBytes).size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(TheirsRoundTrip(records, theirBytes).size());
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    // Records handled by each side. With 1,000 iterations that is 60,000; if ours took 0.3 s and
    // theirs 0.45 s, the rates are 200,000 and about 133,333 a second and the ratio is 1.5.
    const double n = static_cast<double>(state.iterations()) * kRecords;
    const double o = std::chrono::duration<double>(ours).count();
    const double t = std::chrono::duration<double>(theirs).count();
    state.counters["ours_records_per_s"] = o > 0 ? n / o : 0;
    state.counters["nlohmann_records_per_s"] = t > 0 ? n / t : 0;
    state.counters["ratio_ours_to_nlohmann"] = o > 0 ? t / o : 0;
    state.counters["our_bytes"] = static_cast<double>(ourBytes);
    state.counters["their_bytes"] = static_cast<double>(theirBytes);
}
// The time the library prints for an iteration covers both round trips together; the counters tell
// them apart.
BENCHMARK(BM_JsonSnapshot60_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
