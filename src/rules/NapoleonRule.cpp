/*
 * Holds the house rules of the match in one process-wide settings record and answers questions
 * about them. Most accessors just read or write a field, but changing the trump also renews the
 * two stored jacks, and changing a strength rebuilds the table from rank to way. Code that writes
 * those fields directly must renew the derived values itself, as the reset to defaults does. A
 * strength order is stored unjudged and checked as a whole afterwards, because swapping two ways
 * passes through a state with a repeated rank.
 */
#include "rules/NapoleonRule.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/text/Defines.h"
#include "framework/utility/ListUtility.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRuleSettings.h"

namespace {

using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

// The record is defined further down; binding a reference to an object of static storage is
// constant initialisation, so this name is ready as early as the record itself.
NapoleonRuleSettings& g_settings = g_napoleonRuleSettings;

// Guards the array index: NUM (8) and negative values cast to the enumeration are both turned away
// before the conversion to an unsigned index.
bool IsWayToWin(E_HOW_TO_WIN eHTW) {
    const auto value = static_cast<int32_t>(eHTW);
    return value >= 0 && value < NapoleonRule::HOW_TO_WIN_NUM;
}

// The other ways, YOROMEKI, TRUMP and LEAD, stay at their own index as rank: 0, 6 and 7. Keep this
// set equal to the list in GetChangeableStrengthList.
bool IsChangeable(E_HOW_TO_WIN eHTW) {
    switch (eHTW) {
        case E_HOW_TO_WIN::ALMIGHTY:
        case E_HOW_TO_WIN::JOKER:
        case E_HOW_TO_WIN::FRONT_JACK:
        case E_HOW_TO_WIN::BACK_JACK:
        case E_HOW_TO_WIN::SAME_2:
            return true;
        default:
            return false;
    }
}

}  // namespace

constinit NapoleonRuleSettings g_napoleonRuleSettings{};

int NapoleonRule::LEAST_DECLARE_CARD_NUMBER() {
    return g_settings.leastDeclareCardNumber;
}

void NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(int value) {
    g_settings.leastDeclareCardNumber =
        std::clamp(value, Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN,
                   Defines::Game::LEAST_DECLARE_CARD_NUMBER_MAX);
}

bool NapoleonRule::USE_JOKER() {
    return g_settings.useJoker;
}

void NapoleonRule::SetUSE_JOKER(bool value) {
    g_settings.useJoker = value;
    // Switching the Joker on again does not bring the request back; it has to be set anew.
    if (!value) {
        g_settings.requireJoker = false;
    }
}

bool NapoleonRule::REQUIRE_JOKER() {
    return g_settings.requireJoker;
}

void NapoleonRule::SetREQUIRE_JOKER(bool value) {
    g_settings.requireJoker = value;
}

bool NapoleonRule::YOROMEKI() {
    return g_settings.yoromeki;
}

void NapoleonRule::SetYOROMEKI(bool value) {
    g_settings.yoromeki = value;
}

NapoleonRule::E_SAME_2 NapoleonRule::USE_SAME_2() {
    return g_settings.useSame2;
}

void NapoleonRule::SetUSE_SAME_2(E_SAME_2 value) {
    g_settings.useSame2 = value;
}

NapoleonRule::E_DECLARE_ALL_PASS NapoleonRule::DECLARE_ALL_PASS() {
    return g_settings.declareAllPass;
}

void NapoleonRule::SetDECLARE_ALL_PASS(E_DECLARE_ALL_PASS value) {
    g_settings.declareAllPass = value;
}

Trump::E_SUIT NapoleonRule::TRUMP_SUIT() {
    return g_settings.trumpSuit;
}

void NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT value) {
    g_settings.trumpSuit = value;
    // The jacks are stored along with the trump because the trick judgement reads the fields and
    // does not work them out again.
    g_settings.frontJack = Trump::GetID(value, 11);
    // Without a trump the back jack is asked for when it is needed, so that the question
    // still writes its error line.
    const bool isSuit = static_cast<int32_t>(value) >= 0 && value < Trump::E_SUIT::NUM;
    // Without a trump this is the same identifier that the front jack has just received, one that
    // matches no card.
    g_settings.backJack = isSuit ? Trump::GetID(Trump::GetOtherSuitSameColor(value), 11)
                                 : Trump::GetID(Trump::E_SUIT::NUM, 11);
}

int NapoleonRule::CARD_NUM() {
    return USE_JOKER() ? Trump::TRUMP_NUM : Trump::TRUMP_NUM - 1;
}

