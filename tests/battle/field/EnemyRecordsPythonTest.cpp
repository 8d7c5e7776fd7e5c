// The enemy's two text records read by an independent JSON reader (python3's json) and written
// by it: the creation record that travels in the create event (slot form, empty parent) and the
// enemy's resume line with its turn attacks' countdowns.
#include <gtest/gtest.h>

#include <string>

#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectSetUp.h"
#include "engine/json/JsonUtility.h"
#include "serialization/ExternalTool.h"

namespace {

using Ovani::EnemyCreateParam;
using Ovani::Battle::EnemyInterruptedData;
namespace Lines = Ovani::Battle::InterruptedLines;

std::string Python(const std::string& text, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(text);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST(EnemyRecordsPython, TheCreateRecordReadsAndIsReadBothWays) {
    EnemyCreateParam ours;
    ours.EnemyGroupIndex = 2;
    ours.EnemyRootDataIndex = 1;
    ours.EnemySlotIndex = 3;
    ours.EnemyParameterTableID = 9011;
    ours.Level = 7;
    ours.LevelAtk = 5;
    ours.ChildOffsetPosition = Engine::Vector3(0.5f, 0.0f, -1.25f);
    ours.IsMovePaused = true;
    ours.ObjectRandSeed = -42;
    const std::string text = Engine::JsonUtility::ToJson(ours);
    // The slot is named, never its arrays; the parent is empty text.
    EXPECT_EQ(Python(text, "print(r['EnemyGroupIndex'], r['EnemyRootDataIndex'], r['EnemySlotIndex'], "
                           "r['EnemyParameterTableID'], r['Level'], r['LevelAtk'], repr(r['ParentGuid']), "
                           "r['ChildOffsetPosition'], r['IsMovePaused'], r['ObjectRandSeed'], "
                           "sorted(k for k in r if 'Array' in k or 'Attack' in k))\n"),
              "2 1 3 9011 7 5 '' {'x': 0.5, 'y': 0, 'z': -1.25} True -42 []\n");

    // python's own text: another key order and a key we do not declare.
    const std::string theirs = Python(text, "r = dict(reversed(list(r.items())))\n"
                                            "r['EnemySlotIndex'] = 0\nr['Level'] = 99\nr['Unknown'] = [1, 2]\n"
                                            "print(json.dumps(r))\n");
    EnemyCreateParam read;
    std::string why;
    ASSERT_TRUE(Ovani::ParseCreateParam(theirs, read, why)) << why;
    EnemyCreateParam expected = ours;
    expected.EnemySlotIndex = 0;
    expected.Level = 99;
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(expected));
}

TEST(EnemyRecordsPython, TheResumeLineReadsAndIsReadBothWays) {
    EnemyInterruptedData ours;
    ours.Level = 3;
    ours.ParameterTableID = 9012;
    ours.enemyFlags = 2049;
    ours.GroupIndex = 1;
    ours.RootIndex = 0;
    ours.RootDataIndex = 2;
    ours.SlotIndex = 2;
    ours.AttackPower = 250;
    ours.LastBuffTurn = 1;
    Ovani::BattlePorts::TurnAttackWorkInterruptedData work;
    work.countDownToShot = 2;
    work.remainingShot = -2;
    work.TargetGroupIndexes = {0, 1};
    ours.TurnAttackWorkArray = {work, work};
    ours.TurnAttackWorkArray[1].countDownToShot = 0;
    ours.TurnAttackWorkArray[1].remainingShot = 1;
    const std::string line = Lines::ToLine(ours);
    EXPECT_EQ(Python(line, "print(r['Level'], r['ParameterTableID'], r['enemyFlags'], r['GroupIndex'], r['RootDataIndex'], "
                           "r['AttackPower'], r['LastBuffTurn'], [(w['countDownToShot'], w['remainingShot'], "
                           "w['TargetGroupIndexes']) for w in r['TurnAttackWorkArray']])\n"
                           "keys = list(r)\nprint(keys[keys.index('RootDataIndex') + 1], r['SlotIndex'])\n"),
              "3 9012 2049 1 2 250 1 [(2, -2, [0, 1]), (0, 1, [0, 1])]\nSlotIndex 2\n");
    // A line written before the slot was kept has none: it reads as not recorded.
    EXPECT_EQ(Lines::ReadEnemy(Python(line, "del r['SlotIndex']\nprint(json.dumps(r))\n")).SlotIndex, -1);

    // python changes a countdown and the flags and writes the line in its own key order.
    const std::string theirs = Python(line, "r['TurnAttackWorkArray'][0]['countDownToShot'] = 5\n"
                                            "r['enemyFlags'] = 2051\n"
                                            "print(json.dumps(dict(sorted(r.items()))))\n");
    const EnemyInterruptedData read = Lines::ReadEnemy(theirs);
    EnemyInterruptedData expected = ours;
    expected.TurnAttackWorkArray[0].countDownToShot = 5;
    expected.enemyFlags = 2051;
    EXPECT_EQ(Lines::ToLine(read), Lines::ToLine(expected));
    // A line that is not an enemy's record is refused, not half read.
    EXPECT_THROW(Lines::ReadEnemy(Python(line, "r['TurnAttackWorkArray'] = 'none'\nprint(json.dumps(r))\n")),
                 Engine::JsonException);
}

}  // namespace
