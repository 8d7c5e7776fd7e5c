/*
 * Holds the reply handlers that move the user area's data from a finished request into the user
 * data manager. Lists are passed on as they came, while single records arrive as pointers and are
 * applied when they are not null. Requests that are declared plain in the header have no handler
 * here.
 */
#include "net/api/user/UserDataRequests.h"

#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "net/ports/CrashReporter.h"

// A body or reply struct declared in the header needs its line here, at global scope and with its
// full name.
OVANI_PACKABLE_DEFINE(Ovani::Api::User::NameBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserValidateNameResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserRenameResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::ProfileTitleBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserProfileTitleUpdateResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserItemGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCharmGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserMyCardGetResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserRentalCardGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserRentalRewardGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserPresentBoxGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserSpecialBoxGetResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserKizunaRewardGetInfoResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserShopTradeHistoryGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserQuestGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserScenarioGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCardGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCharmMaxGradedResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserStaminaGetResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserGetResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserBoxGachaGetListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::MissionIdsBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCardIdsBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCharmIdsBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCharmProtectBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserCardProtectBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::TimesBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserMyCardUpdateBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::StaminaRecoverWithItemBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::ScenarioIdBody)

namespace Ovani::Api::User {

namespace {
// Shorthand for the one shared instance that the handlers below write to.
Utility::UserDataManager& Data() { return Utility::UserDataManager::Instance(); }
}  // namespace

// Applies the renamed account if the reply has one and its Id equals the current account's. With
// no current account there is nothing to compare, so the reply's account is accepted.
void UserRenameRequest::ResponseCallback() {
    const auto& account = ResponseData.UserAccount;
    const auto* current = Data().PlayerUserAccount();
    // Returning here also skips the crash reporter, so it does not receive the name of an account
    // that was not applied.
    if (!account || (current && current->Id != account->Id)) return;
    Data().SetUserAccount(*account);
    // The crash reporter may know whose client it was; nothing else of the account goes there.
    if (auto* crash = Engine::World::Current().Find<System::ICrashReporter>()) {
        crash->SetMetadata("user_id", account->Id);
        crash->SetMetadata("user_name", account->Name);
    }
}

// A reply without a profile leaves the present one as it is.
void UserProfileTitleUpdateRequest::ResponseCallback() {
    if (ResponseData.UserProfile) Data().SetUserProfile(*ResponseData.UserProfile);
}

// No emptiness test here: an empty list is a valid answer and is passed on like a full one.
void UserItemGetListRequest::ResponseCallback() { Data().SetUserItems(ResponseData.UserItems); }
void UserCharmGetListRequest::ResponseCallback() { Data().SetUserCharms(ResponseData.UserCharms); }
// A null pointer means the reply had no record, and the stored one then stays.
void UserMyCardGetRequest::ResponseCallback() {
    if (ResponseData.UserMyCard) Data().SetUserMyCard(*ResponseData.UserMyCard);
}
void UserRentalCardGetListRequest::ResponseCallback() { Data().SetUserRentalCardList(ResponseData.UserRentalCards); }
// The entries are plain strings, not records as in the rental card list above.
void UserRentalRewardGetListRequest::ResponseCallback() {
    Data().SetUserRentalRewardList(ResponseData.RewardReceivableFriends);
}
void UserPresentBoxGetListRequest::ResponseCallback() { Data().SetPresentBoxData(ResponseData.UserPresentBoxes); }
void UserSpecialBoxGetRequest::ResponseCallback() {
    if (ResponseData.UserSpecialBox) Data().SetUserSpecialBox(*ResponseData.UserSpecialBox);
}
void UserKizunaRewardGetInfoRequest::ResponseCallback() {
    if (ResponseData.KizunaInfo) Data().SetKizunaRewardGetInfo(*ResponseData.KizunaInfo);
}
void UserShopTradeHistoryGetListRequest::ResponseCallback() {
    Data().SetShopTradeHistories(ResponseData.ShopTradeHistories);
}
void UserQuestGetListRequest::ResponseCallback() { Data().SetUserQuests(ResponseData.UserQuests); }
void UserScenarioGetListRequest::ResponseCallback() { Data().SetUserScenarios(ResponseData.UserScenarios); }

void UserCharmMaxGradedRequest::ResponseCallback() { Data().SetMaxGradeCharmIds(ResponseData.MaxGradedCharmIds); }
// The stamina record is handed over together with the user data's own current time, both taken in
// the same call. A null record starts nothing.
void UserStaminaGetRequest::ResponseCallback() {
    if (ResponseData.UserStamina) Data().InitializeStamina(*ResponseData.UserStamina, Data().Now());
}

// Account and profile are tested separately, so a reply with one of them updates that one alone.
// Unlike the rename, the account is set without comparing its Id with the current one.
void UserGetRequest::ResponseCallback() {
    if (ResponseData.UserAccount) Data().SetUserAccount(*ResponseData.UserAccount);
    if (ResponseData.UserProfile) Data().SetUserProfile(*ResponseData.UserProfile);
}

// Boxes and draw histories come in one reply and are set one after the other. Code that reacts to
// the first setter may still see the old histories.
void UserBoxGachaGetListRequest::ResponseCallback() {
    Data().SetUserBoxGachas(ResponseData.UserBoxGachas);
    Data().SetUserBoxGachaDrawHistories(ResponseData.DrawHistories);
}

// The max graded ids are set after the cards, so between the two calls the new cards stand beside
// the old ids.
void UserCardGetListRequest::ResponseCallback() {
    Data().SetUserCards(ResponseData.UserCards);
    Data().SetMaxGradeCardIds(ResponseData.MaxGradedCardIds);
}

}  // namespace Ovani::Api::User
