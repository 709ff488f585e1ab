// The texts that name rules, roles and ways to win.
#include <string>

#include "framework/text/ConstString.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"

namespace {

using E_STRING = ConstString::E_STRING;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

}  // namespace

// TRUMP and LEAD take the entries STRONGEST_TRUMP and STRONGEST_LEAD_SUIT, the other ways the
// entry of their own name. NUM, which JudgeTrickWinner reports for a trick without a winner, has
// no text: it falls to the default, logs an error and gives an empty string.
std::string NapoleonRule::GetHowtoWin(E_HOW_TO_WIN eHTW) {
    switch (eHTW) {
        case E_HOW_TO_WIN::YOROMEKI:
            return ConstString::Get(E_STRING::YOROMEKI);
        case E_HOW_TO_WIN::ALMIGHTY:
            return ConstString::Get(E_STRING::ALMIGHTY);
        case E_HOW_TO_WIN::JOKER:
            return ConstString::Get(E_STRING::JOKER);
        case E_HOW_TO_WIN::FRONT_JACK:
            return ConstString::Get(E_STRING::FRONT_JACK);
        case E_HOW_TO_WIN::BACK_JACK:
            return ConstString::Get(E_STRING::BACK_JACK);
        case E_HOW_TO_WIN::SAME_2:
            return ConstString::Get(E_STRING::SAME_2);
        case E_HOW_TO_WIN::TRUMP:
            return ConstString::Get(E_STRING::STRONGEST_TRUMP);
        case E_HOW_TO_WIN::LEAD:
            return ConstString::Get(E_STRING::STRONGEST_LEAD_SUIT);
        default:
            platform::Log::Error(NameOf(eHTW) + "ここにきてはいけない");
            return "";
    }
}

// Differs from GetHowtoWin for the Joker alone: ScanTrick lets that way win only from position 0,
// and this text says that the Joker was the led card. Errors stay with GetHowtoWin.
std::string NapoleonRule::GetHowtoWin2(E_HOW_TO_WIN eHTW) {
    if (eHTW == E_HOW_TO_WIN::JOKER) {
        return "台札のJoker";
    }
    return GetHowtoWin(eHTW);
}

std::vector<NapoleonRule::E_ROLE> NapoleonRule::GetAllRole() {
    return {E_ROLE::NAPOLEON, E_ROLE::ADJUTANT, E_ROLE::NAPOLEON_AND_ADJUTANT,
            E_ROLE::ALLIED_FORCES};
}

std::string NapoleonRule::GetRoleName(E_ROLE eRole) {
    const auto value = static_cast<int32_t>(eRole);
    // ALLIED_FORCES must stay the last role, because it is the upper bound here. The role value is
    // added to E_STRING::NAPOLEON below, so the role entries of the text table must be consecutive
    // and in E_ROLE order; a role out of range would pick an unrelated text.
    if (value < 0 || value > static_cast<int32_t>(E_ROLE::ALLIED_FORCES)) {
        platform::Log::Error(NameOf(eRole) + "は無効");
        return "";
    }
    // The role names follow the four suit marks in the text table.
    return ConstString::Get(
        static_cast<E_STRING>(value + static_cast<int32_t>(E_STRING::NAPOLEON)));
}

// The tests run in the order SortByStrength uses and the first match gives the name. An ordinary
// card gives an empty string, which is a normal result here.
std::string NapoleonRule::GetSpecialCardName(int32_t id) {
    if (IsAlmighty(id)) {
        return ConstString::Get(E_STRING::ALMIGHTY);
    }
    if (Trump::IsJoker(id)) {
        return ConstString::Get(E_STRING::JOKER);
    }
    if (IsFrontJack(id)) {
        return ConstString::Get(E_STRING::FRONT_JACK);
    }
    if (IsBackJack(id)) {
        return ConstString::Get(E_STRING::BACK_JACK);
    }
    return "";
}

std::string NapoleonRule::GetUIStringLeastDeclareCardNumber(int number) {
    return "「最小宣言枚数」は" + std::to_string(number) + "枚";
}

std::string NapoleonRule::GetUIStringYoromeki(bool value) {
    return value ? "「よろめき」が有効" : "「よろめき」が無効";
}

std::string NapoleonRule::GetUIStringUseJoker(bool value) {
    return value ? "「Joker」を使用" : "「Joker」を不使用";
}

std::string NapoleonRule::GetUIStringRequireJoker(bool value) {
    return value ? "「Joker請求」が有効" : "「Joker請求」が無効";
}

std::string NapoleonRule::GetUIStringUseSame2(E_SAME_2 value) {
    switch (value) {
        case E_SAME_2::NONE:
            return "「セイム2」は無効";
        case E_SAME_2::FROM_TRICK_1:
            return "「セイム2」は1巡目から有効";
        case E_SAME_2::FROM_TRICK_2:
            return "「セイム2」は2巡目から有効";
        // A value outside the three settings still yields a string, empty and with a log line.
        default:
            platform::Log::Error(NameOf(value) + "は無効");
            return "";
    }
}

std::string NapoleonRule::GetUIStringUseDeclareAllPass(E_DECLARE_ALL_PASS value) {
    switch (value) {
        case E_DECLARE_ALL_PASS::FirstMust:
            return "「宣言」で最初のプレイヤーは必須";
        case E_DECLARE_ALL_PASS::Reset:
            return "「宣言」で全員パスしたら配り直す";
        default:
            platform::Log::Error(NameOf(value) + "は無効");
            return "";
    }
}
