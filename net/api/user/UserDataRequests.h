/*
 * Declares the bodies, replies and request classes of the user area. A handled request has a
 * ResponseCallback in the .cpp that writes its reply to the user data; a plain one has none, so
 * its reply stays with the request or there is no reply at all. A reply with a single field uses
 * the list macro, while one with two fields is written out by hand. A new struct also needs its
 * define line in the .cpp, and a new handled request its callback there.
 */
#pragma once
// The user area's requests after start-up: the list requests that replace a part of the user
// data (also the refetches the reply notifies ask for), the account and profile updates, and
// the requests whose effect only comes back through notifies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "net/api/common/HandledRequest.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::User {

namespace U = Ovani::Utility;

// A reply whose one field "1" replaces a part of the user data; the request's reply handling is
// in the .cpp.
#define OVANI_USER_LIST_REQUEST(Name, Path, BodyType, FieldType, Field)                               \
    struct Name##Response : Framework::IPackable, Framework::IUnpackable<Name##Response> {             \
        OVANI_PACKABLE(Name##Response, (1, FieldType, Field))                                          \
    };                                                                                                 \
    OVANI_API_REQUEST_HANDLED(Name, Path, BodyType, Name##Response)

// Shared by the name check and the rename, so a change to it alters both requests.
struct NameBody : Framework::IPackable, Framework::IUnpackable<NameBody> {
    // The number before the type is the field's key in the packed data. It has to agree with the
    // server, so fields may be renamed here but not renumbered.
    OVANI_PACKABLE(NameBody, (1, std::string, Name))
};
// The answer to a name check, which does not rename anything; that takes a UserRename request with
// the same body.
struct UserValidateNameResponse : Framework::IPackable, Framework::IUnpackable<UserValidateNameResponse> {
    OVANI_PACKABLE(UserValidateNameResponse, (1, bool, Valid))
};
// Declared plain because the result matters to the caller alone: it reads Valid from the response,
// and the user data is not touched.
OVANI_API_REQUEST_PLAIN(UserValidateName, "/user/validate_name", NameBody, UserValidateNameResponse)

// The account is replaced only when the reply names the same account.
OVANI_USER_LIST_REQUEST(UserRename, "/user/rename", NameBody, std::shared_ptr<U::UserAccount>, UserAccount)

struct ProfileTitleBody : Framework::IPackable, Framework::IUnpackable<ProfileTitleBody> {
    // The title is sent by its id; the reply brings back the profile that holds the result.
    OVANI_PACKABLE(ProfileTitleBody, (1, uint32_t, ProfileTitleId))
};
// The reply type is a pointer, so an answer without a profile can be told apart and leaves the
// stored one untouched.
OVANI_USER_LIST_REQUEST(UserProfileTitleUpdate, "/user_profile/title_update", ProfileTitleBody,
                        std::shared_ptr<U::UserProfile>, UserProfile)

using Ovani::Network::NoBody;
// The field type decides how the handler behaves. A vector, as here, is passed on even when empty;
// a shared_ptr, as in UserMyCardGet, is passed on when it is not null.
OVANI_USER_LIST_REQUEST(UserItemGetList, "/user_item/list", NoBody, std::vector<U::UserItem>, UserItems)
OVANI_USER_LIST_REQUEST(UserCharmGetList, "/user_charm/list", NoBody, std::vector<U::UserCharm>, UserCharms)
OVANI_USER_LIST_REQUEST(UserMyCardGet, "/user_my_card/get", NoBody, std::shared_ptr<U::UserMyCard>, UserMyCard)
OVANI_USER_LIST_REQUEST(UserRentalCardGetList, "/user_rental_card/get_list", NoBody, std::vector<U::UserRentalCard>,
                        UserRentalCards)
OVANI_USER_LIST_REQUEST(UserRentalRewardGetList, "/user_rental_reward/list", NoBody, std::vector<std::string>,
                        RewardReceivableFriends)
OVANI_USER_LIST_REQUEST(UserPresentBoxGetList, "/user_present_box/list", NoBody, std::vector<U::UserPresentBox>,
                        UserPresentBoxes)
OVANI_USER_LIST_REQUEST(UserSpecialBoxGet, "/user_special_box/get", NoBody, std::shared_ptr<U::UserSpecialBox>,
                        UserSpecialBox)
OVANI_USER_LIST_REQUEST(UserKizunaRewardGetInfo, "/user_kizuna_reward/get_info", NoBody,
                        std::shared_ptr<U::UserKizunaInfo>, KizunaInfo)
OVANI_USER_LIST_REQUEST(UserShopTradeHistoryGetList, "/user_shop_trade_history/list", NoBody,
                        std::vector<U::UserShopTradeHistory>, ShopTradeHistories)
OVANI_USER_LIST_REQUEST(UserQuestGetList, "/user_quest/list", NoBody, std::vector<U::UserQuest>, UserQuests)
OVANI_USER_LIST_REQUEST(UserScenarioGetList, "/user_scenario/list", NoBody, std::vector<U::UserScenario>,
                        UserScenarios)

// Charm master ids.
OVANI_USER_LIST_REQUEST(UserCharmMaxGraded, "/user_charm/max_graded", NoBody, std::vector<uint32_t>, MaxGradedCharmIds)
OVANI_USER_LIST_REQUEST(UserStaminaGet, "/user_stamina/get", NoBody, std::shared_ptr<U::UserStamina>, UserStamina)

struct UserGetResponse : Framework::IPackable, Framework::IUnpackable<UserGetResponse> {
    // Both pointers may be null independently of each other, and the handler applies whichever is
    // present.
    OVANI_PACKABLE(UserGetResponse, (1, std::shared_ptr<U::UserAccount>, UserAccount),
                   (2, std::shared_ptr<U::UserProfile>, UserProfile))
};
// Also the refetch for the UpdateUser notify.
OVANI_API_REQUEST_HANDLED(UserGet, "/user/get", NoBody, UserGetResponse)

struct UserBoxGachaGetListResponse : Framework::IPackable, Framework::IUnpackable<UserBoxGachaGetListResponse> {
    // The histories belong to the same reply as the boxes, so a refetch after a draw brings both
    // up to date.
    OVANI_PACKABLE(UserBoxGachaGetListResponse, (1, std::vector<U::UserBoxGacha>, UserBoxGachas),
                   (2, std::vector<U::UserBoxGachaDrawHistory>, DrawHistories))
};
// Handled, since both lists have to be written to the user data when the reply arrives.
OVANI_API_REQUEST_HANDLED(UserBoxGachaGetList, "/user_box_gacha/list", NoBody, UserBoxGachaGetListResponse)

struct UserCardGetListResponse : Framework::IPackable, Framework::IUnpackable<UserCardGetListResponse> {
    // Two kinds of id meet in this reply: the max graded ids are numbers, while the requests below
    // name a user's own card by a string id.
    OVANI_PACKABLE(UserCardGetListResponse, (1, std::vector<U::UserCard>, UserCards),
                   (2, std::vector<uint32_t>, MaxGradedCardIds))  // card master ids
};
// Serves the UpdateUserCard notify too, so the handler must cope with running again at a later
// time, not just once after login.
OVANI_API_REQUEST_HANDLED(UserCardGetList, "/user_card/list", NoBody, UserCardGetListResponse)

// Requests whose effect on the user data comes back through the reply's notifies.
struct MissionIdsBody : Framework::IPackable, Framework::IUnpackable<MissionIdsBody> {
    // Takes a list, so several missions can be received with one request.
    OVANI_PACKABLE(MissionIdsBody, (1, std::vector<uint32_t>, MissionIds))
};
// NoReply leaves nothing to apply here. What was received shows up once the notified parts have
// been fetched again.
OVANI_API_REQUEST_PLAIN(UserMissionReceive, "/user_mission/receive", MissionIdsBody, Ovani::Network::NoReply)

struct UserCardIdsBody : Framework::IPackable, Framework::IUnpackable<UserCardIdsBody> {
    // These are the string ids of single owned cards, not card master ids: two copies of the same
    // card have to be told apart when one is sold.
    OVANI_PACKABLE(UserCardIdsBody, (1, std::vector<std::string>, UserCardIds))
};
// Nothing here removes the sold cards from the user data. Until the card list is read again, it
// still contains them.
OVANI_API_REQUEST_PLAIN(UserCardSell, "/user_card/sell", UserCardIdsBody, Ovani::Network::NoReply)

struct UserCharmIdsBody : Framework::IPackable, Framework::IUnpackable<UserCharmIdsBody> {
    // Like UserCardIdsBody but for charms; the separate type keeps card ids from being passed to a
    // charm sale by mistake.
    OVANI_PACKABLE(UserCharmIdsBody, (1, std::vector<std::string>, UserCharmIds))
};
// As with cards, the local charm list is unchanged until a refetch replaces it.
OVANI_API_REQUEST_PLAIN(UserCharmSell, "/user_charm/sell", UserCharmIdsBody, Ovani::Network::NoReply)

struct UserCharmProtectBody : Framework::IPackable, Framework::IUnpackable<UserCharmProtectBody> {
    // Names one charm and carries the flag's value itself, so the caller has to set both fields.
    OVANI_PACKABLE(UserCharmProtectBody, (1, std::string, UserCharmId), (2, bool, IsProtect))
};
// The local record's flag is not changed by this request, so a screen that shows it must wait for
// the refetched charm list.
OVANI_API_REQUEST_PLAIN(UserCharmProtect, "/user_charm/protect", UserCharmProtectBody, Ovani::Network::NoReply)

struct UserCardProtectBody : Framework::IPackable, Framework::IUnpackable<UserCardProtectBody> {
    // The same layout as the charm's body, with a card id under key 1.
    OVANI_PACKABLE(UserCardProtectBody, (1, std::string, UserCardId), (2, bool, IsProtect))
};
// The changed flag comes back with the card list, not with this request.
OVANI_API_REQUEST_PLAIN(UserCardProtect, "/user_card/protect", UserCardProtectBody, Ovani::Network::NoReply)

struct TimesBody : Framework::IPackable, Framework::IUnpackable<TimesBody> {
    // A bare count that serves both box expansions. The body does not say which box is meant; the
    // request class and its path do.
    OVANI_PACKABLE(TimesBody, (1, uint32_t, Times))
};
// Cards and charms are expanded by separate requests, so raising both limits takes two of them.
OVANI_API_REQUEST_PLAIN(UserItemExpandCard, "/user_box/expand_card", TimesBody, Ovani::Network::NoReply)
OVANI_API_REQUEST_PLAIN(UserItemExpandCharm, "/user_box/expand_charm", TimesBody, Ovani::Network::NoReply)

struct UserMyCardUpdateBody : Framework::IPackable, Framework::IUnpackable<UserMyCardUpdateBody> {
    // One card and its charms travel together. The slots are a plain list of strings, and neither
    // their number nor their order is checked here.
    OVANI_PACKABLE(UserMyCardUpdateBody, (1, std::string, UserCardId), (2, std::vector<std::string>, CharmSlots))
};
// The new choice is not written to the user data here; UserMyCardGet is the request that reads it
// back.
OVANI_API_REQUEST_PLAIN(UserMyCardUpdate, "/user_my_card/update", UserMyCardUpdateBody, Ovani::Network::NoReply)

struct StaminaRecoverWithItemBody : Framework::IPackable, Framework::IUnpackable<StaminaRecoverWithItemBody> {
    // Both numbers have the same type, so swapping the item id and the count would still compile.
    // Set the fields by name.
    OVANI_PACKABLE(StaminaRecoverWithItemBody, (1, uint32_t, StaminaRecoveryItemId), (2, uint32_t, Count))
};
// Recovery with an item needs to say which one and how many, whereas recovery with crystal has no
// body and leaves the caller no amount to choose.
OVANI_API_REQUEST_PLAIN(UserStaminaRecoverWithItem, "/user_stamina/recover_with_item", StaminaRecoverWithItemBody,
                        Ovani::Network::NoReply)
OVANI_API_REQUEST_PLAIN(UserStaminaRecoverWithCrystal, "/user_stamina/recover_with_crystal", NoBody,
                        Ovani::Network::NoReply)

struct ScenarioIdBody : Framework::IPackable, Framework::IUnpackable<ScenarioIdBody> {
    // A scenario is named by a number here, unlike the string ids of cards and charms above.
    OVANI_PACKABLE(ScenarioIdBody, (1, uint32_t, ScenarioId))
};
// Gives no scenario record back; the stored list changes when UserScenarioGetList is read again.
OVANI_API_REQUEST_PLAIN(UserScenarioStartScenario, "/user_scenario/start_scenario", ScenarioIdBody,
                        Ovani::Network::NoReply)

#undef OVANI_USER_LIST_REQUEST

}  // namespace Ovani::Api::User
