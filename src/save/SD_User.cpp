/*
 * Loads, changes and stores the user's settings through SaveUtility, one key per field. Load first
 * makes sure an identifier exists, then reads each field with a default and lowers the change
 * flag. Setters and IncrementPlayCount change memory and raise the flag, and Save later writes
 * everything except the identifier in one batch. Limits on the name, music and declaration number
 * are applied in the setters, not while loading. Enum settings are held as plain numbers and
 * converted at the accessors; the strength ranks share one lookup that maps a way of winning to
 * its field.
 */
#include "save/SD_User.h"

#include <algorithm>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Utf16.h"
#include "save/SaveUtility.h"

std::string SD_User::Key(E_KEY eKey) {
    return SaveUtility::MakeKey(KEY_PREFIX, NameOf(eKey));
}

// Creates the identifier once and leaves an existing one alone, so it stays the same across
// launches.
void SD_User::EnsureUUID() {
    const std::string key = Key(E_KEY::UUID);
    if (SaveUtility::HasKey(key)) {
        return;
    }
    std::string uuid = platform::NewUuid();
    SaveUtility::SetString(key, uuid);
    // Saved right here because the record's own Save leaves the identifier out and Load ends with
    // the change flag down, so nothing later would store it.
    SaveUtility::Save();
    platform::Log::Info("新しいUUIDを作成し、保存した. " + uuid);
}

int32_t SD_User::ReadAILevel() {
    // A missing key takes the BASIC number as its default and so passes the check below without an
    // error line.
    const int32_t stored =
        SaveUtility::GetInt(Key(E_KEY::AI_LEVEL), StoredOfLevel(E_AI_LEVEL::BASIC));
    if (stored != StoredOfLevel(E_AI_LEVEL::BASIC) && stored != StoredOfLevel(E_AI_LEVEL::STRONG)) {
        // Unlike the other fields, an unknown level is not kept: every reader would have to
        // guess what it means.
        platform::Log::Error(std::to_string(stored) + "は範囲外");
        // Only the value in memory is replaced. The store keeps the unknown number until the next
        // Save that writes, so a Load before then logs the error again.
        return StoredOfLevel(E_AI_LEVEL::BASIC);
    }
    return stored;
}

void SD_User::Load() {
    // Must come before the read below, which would otherwise find no identifier on a first launch.
    EnsureUUID();
    m_strUUID = SaveUtility::GetString(Key(E_KEY::UUID), "");
    // The defaults from here on equal the member initialisers in the header, so an empty store
    // loads the same settings as a newly constructed record. Change both together.
    m_nPlayCount = SaveUtility::GetInt(Key(E_KEY::PLAY_COUNT), 0);
    m_strPlayerName = SaveUtility::GetString(Key(E_KEY::PLAYER_NAME), DEFAULT_PLAYER_NAME);
    m_bReviewRequest = SaveUtility::GetBool(Key(E_KEY::REVIEW_REQUEST), true);
    m_bSE_on = SaveUtility::GetBool(Key(E_KEY::SE_ON), true);
    m_nBGM_ID = SaveUtility::GetInt(Key(E_KEY::BGM_ID), -1);
    m_bShowWinCard = SaveUtility::GetBool(Key(E_KEY::SHOW_WIN_CARD), true);
    m_nGameSpeed =
        SaveUtility::GetInt(Key(E_KEY::GAME_SPEED), static_cast<int32_t>(E_GAME_SPEED::Normal));
    m_bUseYoromeki = SaveUtility::GetBool(Key(E_KEY::USE_YOROMEKI), false);
    m_bUseRequireJoker = SaveUtility::GetBool(Key(E_KEY::USE_REQUIRE_JOKER), false);
    m_nUseLeastDeclareCardNumber =
        SaveUtility::GetInt(Key(E_KEY::USE_LEAST_DECLARE_CARD_NUMBER), 13);
    m_bUseJoker = SaveUtility::GetBool(Key(E_KEY::USE_JOKER), true);
    m_nUseSame2 = SaveUtility::GetInt(Key(E_KEY::USE_SAME_2),
                                      static_cast<int32_t>(NapoleonRule::E_SAME_2::FROM_TRICK_1));
    m_nUseDeclareAllPass =
        SaveUtility::GetInt(Key(E_KEY::USE_DECLARE_ALL_PASS),
                            static_cast<int32_t>(NapoleonRule::E_DECLARE_ALL_PASS::Reset));
    m_nStrengthOfAlmighty = SaveUtility::GetInt(Key(E_KEY::STRENGTH_OF_ALMIGHTY), 1);
    m_nStrengthOfJoker = SaveUtility::GetInt(Key(E_KEY::STRENGTH_OF_JOKER), 2);
    m_nStrengthOfFrontJack = SaveUtility::GetInt(Key(E_KEY::STRENGTH_OF_FRONT_JACK), 3);
    m_nStrengthOfBackJack = SaveUtility::GetInt(Key(E_KEY::STRENGTH_OF_BACK_JACK), 4);
    m_nStrengthOfSame2 = SaveUtility::GetInt(Key(E_KEY::STRENGTH_OF_SAME_2), 5);
    m_nAILevel = ReadAILevel();
    // Lowered last: the fields now mirror the store, so an unforced Save straight after Load
    // returns without writing.
    m_bChanged = false;
}

