#pragma once
// The part of the user data that lives in the save slots, written by field name. The save keeps
// its format; the user data (UserDataManager) holds the instance and hands it to the save.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "serialization/Record.h"

namespace Ovani::Utility {

// What every saved part carries: whether it changed since the last write. Never written itself.
struct SaveDataBase {
    bool Dirty = false;
    OVANI_RECORD(SaveDataBase, AutoProperty("Dirty", &SaveDataBase::Dirty, Private));
};

struct UserDataSerializedObject : SaveDataBase {
    uint64_t UserCode = 0;
    // The account's UUID buys an access token: never logged, kept only in the private save folder.
    std::string UUID;
    std::string InstallID;
    uint32_t InstalledAt = 0;
    uint32_t TermVersion = 0;
    std::string GameID;
    bool IsGameStarted = false;
    bool IsGuestGame = false;
    bool IsContinueState = false;
    uint32_t ContinueCount = 0;
    // The game's finish once sent and until answered: its request id and its body as sent, so
    // that a run after a kill sends that very request again (the server answers a repeated id
    // with its first answer) instead of playing the end again. Cleared with the game.
    std::string PendingFinishRequestId;
    std::vector<uint8_t> PendingFinishBody;
    uint32_t SelectDeckIndex = 0;
    uint32_t LastPlayStorySectionId = 0;
    std::vector<uint32_t> ViewTips;
    std::vector<std::string> NewAcquiredUserCardIds;
    std::vector<std::string> NewAcquiredUserCharmIds;
    std::vector<uint32_t> NewAcquiredProfileTitleIds;
    std::vector<uint64_t> DisplayedMissionIds;
    uint32_t OpenFriendListTimeStamp = 0;
    uint32_t OpenRequestFriendListTimeStamp = 0;

    using Self = UserDataSerializedObject;
    OVANI_RECORD(UserDataSerializedObject,
                 Base<SaveDataBase>(),
                 AutoProperty("UserCode", &Self::UserCode),
                 AutoProperty("UUID", &Self::UUID),
                 AutoProperty("InstallID", &Self::InstallID),
                 AutoProperty("InstalledAt", &Self::InstalledAt),
                 AutoProperty("TermVersion", &Self::TermVersion),
                 AutoProperty("GameID", &Self::GameID),
                 AutoProperty("IsGameStarted", &Self::IsGameStarted),
                 AutoProperty("IsGuestGame", &Self::IsGuestGame),
                 AutoProperty("IsContinueState", &Self::IsContinueState),
                 AutoProperty("ContinueCount", &Self::ContinueCount),
                 AutoProperty("PendingFinishRequestId", &Self::PendingFinishRequestId),
                 AutoProperty("PendingFinishBody", &Self::PendingFinishBody),
                 AutoProperty("SelectDeckIndex", &Self::SelectDeckIndex),
                 AutoProperty("LastPlayStorySectionId", &Self::LastPlayStorySectionId),
                 AutoProperty("ViewTips", &Self::ViewTips),
                 AutoProperty("NewAcquiredUserCardIds", &Self::NewAcquiredUserCardIds),
                 AutoProperty("NewAcquiredUserCharmIds", &Self::NewAcquiredUserCharmIds),
                 AutoProperty("NewAcquiredProfileTitleIds", &Self::NewAcquiredProfileTitleIds),
                 AutoProperty("DisplayedMissionIds", &Self::DisplayedMissionIds),
                 AutoProperty("OpenFriendListTimeStamp", &Self::OpenFriendListTimeStamp),
                 AutoProperty("OpenRequestFriendListTimeStamp", &Self::OpenRequestFriendListTimeStamp));

    // Equal saved state (the dirty mark aside).
    friend bool operator==(const UserDataSerializedObject& a, const UserDataSerializedObject& b) {
        auto tie = [](const Self& s) {
            return std::tie(s.UserCode, s.UUID, s.InstallID, s.InstalledAt, s.TermVersion, s.GameID, s.IsGameStarted,
                            s.IsGuestGame, s.IsContinueState, s.ContinueCount, s.PendingFinishRequestId,
                            s.PendingFinishBody, s.SelectDeckIndex,
                            s.LastPlayStorySectionId, s.ViewTips, s.NewAcquiredUserCardIds, s.NewAcquiredUserCharmIds,
                            s.NewAcquiredProfileTitleIds, s.DisplayedMissionIds, s.OpenFriendListTimeStamp,
                            s.OpenRequestFriendListTimeStamp);
        };
        return tie(a) == tie(b);
    }
};

}  // namespace Ovani::Utility
