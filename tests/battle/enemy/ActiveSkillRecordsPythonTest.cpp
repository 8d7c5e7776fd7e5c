// The resume lines of the charging and stacked enemies read by an independent JSON reader
// (python3's json) and written by it, and a line of the plain enemy refused as theirs.
#include <gtest/gtest.h>

#include <string>

#include "battle/enemy/EnemyDarumaBodyBaseController.h"
#include "battle/enemy/EnemyDarumaHeadBaseController.h"
#include "battle/enemy/EnemyWeaknessBaseController.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "serialization/ExternalTool.h"

namespace {

using namespace Ovani::Battle;

// Runs body as a python3 script with the parsed line bound to r, and gives back what it prints,
// including print's trailing newline. The temp file lives until the function returns, so the
// script can still open it.
std::string Python(const std::string& text, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(text);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

// python's own text of the line: reversed key order, one value changed, a key we do not declare.
std::string Theirs(const std::string& text, const std::string& key, const std::string& value) {
    // The value is pasted in as Python source, so "2" becomes a number, and a string would need
    // its own quotes. Only the top-level keys are reversed; nested objects and lists keep their
    // order.
    return Python(text, "r = dict(reversed(list(r.items())))\nr['" + key + "'] = " + value + "\nr['Unknown'] = [1, 2]\nprint(json.dumps(r))\n");
}

TEST(ActiveSkillRecordsPython, TheCountdownAndWeaknessLinesReadBothWays) {
    WeaknessBaseInterruptedData ours;
    ours.objectState = 11;
    ours.life = 1750;
    ours.isReservationOneTimeActiveSkill = true;
    ours.activeExecTimer = 2.5f;
    ours.blinkState = 1;
    ours.isUsedFirstMarker = true;
    ours.isUsedSecondMerker = false;
    ours.useActiveSkillInfoIndex = 1;
    const std::string text = Engine::JsonUtility::ToJson(ours);
    // Python prints True and False only for JSON booleans, so flags written as 0 or 1 would fail
    // here. Reading life from r also shows that it sits at the same level as the skill fields.
    EXPECT_EQ(Python(text, "print(r['isReservationOneTimeActiveSkill'], r['activeExecTimer'], r['blinkState'], r['isUsedFirstMarker'],"
                           " r['isUsedSecondMerker'], r['useActiveSkillInfoIndex'], r['life'])\n"),
              "True 2.5 1 True False 1 1750\n");
    const auto read = Engine::JsonUtility::FromJson<WeaknessBaseInterruptedData>(Theirs(text, "blinkState", "2"));
    WeaknessBaseInterruptedData expected = ours;
    expected.blinkState = 2;
    // Comparing the rewritten text covers every serialized field at once: blinkState must become 2
    // and nothing else may move, despite the reversed keys and the extra one.
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(expected));
    EXPECT_TRUE(InterruptedLineHasKey(text, "activeExecTimer"));
    EXPECT_TRUE(InterruptedLineHasKey(text, "isUsedFirstMarker"));
}

TEST(ActiveSkillRecordsPython, TheStackLinesReadBothWays) {
    DarumaHeadBaseInterruptedData head;
    head.groundHeight = 3.0f;
    head.childParamData = {{33, {92002, 4, 5}}, {34, {92003, 1, 1}}};
    const std::string text = Engine::JsonUtility::ToJson(head);
    // The expected 3 without a fraction pins how a whole float is written: 3.0 in the text would
    // print as 3.0.
    EXPECT_EQ(Python(text, "print(r['groundHeight'], [(c['objectId'], c['childParameter']['EnemyParameterTableID'],"
                           " c['childParameter']['Level'], c['childParameter']['LevelAtk']) for c in r['childParamData']])\n"),
              "3 [(33, 92002, 4, 5), (34, 92003, 1, 1)]\n");
    const auto read = Engine::JsonUtility::FromJson<DarumaHeadBaseInterruptedData>(Theirs(text, "groundHeight", "1.5"));
    EXPECT_FLOAT_EQ(read.groundHeight, 1.5f);
    ASSERT_EQ(read.childParamData.size(), 2u);
    // List order carries meaning here: entry 1 must still be object 34 after the round trip.
    EXPECT_EQ(read.childParamData[1].objectId, 34);
    EXPECT_EQ(read.childParamData[0].childParameter.Level, 4u);

    DarumaBodyBaseInterruptedData body;
    body.groundHeight = 2.0f;
    const auto bodyRead =
        Engine::JsonUtility::FromJson<DarumaBodyBaseInterruptedData>(Theirs(Engine::JsonUtility::ToJson(body), "groundHeight", "0.5"));
    // 0.5 differs from the 2.0 that was written, so it can only come from Python's text.
    EXPECT_FLOAT_EQ(bodyRead.groundHeight, 0.5f);
}

TEST(ActiveSkillRecordsPython, APlainEnemyLineIsNoneOfTheirs) {
    const std::string plain = Engine::JsonUtility::ToJson(EnemyInterruptedData{});
    for (const char* key : {"activeExecTimer", "isUsedFirstMarker", "childParamData", "groundHeight"}) {
        EXPECT_FALSE(InterruptedLineHasKey(plain, key)) << key;
    }
    // Text that does not parse, and valid JSON whose root is an array, must both answer false
    // without throwing.
    EXPECT_FALSE(InterruptedLineHasKey("not json", "activeExecTimer"));
    EXPECT_FALSE(InterruptedLineHasKey("[1,2]", "activeExecTimer"));
}

}  // namespace