void SD_User::Save(bool force) {
    // One flag covers the whole record, so a single changed setting rewrites all the fields below.
    if (!force && !m_bChanged) {
        return;
    }
    SaveUtility::Batch batch;
    // The identifier is written only when it is created.
    SaveUtility::SetInt(Key(E_KEY::PLAY_COUNT), m_nPlayCount);
    SaveUtility::SetString(Key(E_KEY::PLAYER_NAME), m_strPlayerName);
    SaveUtility::SetBool(Key(E_KEY::REVIEW_REQUEST), m_bReviewRequest);
    SaveUtility::SetBool(Key(E_KEY::SE_ON), m_bSE_on);
    SaveUtility::SetInt(Key(E_KEY::BGM_ID), m_nBGM_ID);
    SaveUtility::SetBool(Key(E_KEY::SHOW_WIN_CARD), m_bShowWinCard);
    SaveUtility::SetInt(Key(E_KEY::GAME_SPEED), m_nGameSpeed);
    SaveUtility::SetBool(Key(E_KEY::USE_YOROMEKI), m_bUseYoromeki);
    SaveUtility::SetBool(Key(E_KEY::USE_REQUIRE_JOKER), m_bUseRequireJoker);
    SaveUtility::SetInt(Key(E_KEY::USE_LEAST_DECLARE_CARD_NUMBER), m_nUseLeastDeclareCardNumber);
    SaveUtility::SetBool(Key(E_KEY::USE_JOKER), m_bUseJoker);
    // Enum settings are stored by number, so renumbering E_SAME_2 or E_DECLARE_ALL_PASS would
    // change the meaning of existing saves.
    SaveUtility::SetInt(Key(E_KEY::USE_SAME_2), m_nUseSame2);
    SaveUtility::SetInt(Key(E_KEY::USE_DECLARE_ALL_PASS), m_nUseDeclareAllPass);
    SaveUtility::SetInt(Key(E_KEY::STRENGTH_OF_ALMIGHTY), m_nStrengthOfAlmighty);
    SaveUtility::SetInt(Key(E_KEY::STRENGTH_OF_JOKER), m_nStrengthOfJoker);
    SaveUtility::SetInt(Key(E_KEY::STRENGTH_OF_FRONT_JACK), m_nStrengthOfFrontJack);
    SaveUtility::SetInt(Key(E_KEY::STRENGTH_OF_BACK_JACK), m_nStrengthOfBackJack);
    SaveUtility::SetInt(Key(E_KEY::STRENGTH_OF_SAME_2), m_nStrengthOfSame2);
    SaveUtility::SetInt(Key(E_KEY::AI_LEVEL), m_nAILevel);
    // Still changed when the writes did not reach the disk: the next save writes them again.
    if (batch.Commit()) {
        m_bChanged = false;
    }
}

void SD_User::SetPLAYER_NAME(const std::string& value) {
    // The cut counts UTF-16 units, not bytes: the default name is 4 units although it takes 12
    // bytes in UTF-8. A character outside the basic plane, such as most emoji, counts as two.
    m_strPlayerName =
        platform::Utf16::Left(value, static_cast<size_t>(Defines::Game::MAX_NAME_LENGTH));
    m_bChanged = true;
}

void SD_User::SetREVIEW_REQUEST(bool value) {
    m_bReviewRequest = value;
    m_bChanged = true;
}

