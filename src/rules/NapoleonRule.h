#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/S_Declare.h"
#include "rules/Trump.h"

// The rules of the match being played: fixed sizes, the house-rule settings (one process-wide
// set), the ranking order of the ways to win a trick, the trump suit, the named special cards,
// the texts that name rules, roles and ways to win, and the card-ranking rules.
class NapoleonRule {
public:
    // The way a trick was won; also the index of the strength order.
    enum class E_HOW_TO_WIN : int32_t {
        YOROMEKI = 0,
        ALMIGHTY = 1,
        JOKER = 2,
        FRONT_JACK = 3,
        BACK_JACK = 4,
        SAME_2 = 5,
        TRUMP = 6,
        LEAD = 7,
        NUM = 8,
    };
    enum class E_ROLE : int32_t {
        NAPOLEON = 0,
        ADJUTANT = 1,
        NAPOLEON_AND_ADJUTANT = 2,
        ALLIED_FORCES = 3,
        NUM = 4,
    };
    enum class E_SAME_2 : int32_t {
        NONE = 0,
        FROM_TRICK_1 = 1,
        FROM_TRICK_2 = 2,
        NUM = 3,
    };
    enum class E_DECLARE_ALL_PASS : int32_t {
        Reset = 0,
        FirstMust = 1,
        NUM = 2,
    };

    static constexpr int PLAYER_NUM = 5;
    static constexpr int MAX_HAND = 10;
    static constexpr int NUMBER_OF_POINT = 20;
    static constexpr int MOST_DECLARE_CARD_NUMBER = 20;
    static constexpr int HOW_TO_WIN_NUM = static_cast<int>(E_HOW_TO_WIN::NUM);

    // --- Settings -------------------------------------------------------------------------

    static int LEAST_DECLARE_CARD_NUMBER();
    // Clamped to 11..13.
    static void SetLEAST_DECLARE_CARD_NUMBER(int value);
    static bool USE_JOKER();
    // Switching the Joker off also switches the Joker request off.
    static void SetUSE_JOKER(bool value);
    static bool REQUIRE_JOKER();
    static void SetREQUIRE_JOKER(bool value);
    static bool YOROMEKI();
    static void SetYOROMEKI(bool value);
    static E_SAME_2 USE_SAME_2();
    static void SetUSE_SAME_2(E_SAME_2 value);
    static E_DECLARE_ALL_PASS DECLARE_ALL_PASS();
    static void SetDECLARE_ALL_PASS(E_DECLARE_ALL_PASS value);
    // The trump of the current match; kept from the previous match until the next Napoleon.
    static Trump::E_SUIT TRUMP_SUIT();
    static void SetTRUMP_SUIT(Trump::E_SUIT value);

    // 53 with the Joker, else 52.
    static int CARD_NUM();
    // The cards left face down after dealing: 3 with the Joker, else 2.
    static int REST_CARD_NUM();
    // Every card in play, ascending.
    static std::vector<int32_t> GetCards();

    // The rank of a way to win; rank 0 is tested first.
    static int GetStrength(E_HOW_TO_WIN eHTW);
    static void SetStrength(E_HOW_TO_WIN eHTW, int rank);
    // The first way holding that rank; NUM (with an error line) when none does.
    static E_HOW_TO_WIN WhatIsStrength(int rank);
    // Only the five middle ways may be permuted, over ranks 1..5, without repeats.
    static bool IsStrengthCorrect();
    // ALMIGHTY, JOKER, FRONT_JACK, BACK_JACK, SAME_2.
    static std::vector<E_HOW_TO_WIN> GetChangeableStrengthList();
    static bool IsAvailableWin(E_HOW_TO_WIN eHTW);
    // Trick numbers count from 1.
    static bool IsSame2EnabledTrick(int trick);
    // The default house rules; the trump suit is left alone.
    static void DefaultRule();

    // --- Special cards --------------------------------------------------------------------