int NapoleonRule::REST_CARD_NUM() {
    // Five players with ten cards each take 50, which leaves 53 - 50 = 3 or 52 - 50 = 2. The
    // results are written out, so a change to PLAYER_NUM or MAX_HAND must be carried over here.
    return USE_JOKER() ? 3 : 2;
}

std::vector<int32_t> NapoleonRule::GetCards() {
    // Leaving out the Joker only ends the sequence one card earlier, which relies on the Joker
    // having the highest identifier.
    return ListUtility::MakeSequence(0, CARD_NUM());
}

int NapoleonRule::GetStrength(E_HOW_TO_WIN eHTW) {
    if (!IsWayToWin(eHTW)) {
        platform::Log::Error(NameOf(eHTW) + "は無効");
        // No way has -1 as its rank in a correct order, so a caller can tell the failure from a
        // rank.
        return -1;
    }
    return g_settings.strength[static_cast<std::size_t>(eHTW)];
}

void NapoleonRule::SetStrength(E_HOW_TO_WIN eHTW, int rank) {
    // The rank itself is not checked (IsStrengthCorrect judges the whole order), but a value
    // outside the enumeration has no entry to write.
    if (!IsWayToWin(eHTW)) {
        platform::Log::Error(NameOf(eHTW) + "は無効");
        return;
    }
    g_settings.strength[static_cast<std::size_t>(eHTW)] = rank;
    // Without this, WhatIsStrength would go on answering from the old order. To swap ALMIGHTY and
    // JOKER from the defaults, JOKER is set to 1 first: rank 1 then still yields ALMIGHTY, the
    // lower index, and rank 2 yields nobody. Setting ALMIGHTY to 2 completes the swap.
    g_settings.RefreshWayAtRank();
}

NapoleonRule::E_HOW_TO_WIN NapoleonRule::WhatIsStrength(int rank) {
    if (rank >= 0 && rank < HOW_TO_WIN_NUM) {
        const E_HOW_TO_WIN way = g_settings.wayAtRank[static_cast<std::size_t>(rank)];
        // A rank that no way holds joins the out-of-range ranks at the error line below.
        if (way != E_HOW_TO_WIN::NUM) {
            return way;
        }
    }
    platform::Log::Error("ここに来てはならない");
    return E_HOW_TO_WIN::NUM;
}

// The first pass checks each way alone, the second looks for repeats. With JOKER and SAME_2 both
// at 2, the first pass succeeds and the second fails. Five different ranks within 1 to 5 must use
// each of them once, so no separate search for gaps is needed.
bool NapoleonRule::IsStrengthCorrect() {
    const auto& strength = g_settings.strength;
    for (int i = 0; i < HOW_TO_WIN_NUM; ++i) {
        const int rank = strength[static_cast<std::size_t>(i)];
        if (IsChangeable(static_cast<E_HOW_TO_WIN>(i))) {
            if (rank < 1 || rank > 5) {
                return false;
            }
        } else if (rank != i) {
            return false;
        }
    }
    for (int i = 0; i < HOW_TO_WIN_NUM; ++i) {
        for (int j = i + 1; j < HOW_TO_WIN_NUM; ++j) {
            if (strength[static_cast<std::size_t>(i)] == strength[static_cast<std::size_t>(j)]) {
                return false;
            }
        }
    }
    return true;
}

std::vector<NapoleonRule::E_HOW_TO_WIN> NapoleonRule::GetChangeableStrengthList() {
    return {E_HOW_TO_WIN::ALMIGHTY, E_HOW_TO_WIN::JOKER, E_HOW_TO_WIN::FRONT_JACK,
            E_HOW_TO_WIN::BACK_JACK, E_HOW_TO_WIN::SAME_2};
}

// Only YOROMEKI, JOKER and SAME_2 depend on a house rule; the other five ways are open in every
// match.
bool NapoleonRule::IsAvailableWin(E_HOW_TO_WIN eHTW) {
    switch (eHTW) {
        case E_HOW_TO_WIN::YOROMEKI:
            return YOROMEKI();
        case E_HOW_TO_WIN::JOKER:
            return USE_JOKER();
        case E_HOW_TO_WIN::SAME_2:
            return USE_SAME_2() != E_SAME_2::NONE;
        case E_HOW_TO_WIN::ALMIGHTY:
        case E_HOW_TO_WIN::FRONT_JACK:
        case E_HOW_TO_WIN::BACK_JACK:
        case E_HOW_TO_WIN::TRUMP:
        case E_HOW_TO_WIN::LEAD:
            return true;
        default:
            platform::Log::Error(NameOf(eHTW) + "は無効");
            return true;
    }
}

