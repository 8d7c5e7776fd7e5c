/*
 * Four growth requests, each pairing a body that names one owned card or charm, and what is spent
 * on it, with a reply carrying that kind of record. They are all plain requests with no reply
 * handling declared here, so the caller reads the record from the reply.
 */
#pragma once
// Card and charm growth. The reply's record is for the result screen; the lists follow through
// the replies' notifies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Card {

// One kind of payment and how many times it is used; three of the four bodies send a list of
// these.
struct Trade : Framework::IPackable, Framework::IUnpackable<Trade> {
    OVANI_PACKABLE(Trade, (1, uint32_t, TradeId), (2, uint32_t, Count))
};
struct CardAddExpBody : Framework::IPackable, Framework::IUnpackable<CardAddExpBody> {
    OVANI_PACKABLE(CardAddExpBody, (1, std::string, UserCardId), (2, std::vector<Trade>, Trades))
};
// UserCard is a shared pointer and can be null, so test it before reading. BonusIds may be empty.
struct CardAddExpResponse : Framework::IPackable, Framework::IUnpackable<CardAddExpResponse> {
    OVANI_PACKABLE(CardAddExpResponse, (1, std::shared_ptr<Ovani::Utility::UserCard>, UserCard),
                   (2, std::vector<uint32_t>, BonusIds))
};
OVANI_API_REQUEST_PLAIN(UserCardAddExp, "/user_card/add_exp", CardAddExpBody, CardAddExpResponse)

struct CardSkillLevelUpBody : Framework::IPackable, Framework::IUnpackable<CardSkillLevelUpBody> {
    // A single TradeId with no count, unlike the Trade lists of the other bodies.
    OVANI_PACKABLE(CardSkillLevelUpBody, (1, std::string, UserCardId), (2, uint32_t, TradeId))
};
struct UserCardResponse : Framework::IPackable, Framework::IUnpackable<UserCardResponse> {
    OVANI_PACKABLE(UserCardResponse, (1, std::shared_ptr<Ovani::Utility::UserCard>, UserCard))
};
OVANI_API_REQUEST_PLAIN(UserCardSkillLevelUp, "/user_card/skill_level_up", CardSkillLevelUpBody, UserCardResponse)

struct CardAddGradeBody : Framework::IPackable, Framework::IUnpackable<CardAddGradeBody> {
    OVANI_PACKABLE(CardAddGradeBody, (1, std::string, UserCardId), (2, std::vector<Trade>, Trades),
                   (3, std::vector<std::string>, SourceUserCardIds))
};
OVANI_API_REQUEST_PLAIN(UserCardAddGrade, "/user_card/add_grade", CardAddGradeBody, UserCardResponse)

struct CharmAddGradeBody : Framework::IPackable, Framework::IUnpackable<CharmAddGradeBody> {
    // Keys 2 and 3 are swapped against CardAddGradeBody: here the source charms come second and
    // the trades third. The numbers are the wire keys, so the two bodies must not be aligned.
    OVANI_PACKABLE(CharmAddGradeBody, (1, std::string, UserCharmId), (2, std::vector<std::string>, SourceUserCharmIds),
                   (3, std::vector<Trade>, Trades))
};
struct UserCharmResponse : Framework::IPackable, Framework::IUnpackable<UserCharmResponse> {
    OVANI_PACKABLE(UserCharmResponse, (1, std::shared_ptr<Ovani::Utility::UserCharm>, UserCharm))
};
OVANI_API_REQUEST_PLAIN(UserCharmAddGrade, "/user_charm/add_grade", CharmAddGradeBody, UserCharmResponse)

}  // namespace Ovani::Api::Card
