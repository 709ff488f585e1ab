#pragma once

#include <cstdint>
#include <string>

#include "ai/StrategyLevel.h"
#include "rules/NapoleonRule.h"
#include "save/SaveData.h"

// The user's own settings: installation identifier, launch counter, name, sound and display
// preferences, game speed, the house rules with the strength order of offline matches, and the
// level of the computer players.
//
// Every setter (and every direct write of a field, which must set m_bChanged too) only marks
// the record changed; nothing reaches the store before Save.
class SD_User : public SaveData {
public:
    // Storage order; the names are the stored keys.
    enum class E_KEY : int32_t {
        UUID = 0,
        PLAY_COUNT = 1,
        PLAYER_NAME = 2,
        REVIEW_REQUEST = 3,
        SE_ON = 4,
        BGM_ID = 5,
        SHOW_WIN_CARD = 6,
        GAME_SPEED = 7,
        USE_YOROMEKI = 8,
        USE_REQUIRE_JOKER = 9,
        USE_LEAST_DECLARE_CARD_NUMBER = 10,
        USE_JOKER = 11,
        USE_SAME_2 = 12,
        USE_DECLARE_ALL_PASS = 13,
        STRENGTH_OF_ALMIGHTY = 14,
        STRENGTH_OF_JOKER = 15,
        STRENGTH_OF_FRONT_JACK = 16,
        STRENGTH_OF_BACK_JACK = 17,
        STRENGTH_OF_SAME_2 = 18,
        AI_LEVEL = 19,
        NUM = 20,
    };

    enum class E_GAME_SPEED : int32_t {
        Normal = 0,
        Fast = 1,
        NUM = 2,
    };

    static constexpr const char* KEY_PREFIX = "SD_User";
    static constexpr const char* DEFAULT_PLAYER_NAME = "ユーザー";
    static constexpr int32_t BGM_ID_MIN = -1;
    static constexpr int32_t BGM_ID_MAX = 2;

    static std::string Key(E_KEY eKey);

    void Load() override;
    void Save(bool force) override;

    const std::string& UUID() const { return m_strUUID; }
    int32_t PLAY_COUNT() const { return m_nPlayCount; }

    const std::string& PLAYER_NAME() const { return m_strPlayerName; }
    // Keeps the first six UTF-16 units.
    void SetPLAYER_NAME(const std::string& value);
    bool REVIEW_REQUEST() const { return m_bReviewRequest; }
    void SetREVIEW_REQUEST(bool value);
    bool SE_ON() const { return m_bSE_on; }
    void SetSE_ON(bool value);
    int32_t BGM_ID() const { return m_nBGM_ID; }
    // Clamped to -1..2; -1 is no music.
    void SetBGM_ID(int32_t value);
    bool SHOW_WIN_CARD() const { return m_bShowWinCard; }
    void SetSHOW_WIN_CARD(bool value);
    E_GAME_SPEED GAME_SPEED() const { return static_cast<E_GAME_SPEED>(m_nGameSpeed); }
    void SetGAME_SPEED(E_GAME_SPEED value);
    bool USE_YOROMEKI() const { return m_bUseYoromeki; }
    void SetUSE_YOROMEKI(bool value);
    bool USE_REQUIRE_JOKER() const { return m_bUseRequireJoker; }
    void SetUSE_REQUIRE_JOKER(bool value);
    int32_t USE_LEAST_DECLARE_CARD_NUMBER() const { return m_nUseLeastDeclareCardNumber; }
    // Clamped to 11..13.
    void SetUSE_LEAST_DECLARE_CARD_NUMBER(int32_t value);
    bool USE_JOKER() const { return m_bUseJoker; }
    void SetUSE_JOKER(bool value);
    NapoleonRule::E_SAME_2 USE_SAME_2() const {
        return static_cast<NapoleonRule::E_SAME_2>(m_nUseSame2);
    }
    void SetUSE_SAME_2(NapoleonRule::E_SAME_2 value);
    NapoleonRule::E_DECLARE_ALL_PASS USE_DECLARE_ALL_PASS() const {
        return static_cast<NapoleonRule::E_DECLARE_ALL_PASS>(m_nUseDeclareAllPass);
    }
    void SetUSE_DECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS value);

    // Stored as 0 (BASIC, ふつう) or 1 (STRONG, つよい); a record without the key, or with any
    // other value (with an error line), reads as BASIC.
    E_AI_LEVEL AI_LEVEL() const { return LevelOfStored(m_nAILevel); }
    void SetAI_LEVEL(E_AI_LEVEL value);
    static int32_t StoredOfLevel(E_AI_LEVEL value);
    static E_AI_LEVEL LevelOfStored(int32_t value);

    // Only ALMIGHTY, JOKER, FRONT_JACK, BACK_JACK and SAME_2 have a stored rank; any other way
    // writes an error line (and GetStrength returns -1).
    int32_t GetStrength(NapoleonRule::E_HOW_TO_WIN a) const;
    void SetStrength(NapoleonRule::E_HOW_TO_WIN a, int32_t value);
    // Ranks 1..5 in the order of the changeable ways.
    void SetDefaultStrength();

    // A result below 0 (a damaged or wrapped-around count) becomes 0.
    void IncrementPlayCount();
    bool IsFirstPlay() const { return m_nPlayCount == 1; }

    std::string m_strUUID;
    int32_t m_nPlayCount = 0;
    std::string m_strPlayerName = DEFAULT_PLAYER_NAME;
    bool m_bReviewRequest = true;
    bool m_bSE_on = true;
    int32_t m_nBGM_ID = -1;
    bool m_bShowWinCard = true;
    int32_t m_nGameSpeed = static_cast<int32_t>(E_GAME_SPEED::Normal);
    bool m_bUseYoromeki = false;
    bool m_bUseRequireJoker = false;
    int32_t m_nUseLeastDeclareCardNumber = 13;
    bool m_bUseJoker = true;
    int32_t m_nUseSame2 = static_cast<int32_t>(NapoleonRule::E_SAME_2::FROM_TRICK_1);
    int32_t m_nUseDeclareAllPass = static_cast<int32_t>(NapoleonRule::E_DECLARE_ALL_PASS::Reset);
    int32_t m_nStrengthOfAlmighty = 1;
    int32_t m_nStrengthOfJoker = 2;
    int32_t m_nStrengthOfFrontJack = 3;
    int32_t m_nStrengthOfBackJack = 4;
    int32_t m_nStrengthOfSame2 = 5;
    int32_t m_nAILevel = 0;
    bool m_bChanged = false;

private:
    void EnsureUUID();
    static int32_t ReadAILevel();
};

std::string NameOf(SD_User::E_KEY value);
std::string NameOf(SD_User::E_GAME_SPEED value);
