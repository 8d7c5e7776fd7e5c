/*
 * Turns the counts of one run into a list of figures and renders that list as text or JSON.
 * CoverageFigures sets each catalogue beside its family of counts and splits it into reached and
 * missing entries. CoverageText and CoverageJson both start from that list, cut it short when
 * there is no room, and then add the sounds, which have no catalogue and are read straight from
 * the counts. The order of the figures is shared by the labels, the room cut-off and the list
 * itself.
 */
#include "CoverageReport.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "RunTrace.h"
#include "battle/enemyskill/EnemySkillActuators.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStateID.h"
#include "net/room/AppNetworkEvents.h"

namespace OvaniClient {

namespace {

using Family = Engine::Coverage::Family;

// The figures from this one on are the room's.
constexpr size_t kRoomFigures = 5;

// The states a play snapshot records, one per save point.
constexpr std::array<Ovani::GameStateID, 10> kSavePoints{
    Ovani::GameStateID::ServiceShot,     Ovani::GameStateID::ServiceShotWait, Ovani::GameStateID::WaitWaveResult,
    Ovani::GameStateID::PlayerChange,    Ovani::GameStateID::ItemAppear,      Ovani::GameStateID::ItemNextPosition,
    Ovani::GameStateID::Continue,        Ovani::GameStateID::ContinueYes,     Ovani::GameStateID::WaitBossDead,
    Ovani::GameStateID::BossDead,
};

// The steps of the battle's presentation counted as pieces, each named where it runs.
constexpr std::array<std::string_view, 24> kPieces{
    "BallBackPosition", "CameraTargetOfBallInPlay", "MarkerEffect",     "StageStartEvent", "PlayerChangeEvent",
    "ResultEvent",      "CardIllustManager",        "CharacterCutIns", "CharacterCutInLent", "Mascot",
    // The cut-ins: the special move's card illustration, and the lines the cut-ins say.
    "SpecialMoveCardIllust", "CutInVoices",
    // The enemies' marks and effects.
    "EnemyLifeGauge", "EnemyTargetMarker", "EnemyAttentionIcon", "EnemyDeathIcon", "EnemyDamageFlash",
    "EnemyHealNumber", "EnemyEffectFlight", "EnemyEventMove", "EnemyEventEscape", "EnemyTurnSkillInfo",
    // An enemy's renderer painted in its own copy of its attribute's material, and a part of the
    // model of an effect it makes (the baku's hat, the bomb bumpo's bomb) painted so.
    "EnemyAttributeMaterial", "EnemyEffectAttributeMaterial",
};

// The room's event codes: the barrier arrival, the developer comparison and the game events
// 1000-1080 (the batch that carries them is the transport's, not an event of its own).
std::vector<int> EventCatalogue() {
    std::vector<int> codes{static_cast<int>(Ovani::AppNetworkEventCode::StartWaitingState),
                           static_cast<int>(Ovani::AppNetworkEventCode::DebugCompare)};
    // The upper bound is included, so 1000 to 1080 gives 81 codes, and the two above bring the
    // catalogue to 83.
    for (int code = 1000; code <= static_cast<int>(Ovani::AppNetworkEventCode::RandaDamage); ++code) codes.push_back(code);
    return codes;
}

CoverageFigure Named(std::string name, const std::vector<std::string>& catalogue,
                     const std::map<std::string, uint64_t, std::less<>>& counts) {
    CoverageFigure f{std::move(name), {}, {}};
    // The conditional picks the list to append to, so each entry lands in exactly one of them, in
    // catalogue order, and of() equals the catalogue's size. Being a key in the counts is enough,
    // whatever the number. A counted name that the catalogue lacks is dropped silently.
    for (const auto& entry : catalogue) (counts.count(entry) ? f.reached : f.missing).push_back(entry);
    return f;
}

// The enemy skill ids that have an actuator, ascending.
std::vector<int> EnemySkillCatalogue() {
    std::vector<int> ids;
    for (const auto& line : Ovani::EnemySkillActuatorTable()) ids.push_back(line.id);
    // unique drops only neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7. A repeated id would otherwise raise the total and be listed twice.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

CoverageFigure Numbered(std::string name, const std::vector<int>& catalogue, const std::map<int, uint64_t>& counts) {
    CoverageFigure f{std::move(name), {}, {}};
    // Same split as Named, but looked up by number; the id becomes text only for the report.
    for (int id : catalogue) (counts.count(id) ? f.reached : f.missing).push_back(std::to_string(id));
    return f;
}

CoverageFigure Coded(std::string name, const std::map<int, uint64_t>& counts) {
    CoverageFigure f{std::move(name), {}, {}};
    for (int code : EventCatalogue()) {
        // The lookup goes by the numeric code and the name serves only as the label, so two codes
        // sharing a name would still count separately.
        const std::string label = Ovani::EventCodeName(static_cast<Ovani::AppNetworkEventCode>(code));
        (counts.count(code) ? f.reached : f.missing).push_back(label);
    }
    return f;
}

std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::string JsonList(const std::vector<std::string>& names) {
    std::string text = "[";
    // The opening bracket is already in the text, so a size above 1 means an element came before
    // and a comma is due. An empty list gives [].
    for (const auto& n : names) text += (text.size() > 1 ? "," : "") + JsonString(n);
    return text + "]";
}

}  // namespace

std::vector<CoverageFigure> CoverageFigures(const Engine::Coverage::Counts& counts) {
    std::vector<std::string> states, savePoints, objects;
    // Ids run from 1 up to and including the maximum; 0 is not part of the catalogue.
    for (int id = 1; id <= Ovani::kGameStateIdMax; ++id) {
        states.emplace_back(Ovani::GameStateName(static_cast<Ovani::GameStateID>(id)));
    }
    for (auto id : kSavePoints) savePoints.emplace_back(Ovani::GameStateName(id));
    for (int i = 0; i < Ovani::GameManager::kPresentationCount; ++i) {
        objects.emplace_back(Ovani::GameManager::PresentationName(static_cast<Ovani::GameManager::Presentation>(i)));
    }
    const std::vector<std::string> pieces(kPieces.begin(), kPieces.end());
    // The order is fixed: CoverageText pairs its labels by index, and the room's two figures must
    // stay last, behind the first kRoomFigures. A new figure needs a label at the same position,
    // and kRoomFigures moves if it goes before the room's.
    return {Named("states", states, counts.Names(Family::State)),
            Named("savePoints", savePoints, counts.Names(Family::SavePoint)),
            Named("objects", objects, counts.Names(Family::Object)),
            Named("pieces", pieces, counts.Names(Family::Piece)),
            Numbered("enemySkills", EnemySkillCatalogue(), counts.Codes(Family::EnemySkill)),
            Coded("eventsSent", counts.Codes(Family::EventSent)),
            Coded("eventsHandled", counts.Codes(Family::EventHandled))};
}

std::string CoverageText(const Engine::Coverage::Counts& counts, bool room) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLabels{{
        {"battle states entered", "not entered"},
        {"save points written", "not written"},
        {"presentation objects made", "not made"},
        {"presentation pieces run", "not run"},
        {"enemy skills actuated", "not actuated"},
        {"room event codes sent", "not sent"},
        {"room event codes handled", "not handled"},
    }};
    std::string text = "ovani-client: coverage\n";
    const auto figures = CoverageFigures(counts);
    for (size_t i = 0; i < figures.size(); ++i) {
        // Without a room the loop ends at index 5, so eventsSent and eventsHandled are left out
        // altogether instead of showing as wholly missing.
        if (i >= kRoomFigures && !room) break;
        const auto& f = figures[i];
        char head[96];
        // Labels are padded to 26 characters and counts to 3 so that the columns line up. The
        // missing names are appended to the string afterwards, since their length has no bound
        // that would fit the buffer.
        std::snprintf(head, sizeof head, "  %-26s %3zu of %zu", std::string(kLabels[i].first).c_str(), f.reached.size(), f.of());
        text += head;
        if (!f.missing.empty()) text += "; " + std::string(kLabels[i].second) + ": " + List(f.missing);
        text += "\n";
    }
    // Cues come in the map's key order, not the order they were played, each with its number of
    // plays, as in "a x2, b x1". The figure in the column is the number of different cues.
    const auto& sounds = counts.Names(Family::Sound);
    std::string played;
    for (const auto& [cue, n] : sounds) played += (played.empty() ? "" : ", ") + cue + " x" + std::to_string(n);
    char head[96];
    std::snprintf(head, sizeof head, "  %-26s %3zu cue%s", "sounds played", sounds.size(), sounds.size() == 1 ? "" : "s");
    text += head + (played.empty() ? std::string() : ": " + played) + "\n";
    return text;
}

std::string CoverageJson(const Engine::Coverage::Counts& counts, bool room) {
    std::string json = "{\"event\":\"coverage\"";
    const auto figures = CoverageFigures(counts);
    for (size_t i = 0; i < figures.size(); ++i) {
        if (i >= kRoomFigures && !room) break;
        const auto& f = figures[i];
        // The figure's name goes in as a key without passing through JsonString, so names given in
        // CoverageFigures must need no escaping.
        json += ",\"" + f.name + "\":{\"of\":" + std::to_string(f.of()) + ",\"reached\":" + JsonList(f.reached) +
                ",\"missing\":" + JsonList(f.missing) + "}";
    }
    json += ",\"sounds\":{";
    // The text already holds the earlier figures, so its length cannot tell whether a comma is
    // due; the flag does.
    bool first = true;
    for (const auto& [cue, n] : counts.Names(Family::Sound)) {
        json += (first ? "" : ",") + JsonString(cue) + ":" + std::to_string(n);
        first = false;
    }
    // Closes the sounds object and then the whole one.
    return json + "}}";
}

}  // namespace OvaniClient