bool NapoleonRule::IsSame2EnabledTrick(int trick) {
    switch (USE_SAME_2()) {
        case E_SAME_2::FROM_TRICK_1:
            return true;
        case E_SAME_2::FROM_TRICK_2:
            // Trick 1 gives false and trick 2 is the first to give true.
            return trick > 1;
        default:
            return false;
    }
}

// These values repeat the member initialisers of NapoleonRuleSettings, so a changed default has to
// be changed in both places.
void NapoleonRule::DefaultRule() {
    SetDECLARE_ALL_PASS(E_DECLARE_ALL_PASS::Reset);
    SetLEAST_DECLARE_CARD_NUMBER(13);
    SetYOROMEKI(false);
    SetREQUIRE_JOKER(false);
    SetUSE_JOKER(true);
    SetUSE_SAME_2(E_SAME_2::FROM_TRICK_1);
    // The whole order is assigned at once and the rank table rebuilt once, where eight calls of
    // SetStrength would rebuild it eight times.
    g_settings.strength = NapoleonRuleSettings::kIdentityStrength;
    g_settings.RefreshWayAtRank();
}

int32_t NapoleonRule::GetFrontJack() {
    return Trump::GetID(TRUMP_SUIT(), 11);
}

bool NapoleonRule::IsFrontJack(int32_t id) {
    return id == GetFrontJack();
}

// Worked out on each call instead of read from the stored backJack, so that asking without a trump
// writes its error line; IsBackJack shares this effect.
int32_t NapoleonRule::GetBackJack() {
    return Trump::GetID(Trump::GetOtherSuitSameColor(TRUMP_SUIT()), 11);
}

bool NapoleonRule::IsBackJack(int32_t id) {
    return id == GetBackJack();
}

bool NapoleonRule::IsNamedCard(int32_t id) {
    // The order matters without a trump: the Almighty is recognised before the back jack is asked
    // for, while any other card gets that far and causes an error line.
    return IsAlmighty(id) || IsFrontJack(id) || IsBackJack(id);
}

std::string NameOf(NapoleonRule::E_HOW_TO_WIN value) {
    switch (value) {
        case E_HOW_TO_WIN::YOROMEKI:
            return "YOROMEKI";
        case E_HOW_TO_WIN::ALMIGHTY:
            return "ALMIGHTY";
        case E_HOW_TO_WIN::JOKER:
            return "JOKER";
        case E_HOW_TO_WIN::FRONT_JACK:
            return "FRONT_JACK";
        case E_HOW_TO_WIN::BACK_JACK:
            return "BACK_JACK";
        case E_HOW_TO_WIN::SAME_2:
            return "SAME_2";
        case E_HOW_TO_WIN::TRUMP:
            return "TRUMP";
        case E_HOW_TO_WIN::LEAD:
            return "LEAD";
        case E_HOW_TO_WIN::NUM:
            return "NUM";
    }
    // Reached by numbers outside the enumeration, which the error lines above may have to print: a
    // way cast from 9 is reported as "9", but NUM by its name.
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(NapoleonRule::E_ROLE value) {
    using E_ROLE = NapoleonRule::E_ROLE;
    switch (value) {
        case E_ROLE::NAPOLEON:
            return "NAPOLEON";
        case E_ROLE::ADJUTANT:
            return "ADJUTANT";
        case E_ROLE::NAPOLEON_AND_ADJUTANT:
            return "NAPOLEON_AND_ADJUTANT";
        case E_ROLE::ALLIED_FORCES:
            return "ALLIED_FORCES";
        case E_ROLE::NUM:
            return "NUM";
    }
    // A role outside the enumeration, such as one cast from 7, comes out as its number.
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(NapoleonRule::E_SAME_2 value) {
    using E_SAME_2 = NapoleonRule::E_SAME_2;
    // Having no default case lets a compiler with switch warnings point out an enumerator added
    // without a name.
    switch (value) {
        case E_SAME_2::NONE:
            return "NONE";
        case E_SAME_2::FROM_TRICK_1:
            return "FROM_TRICK_1";
        case E_SAME_2::FROM_TRICK_2:
            return "FROM_TRICK_2";
        case E_SAME_2::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(NapoleonRule::E_DECLARE_ALL_PASS value) {
    using E_DECLARE_ALL_PASS = NapoleonRule::E_DECLARE_ALL_PASS;
    switch (value) {
        case E_DECLARE_ALL_PASS::Reset:
            return "Reset";
        case E_DECLARE_ALL_PASS::FirstMust:
            return "FirstMust";
        case E_DECLARE_ALL_PASS::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
