// The registry reads each creation parameter into the storage its kind's last one left.
#include "battle/field/CreateParamRoom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Record {
    std::string text;
    int n = 0;
};

// As a kind's reading does: what the parameter came holding is the room for the new one.
void Read(std::any& param, Record value) {
    std::any room = std::move(param);
    param.reset();
    Ovani::HoldParam(param, room, std::move(value));
}

TEST(CreateParamRoom, AKindsNextParameterTakesTheStorageItsLastLeftAndAnotherTypeItsOwn) {
    std::any kept;
    const Record* storage = nullptr;
    {
        Ovani::CreateParamRoom build(&kept);
        EXPECT_FALSE(build.param.has_value());
        Read(build.param, {"a text longer than a string's own buffer", 1});
        storage = std::any_cast<Record>(&build.param);
    }
    EXPECT_EQ(std::any_cast<Record>(&kept), storage);  // given back when the build ends
    {
        Ovani::CreateParamRoom build(&kept);
        EXPECT_FALSE(kept.has_value());
        Read(build.param, {"second", 2});
        EXPECT_EQ(std::any_cast<Record>(&build.param), storage);
        EXPECT_EQ(std::any_cast<Record>(build.param).text, "second");
        EXPECT_EQ(std::any_cast<Record>(build.param).n, 2);
        // A parameter of another type is new storage; the room it came with stays as it was.
        std::any room = std::move(build.param);
        build.param.reset();
        Ovani::HoldParam(build.param, room, std::string("other"));
        EXPECT_EQ(std::any_cast<std::string>(build.param), "other");
        EXPECT_EQ(std::any_cast<Record>(&room), storage);
    }
    EXPECT_EQ(std::any_cast<std::string>(kept), "other");
}

// A build without a record (a child its parent makes) reads nothing and leaves the kind's kept
// parameter to the next build that has one.
TEST(CreateParamRoom, ABuildWithoutARecordLeavesTheRoomToTheNextBuildWithOne) {
    std::any kept;
    const std::optional<std::string> record = "{}";
    const Record* storage = nullptr;
    {
        Ovani::CreateParamRoom build(&kept, record);
        Read(build.param, {"a text longer than a string's own buffer", 1});
        storage = std::any_cast<Record>(&build.param);
    }
    for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        Ovani::CreateParamRoom build(&kept, none);
        EXPECT_FALSE(build.param.has_value());
        EXPECT_EQ(std::any_cast<Record>(&kept), storage);
        // As a kind's reading of no record does.
        std::any room = std::move(build.param);
        build.param.reset();
    }
    EXPECT_EQ(std::any_cast<Record>(&kept), storage);
    Ovani::CreateParamRoom next(&kept, record);
    Read(next.param, {"next", 2});
    EXPECT_EQ(std::any_cast<Record>(&next.param), storage);
}

TEST(CreateParamRoom, ABuildInsideAnotherOfItsKindKeepsItsOwnAndTheFirstGivenBackStays) {
    std::any kept = Record{"kept", 1};
    {
        Ovani::CreateParamRoom outer(&kept);
        Read(outer.param, {"outer", 2});
        {
            Ovani::CreateParamRoom inner(&kept);
            EXPECT_FALSE(inner.param.has_value());  // the room is the outer build's
            Read(inner.param, {"inner", 3});
        }
        // The inner build's end filled the room; the outer's parameter is untouched.
        EXPECT_EQ(std::any_cast<Record>(kept).text, "inner");
        EXPECT_EQ(std::any_cast<Record>(outer.param).text, "outer");
    }
    EXPECT_EQ(std::any_cast<Record>(kept).text, "inner");
    Ovani::CreateParamRoom none(nullptr);  // a kind without a room reads into new storage
    Read(none.param, {"alone", 4});
    EXPECT_EQ(std::any_cast<Record>(none.param).n, 4);
}

}  // namespace