void SD_User::SetSE_ON(bool value) {
    m_bSE_on = value;
    m_bChanged = true;
}

void SD_User::SetBGM_ID(int32_t value) {
    // Out-of-range values move to the nearest end instead of being refused: 5 becomes 2 and -4
    // becomes -1.
    m_nBGM_ID = std::clamp(value, BGM_ID_MIN, BGM_ID_MAX);
    m_bChanged = true;
}

void SD_User::SetSHOW_WIN_CARD(bool value) {
    m_bShowWinCard = value;
    m_bChanged = true;
}

void SD_User::SetGAME_SPEED(E_GAME_SPEED value) {
    m_nGameSpeed = static_cast<int32_t>(value);
    m_bChanged = true;
}

void SD_User::SetUSE_YOROMEKI(bool value) {
    m_bUseYoromeki = value;
    m_bChanged = true;
}

void SD_User::SetUSE_REQUIRE_JOKER(bool value) {
    m_bUseRequireJoker = value;
    m_bChanged = true;
}

void SD_User::SetUSE_LEAST_DECLARE_CARD_NUMBER(int32_t value) {
    // With the range 11..13, a request for 9 is stored as 11 and one for 14 as 13.
    m_nUseLeastDeclareCardNumber = std::clamp(value, Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN,
                                              Defines::Game::LEAST_DECLARE_CARD_NUMBER_MAX);
    m_bChanged = true;
}

void SD_User::SetUSE_JOKER(bool value) {
    m_bUseJoker = value;
    m_bChanged = true;
}

void SD_User::SetUSE_SAME_2(NapoleonRule::E_SAME_2 value) {
    m_nUseSame2 = static_cast<int32_t>(value);
    m_bChanged = true;
}

void SD_User::SetUSE_DECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS value) {
    m_nUseDeclareAllPass = static_cast<int32_t>(value);
    m_bChanged = true;
}

void SD_User::SetAI_LEVEL(E_AI_LEVEL value) {
    m_nAILevel = StoredOfLevel(value);
    m_bChanged = true;
}

// Fixes the stored numbers independently of how E_AI_LEVEL is numbered. Any level other than
// STRONG is stored as 0. LevelOfStored is the inverse, and the two must change together.
int32_t SD_User::StoredOfLevel(E_AI_LEVEL value) {
    return value == E_AI_LEVEL::STRONG ? 1 : 0;
}

E_AI_LEVEL SD_User::LevelOfStored(int32_t value) {
    return value == 1 ? E_AI_LEVEL::STRONG : E_AI_LEVEL::BASIC;
}

namespace {

// The field holding the rank of a changeable way; none for the others.
template <typename Record>
auto StrengthFieldOf(Record& record, NapoleonRule::E_HOW_TO_WIN a)
    -> decltype(&record.m_nStrengthOfAlmighty) {
    // Works on const and non-const records alike: the return type follows the record, so
    // GetStrength gets a pointer to const and SetStrength a writable one. A new changeable way
    // needs a case here, or both treat it as invalid.
    switch (a) {
        case NapoleonRule::E_HOW_TO_WIN::ALMIGHTY:
            return &record.m_nStrengthOfAlmighty;
        case NapoleonRule::E_HOW_TO_WIN::JOKER:
            return &record.m_nStrengthOfJoker;
        case NapoleonRule::E_HOW_TO_WIN::FRONT_JACK:
            return &record.m_nStrengthOfFrontJack;
        case NapoleonRule::E_HOW_TO_WIN::BACK_JACK:
            return &record.m_nStrengthOfBackJack;
        case NapoleonRule::E_HOW_TO_WIN::SAME_2:
            return &record.m_nStrengthOfSame2;
        default:
            return nullptr;
    }
}

}  // namespace

int32_t SD_User::GetStrength(NapoleonRule::E_HOW_TO_WIN a) const {
    const int32_t* field = StrengthFieldOf(*this, a);
    if (field == nullptr) {
        platform::Log::Error(NameOf(a) + "は無効");
        platform::Log::Error("ここに来てはならない");
        // Lies outside the default ranks 1..5, so callers can tell it from those.
        return -1;
    }
    return *field;
}

