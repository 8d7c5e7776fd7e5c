/*
 * Turns master-data rows and plain numbers into what card screens show: grade bonus totals, the
 * level an experience total reaches, stats at a level, and search text folded to one spelling. The
 * grade and level calculations come in pairs: one overload looks the rows up in the master data,
 * the other does the arithmetic on them and copes with null rows. The stats share the float
 * helpers GrowthBase and CeilToU32. Nothing is kept between calls; grade and level results are
 * reset before they are filled, so an object can be reused.
 */
#include "data/user/collections/UserCardUtil.h"

#include <cmath>
#include <limits>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf8.h"

namespace Ovani::Utility {

void ClientUserCardGradeBonus::Initialize(const Master::RecordList<Master::CardGradeBonus>* rows, uint32_t maxGrade,
                                          uint32_t grade) {
    Bonus = grade;
    CharmSlotCount = 0;
    MaxBonus = maxGrade;
    MaxCharmSlotCount = 0;
    if (!rows) return;
    // The grade itself counts towards the bonus, and the rows add to it. Grade 2 of 4 with four
    // rows of rate 1 gives Bonus 2 + 1 + 1 = 4 and MaxBonus 4 + 4 = 8. Row order does not matter,
    // since each row is tested by its own Grade.
    for (const auto& row : *rows) {
        if (!row) continue;
        if (row->Grade <= grade) {
            Bonus += row->QuestBonusRewardRate;
            CharmSlotCount += row->CharmSlot;
        }
        MaxBonus += row->QuestBonusRewardRate;
        MaxCharmSlotCount += row->CharmSlot;
    }
}

void ClientUserCardGradeBonus::Initialize(const Master::MasterDataManager& master, uint32_t cardId, uint32_t grade) {
    auto card = master.GetCard(cardId);
    // An unknown card still reports its grade as Bonus, with no slots and both maxima at 0.
    if (!card) {
        Initialize(nullptr, 0, grade);
        return;
    }
    auto cap = master.GetCardGrade(card->Rarity);
    auto rows = master.GetCardGradeBonuses(card->GradeBonusGroupId);
    Initialize(rows.get(), cap ? cap->MaxGrade : 0, grade);
}

void UserCardUtil::CalculateLevel(const Master::MasterDataManager& master, uint32_t rarity, uint64_t exp,
                                  ClientUserCardLevel& level) {
    auto levels = master.GetCardLevels(rarity);
    auto max = master.GetCardMaxLevel(rarity);
    // Static, so that the reference below has an empty table to bind to when the rarity has no
    // levels; the other overload then logs and falls back to level 1.
    static const Master::RecordList<Master::CardLevel> none;
    const auto& rows = levels ? *levels : none;
    uint32_t maxLevel = max ? max->MaxLevel : (rows.empty() || !rows.back() ? 0 : rows.back()->Level);
    CalculateLevel(rows, maxLevel, exp, level);
}

// With levels 1, 2, 3 at 0, 100, 300 and a maximum of 3, exp 150 reaches level 2: span 200, 150 to
// the next level and 150 to the maximum. Exp 350 reaches level 3: span 0 and 50 over.
void UserCardUtil::CalculateLevel(const Master::RecordList<Master::CardLevel>& levels, uint32_t maxLevel, uint64_t exp,
                                  ClientUserCardLevel& level) {
    level = ClientUserCardLevel{};
    const Master::CardLevel* p = nullptr;
    const Master::CardLevel* first = nullptr;
    for (const auto& row : levels) {
        if (!row) continue;
        if (!first) first = row.get();
        // The last row that fits wins, without an early exit, so the rows must ascend by Exp.
        if (row->Exp <= exp) p = row.get();
    }
    // Looks up by Level rather than by index, because null rows or gaps would shift the positions.
    auto find = [&](uint32_t lv) -> const Master::CardLevel* {
        for (const auto& row : levels) {
            if (row && row->Level == lv) return row.get();
        }
        return nullptr;
    };
    if (!p) {
        // Broken master data: no threshold at or below this experience. Show the first level
        // with nothing to go rather than reading past the table.
        Engine::Debug::LogError("[UserData] no card level at or below exp " + std::to_string(exp));
        level.level = first ? first->Level : 1;
        // A maximum of 0 takes the shown level, so that IsMaxLevel holds.
        level.maxLevel = maxLevel != 0 ? maxLevel : level.level;
        return;
    }
    const Master::CardLevel* x = find(maxLevel);
    if (!x) x = p;  // the maximum level has no row: the reached row stands in for it
    const bool atMax = p->Level >= maxLevel;
    const Master::CardLevel* q = atMax ? x : find(p->Level + 1);
    // A gap after the reached level makes the row its own successor, which leaves both the span
    // and the remainder at 0.
    if (!q) q = p;
    level.level = p->Level;
    level.maxLevel = maxLevel;
    // These differences are unsigned: without the comparisons, rows out of order or a level above
    // the maximum would wrap to huge numbers.
    level.nextLevelExp = q->Exp >= p->Exp ? q->Exp - p->Exp : 0;
    if (atMax) {
        level.nextLevelRemainingExp = 0;
        level.overExp = exp >= x->Exp ? exp - x->Exp : 0;
        level.maxLevelRemainingExp = 0;
    } else {
        level.nextLevelRemainingExp = q->Exp >= exp ? q->Exp - exp : 0;
        level.overExp = 0;
        level.maxLevelRemainingExp = x->Exp >= exp ? x->Exp - exp : 0;
    }
}

namespace {

// rarity × (level − 1) in unsigned 32 bits, then widened to single; a level below 1 counts as 1.
float GrowthBase(uint32_t level, uint32_t rarity) {
    // Without the test, level 0 would wrap to 4294967295 steps.
    const uint32_t steps = level > 0 ? level - 1 : 0;
    return static_cast<float>(static_cast<uint32_t>(rarity * steps));
}

// Ceiling into unsigned 32 bits; values the type cannot hold are clamped rather than converted
// (the conversion of an out-of-range float is undefined).
uint32_t CeilToU32(float value) {
    const float c = std::ceil(value);
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(c >= 0.0f)) return 0;
    // The bound is 2^32, which a float holds exactly; the largest uint32_t value would itself
    // round up to it.
    if (c >= 4294967296.0f) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(c);
}

// base + rarity × (level − 1) × 5 × factor ÷ personality; a personality of 0 (broken master data)
// gives no growth rather than an infinity whose conversion is undefined.
uint32_t DividedGrowth(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t base, float factor, const char* stat) {
    // One operation per statement fixes the order of rounding. Regrouping the factors could change
    // the last bits, and the ceiling can turn that into a whole point. Here a higher personality
    // means less growth: level 11, rarity 4, personality 100 and factor 200 give 40 × 5 × 200 ÷
    // 100 = 400 over the base.
    float term = 0.0f;
    if (personality != 0) {
        term = GrowthBase(level, rarity);
        term = term * 5.0f;
        term = term * factor;
        term = term / static_cast<float>(personality);
    } else {
        Engine::Debug::LogError(std::string("[UserData] card personality 0: no growth for ") + stat);
    }
    return CeilToU32(term + static_cast<float>(base));
}

}  // namespace

