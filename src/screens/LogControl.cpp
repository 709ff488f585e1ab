/*
 * Turns the game log record into the single text of the statistics screen. BuildText first adds up
 * the four roles for the overall block, then writes a block for each role, each suit and the two
 * special actions. Start sets the text once, so a later change in the record is not seen until the
 * screen is opened again.
 */
#include "screens/LogControl.h"

#include <cstdio>

#include "framework/ui/Utility.h"
#include "platform/ui/Text.h"
#include "rules/NapoleonRule.h"
#include "rules/Trump.h"
#include "save/SaveDataManager.h"
#include "screens/ScreenLayout.h"

namespace {

// Two ideographic spaces, each as wide as a full-width character, so the indent matches the
// Japanese labels.
constexpr const char* kIndent = "\u3000\u3000";

std::string Line(const std::string& label, const std::string& value) {
    return kIndent + label + value + "\n";
}

}  // namespace

std::string LogControl::FormatFixed(float value) {
    char buffer[64];
    // Two decimals, rounded: 0.666 gives "0.67". The largest float has 39 digits before the point,
    // which with sign, point and decimals makes 43 characters, so the buffer holds any finite
    // value.
    std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
    return buffer;
}

std::string LogControl::FormatPercent(float value) {
    return FormatFixed(value * 100.0f) + "%";
}

std::string LogControl::BuildText(const SD_GameLog& log) {
    using E_ROLE = NapoleonRule::E_ROLE;
    const E_ROLE roles[] = {E_ROLE::NAPOLEON, E_ROLE::ADJUTANT, E_ROLE::NAPOLEON_AND_ADJUTANT,
                            E_ROLE::ALLIED_FORCES};
    // The const is dropped only to call the getters; the records are bound to const references
    // below and nothing is written through them.
    SD_GameLog& records = const_cast<SD_GameLog&>(log);  // the getters hand out the records
    int64_t W = 0;
    int64_t P = 0;
    float T = 0.0f;
    // The overall block has no totals of its own for wins, perfect wins and points, so they are
    // summed over the roles. The number of games comes from the log itself.
    for (E_ROLE role : roles) {
        const SD_GameLog::RoleRecord& r = records.GetRoleRecord(role);
        W += r.WIN_COUNT();
        P += r.PERFECT_WIN_COUNT();
        T += static_cast<float>(r.TOTAL_POINT());
    }
    const int32_t N = log.PLAY_COUNT();
    // Without a game played, both values are 0 instead of a division by zero. With 3 wins and 20
    // points in 8 games the rate is 0.375, shown as 37.50%, and the average is 2.50.
    const float rate = N != 0 ? static_cast<float>(W) / static_cast<float>(N) : 0.0f;
    const float average = N != 0 ? T / static_cast<float>(N) : 0.0f;

    std::string text = "全体\n";
    text += Line("遊んだ回数\u3000：", std::to_string(N));
    text += Line("完全勝利回数：", std::to_string(P));
    text += Line("勝った回数\u3000：", std::to_string(W));
    text += Line("勝率\u3000\u3000\u3000\u3000：", FormatPercent(rate));
    // The value brings its own line break and Line adds another, which leaves an empty line after
    // the block.
    text += Line("得点平均\u3000\u3000：", FormatFixed(average) + "枚\n");

    for (E_ROLE role : roles) {
        const SD_GameLog::RoleRecord& r = records.GetRoleRecord(role);
        text += NapoleonRule::GetRoleName(role) + "\n";
        text += Line("なった回数\u3000：", std::to_string(r.BE_COUNT()));
        text += Line("完全勝利回数：", std::to_string(r.PERFECT_WIN_COUNT()));
        text += Line("勝った回数\u3000：", std::to_string(r.WIN_COUNT()));
        text += Line("勝率\u3000\u3000\u3000\u3000：", FormatPercent(r.WIN_RATE()));
        text += Line("得点平均\u3000\u3000：", FormatFixed(r.AVE_POINT()) + "枚\n");
    }
    // The suits are walked by number, 0 to 3, in the order of the enum values.
    for (int32_t s = 0; s < 4; ++s) {
        const auto suit = static_cast<Trump::E_SUIT>(s);
        const SD_GameLog::DeclareRecord& d = records.GetDeclareRecord(suit);
        text += Trump::GetColorSuitString(suit) + "で宣言した回数：" +
                std::to_string(d.DECLARE_COUNT()) + "\n";
        text += Line("平均宣言枚数：", FormatFixed(d.AVE_POINT()) + "枚\n");
    }
    text += "よろめき\n" + Line("行った回数：", std::to_string(log.DO_YOROMEKI_COUNT())) +
            Line("された回数：", std::to_string(log.BE_DONE_YOROMEKI_COUNT())) + "\n";
    text += "Joker請求\n" + Line("行った回数：", std::to_string(log.DO_REQUIRE_JOKER_COUNT())) +
            Line("された回数：", std::to_string(log.BE_DONE_REQUIRE_JOKER_COUNT())) + "\n";
    return text;
}

void LogControl::Start() {
    SaveDataManager* save = SaveDataManager::instance();
    if (save == nullptr || save->GAME_LOG() == nullptr || m_Text == nullptr) {
        return;
    }
    m_Text->SetText(BuildText(*save->GAME_LOG()));
    // Has to follow SetText, because the content is fitted to the text that was just set.
    ScreenLayout::FitContentToText(*m_Text);
}

void LogControl::ClickReturn() {
    Utility::LoadScene("Menu");
}