// Neither the range nor duplicates are checked. From the defaults, giving JOKER rank 1 leaves
// ALMIGHTY at 1 as well, so swapping two ways takes two calls.
void SD_User::SetStrength(NapoleonRule::E_HOW_TO_WIN a, int32_t value) {
    int32_t* field = StrengthFieldOf(*this, a);
    if (field == nullptr) {
        platform::Log::Error(NameOf(a) + "は無効");
        return;
    }
    *field = value;
    m_bChanged = true;
}

void SD_User::SetDefaultStrength() {
    for (NapoleonRule::E_HOW_TO_WIN way : NapoleonRule::GetChangeableStrengthList()) {
        // The enumerator's own number serves as its default rank. These numbers must agree with
        // the literal defaults 1..5 in Load, or a reset would differ from a fresh store.
        SetStrength(way, static_cast<int32_t>(way));
    }
}

// Changes memory only; a Save must follow for the count to last. Going from 0 to 1 makes
// IsFirstPlay true until the next increment.
void SD_User::IncrementPlayCount() {
    // Unsigned arithmetic: a count at the top of the range wraps to a negative value (and so
    // to 0) instead of overflowing.
    int32_t next = static_cast<int32_t>(static_cast<uint32_t>(m_nPlayCount) + 1u);
    // 2147483647 wraps to -2147483648 and ends as 0. A damaged count of -5 becomes -4 and then
    // also 0, so the increment after that reads as a first play.
    m_nPlayCount = std::max(next, 0);
    m_bChanged = true;
}

// These strings end up in the stored keys through Key, so altering one cuts existing saves off
// from that setting and its default returns.
std::string NameOf(SD_User::E_KEY value) {
    switch (value) {
        case SD_User::E_KEY::UUID:
            return "UUID";
        case SD_User::E_KEY::PLAY_COUNT:
            return "PLAY_COUNT";
        case SD_User::E_KEY::PLAYER_NAME:
            return "PLAYER_NAME";
        case SD_User::E_KEY::REVIEW_REQUEST:
            return "REVIEW_REQUEST";
        case SD_User::E_KEY::SE_ON:
            return "SE_ON";
        case SD_User::E_KEY::BGM_ID:
            return "BGM_ID";
        case SD_User::E_KEY::SHOW_WIN_CARD:
            return "SHOW_WIN_CARD";
        case SD_User::E_KEY::GAME_SPEED:
            return "GAME_SPEED";
        case SD_User::E_KEY::USE_YOROMEKI:
            return "USE_YOROMEKI";
        case SD_User::E_KEY::USE_REQUIRE_JOKER:
            return "USE_REQUIRE_JOKER";
        case SD_User::E_KEY::USE_LEAST_DECLARE_CARD_NUMBER:
            return "USE_LEAST_DECLARE_CARD_NUMBER";
        case SD_User::E_KEY::USE_JOKER:
            return "USE_JOKER";
        case SD_User::E_KEY::USE_SAME_2:
            return "USE_SAME_2";
        case SD_User::E_KEY::USE_DECLARE_ALL_PASS:
            return "USE_DECLARE_ALL_PASS";
        case SD_User::E_KEY::STRENGTH_OF_ALMIGHTY:
            return "STRENGTH_OF_ALMIGHTY";
        case SD_User::E_KEY::STRENGTH_OF_JOKER:
            return "STRENGTH_OF_JOKER";
        case SD_User::E_KEY::STRENGTH_OF_FRONT_JACK:
            return "STRENGTH_OF_FRONT_JACK";
        case SD_User::E_KEY::STRENGTH_OF_BACK_JACK:
            return "STRENGTH_OF_BACK_JACK";
        case SD_User::E_KEY::STRENGTH_OF_SAME_2:
            return "STRENGTH_OF_SAME_2";
        case SD_User::E_KEY::AI_LEVEL:
            return "AI_LEVEL";
        case SD_User::E_KEY::NUM:
            return "NUM";
    }
    // Reached only by a value that matches no enumerator; 25, for example, gives "25".
    return std::to_string(static_cast<int32_t>(value));
}

// Unlike the key names above, these texts are not used for storage here, since the speed is saved
// as a number. A loaded speed is not range-checked, so an unknown one such as 7 comes out as "7".
std::string NameOf(SD_User::E_GAME_SPEED value) {
    switch (value) {
        case SD_User::E_GAME_SPEED::Normal:
            return "Normal";
        case SD_User::E_GAME_SPEED::Fast:
            return "Fast";
        case SD_User::E_GAME_SPEED::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
