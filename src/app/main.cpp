#include <cstdio>
#include <string>

#include "rules/NapoleonRule.h"

namespace {

// The rule summary as the match start shows it: one rule per line, the Joker request only
// while the Joker is in the deck.
std::string RuleSummary() {
    std::string text = NapoleonRule::GetUIStringYoromeki(NapoleonRule::YOROMEKI());
    text += "\n" + NapoleonRule::GetUIStringUseJoker(NapoleonRule::USE_JOKER());
    if (NapoleonRule::USE_JOKER()) {
        text += "\n" + NapoleonRule::GetUIStringRequireJoker(NapoleonRule::REQUIRE_JOKER());
    }
    text += "\n" + NapoleonRule::GetUIStringUseSame2(NapoleonRule::USE_SAME_2());
    return text;
}

}  // namespace

int main() {
    NapoleonRule::DefaultRule();
    std::puts(RuleSummary().c_str());
    return 0;
}