    static constexpr int32_t GetAlmighty() { return 0; }  // Spade A
    static constexpr bool IsAlmighty(int32_t id) { return id == GetAlmighty(); }
    static constexpr int32_t GetYoromekiQueen() { return 24; }  // Heart Q
    static constexpr bool IsYoromekiQueen(int32_t id) { return id == GetYoromekiQueen(); }
    static constexpr int32_t GetRequireJoker() { return 41; }  // Club 3
    static constexpr bool IsRequireJoker(int32_t id) { return id == GetRequireJoker(); }
    // The Jack of the trump suit; matches no card while there is no trump.
    static int32_t GetFrontJack();
    static bool IsFrontJack(int32_t id);
    // The Jack of the other suit of the trump's colour; without a trump it matches no card and
    // asking for it writes an error line.
    static int32_t GetBackJack();
    static bool IsBackJack(int32_t id);
    // The Almighty, the front jack and the back jack.
    static bool IsNamedCard(int32_t id);

    // --- Texts ----------------------------------------------------------------------------

    static std::string GetHowtoWin(E_HOW_TO_WIN eHTW);
    // As GetHowtoWin, but the JOKER way reads "台札のJoker".
    static std::string GetHowtoWin2(E_HOW_TO_WIN eHTW);
    static std::vector<E_ROLE> GetAllRole();
    static std::string GetRoleName(E_ROLE eRole);
    // The name of the Almighty, the Joker, the front jack or the back jack; "" otherwise.
    static std::string GetSpecialCardName(int32_t id);
    static std::string GetUIStringLeastDeclareCardNumber(int number);
    static std::string GetUIStringYoromeki(bool value);
    static std::string GetUIStringUseJoker(bool value);
    static std::string GetUIStringRequireJoker(bool value);
    static std::string GetUIStringUseSame2(E_SAME_2 value);
    static std::string GetUIStringUseDeclareAllPass(E_DECLARE_ALL_PASS value);

    // --- Trick judgement and legal plays --------------------------------------------------

    // The index of the card that wins (or currently wins) the trick and, in eHTW, the way it
    // wins; -1 and NUM when nothing decides. Allocates nothing.
    static int JudgeTrickWinner(int trick, const std::vector<int32_t>& cards, E_HOW_TO_WIN& eHTW);
    static int JudgeTrickWinner(int trick, std::span<const int32_t> cards, E_HOW_TO_WIN& eHTW);

    // The highest number of the suit in the list, Ace highest (1); 0 when the suit is absent.
    static int GetBigCardNumberInSameSuit(Trump::E_SUIT suit, const std::vector<int32_t>& list);
    // Negative when x is the stronger card: Almighty, Joker, front jack, back jack, then trump
    // before non-trump, then Ace, K, Q, ..., 2. Ignores the strength order settings.
    static int SortByStrength(int32_t x, int32_t y);
    static bool HasCardofLeadingSuit(Trump::E_SUIT lead, const std::vector<int32_t>& list);
    // The cards of the hand that may follow the lead: the lead suit plus the Joker, or the whole
    // hand when it holds no card of the lead suit.
    static std::vector<int32_t> GetEnableUseList(Trump::E_SUIT lead,
                                                 const std::vector<int32_t>& hand);
    // A, 10, J, Q, K of every suit.
    static constexpr bool IsPointCard(int32_t id) {
        const int number = Trump::GetNumber(id);
        return number == 1 || (number >= 10 && number <= 13);
    }
    static std::vector<int32_t> GetPointCardList(const std::vector<int32_t>& list);
    // The card of the highest number (Ace first), the strongest suit among equals; the Joker's
    // identifier when the list holds no suited card.
    static int32_t GetNumberStrongestCardID(const std::vector<int32_t>& cards);
    // 1 when x is the stronger declaration, -1 when weaker, 0 when equal; ignores the pass flag.
    static int CompareDeclareStrength(const S_Declare& x, const S_Declare& y);
};

std::string NameOf(NapoleonRule::E_HOW_TO_WIN value);
std::string NameOf(NapoleonRule::E_ROLE value);
std::string NameOf(NapoleonRule::E_SAME_2 value);
std::string NameOf(NapoleonRule::E_DECLARE_ALL_PASS value);
