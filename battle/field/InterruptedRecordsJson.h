#pragma once
// What the engine's JSON needs to write and read the suspend records: include it (in place of
// the JSON utility) where a record that extends the ones of InterruptedRecords.h is written.
#include "battle/field/InterruptedRecords.h"
#include "engine/json/JsonUtility.h"

// The steps inside a movement's snapshot are written under their table names.
template <>
struct Engine::Json::ValueMembers<Ovani::Table::MoveParam> {
    static auto Get() {
        using namespace ::Engine::RecordDecl;
        using P = Ovani::Table::MoveParam;
        return std::make_tuple(Field("WaitTime", &P::WaitTime), Field("MoveTime", &P::MoveTime), Field("Ease", &P::Ease),
                               Field("MoveSpaceTypeID", &P::MoveSpaceTypeID), Field("Position", &P::Position),
                               Field("Rotation", &P::Rotation), Field("SoundID", &P::SoundID));
    }
};