// Personality multiplies here, so 0 needs no guard. Level 11, rarity 4, personality 121 and base
// 300 give 40 × 5 × 121 ÷ 250 = 96.8, and the sum 396.8 is raised to 397. The ceiling comes after
// the base is added.
uint32_t UserCardUtil::CalculateAttack(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseAttack) {
    float term = GrowthBase(level, rarity);
    term = term * 5.0f;
    term = term * static_cast<float>(personality);
    term = term / 250.0f;
    return CeilToU32(term + static_cast<float>(baseAttack));
}

uint32_t UserCardUtil::CalculateBallTime(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseBallTime) {
    return DividedGrowth(level, rarity, personality, baseBallTime, 200.0f, "ball time");
}

uint32_t UserCardUtil::CalculateHp(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseHp) {
    return DividedGrowth(level, rarity, personality, baseHp, 12000.0f, "HP");
}

float UserCardUtil::BallTimeSec(uint32_t ballTime) {
    // 1279 becomes 12.79, then 127.9, cut to 127 and returned as 12.7.
    const float seconds = static_cast<float>(ballTime) / 100.0f;
    return static_cast<float>(std::trunc(static_cast<double>(seconds) * 10.0) / 10.0);
}

namespace {

// A decoded sequence fills at most 21 bits, so the top bit cannot collide with a real code point.
constexpr char32_t kRawByte = 0x80000000u;

// The next code point; a malformed byte comes back marked kRawByte and is kept as it is.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length; 0 marks a stray continuation byte or an impossible
    // lead. The caller must pass i inside the text.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return kRawByte | b;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + k]);
        if ((cont >> 6) != 0x2) {
            // Only the lead byte is consumed, so the bytes after it are tried again as starts of
            // their own and a valid character behind a broken one survives.
            ++i;
            return kRawByte | b;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += len;
    return c;
}

}  // namespace

std::string UserCardUtil::ConvertSearchKeyword(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        // Tested first, so that a marked byte is copied unchanged and never reaches the range
        // checks or the encoder.
        if (c & kRawByte) {
            out.push_back(static_cast<char>(c & 0xFF));
            continue;
        }
        if (c == U' ' || c == U'\t' || c == 0x3000) continue;
        // Must come before the lower-casing: full-width A (U+FF21) becomes U+0041 here and then a.
        // The hiragana step is independent: U+3042 plus 0x60 is U+30A2.
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;         // full-width ASCII
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;           // hiragana to katakana
        Engine::Utf8::Append(out, c);
    }
    return out;
}

}  // namespace Ovani::Utility
