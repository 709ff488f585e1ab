/*
 * Keeps the store-redirect address in one string that the getter and setter share, and names the
 * online phases as text. The address is meant to be set before anything reads it.
 */
#include "framework/text/Defines.h"

#include <utility>

namespace {

// The local static exists from the first call, so the setter works even during static
// initialisation.
std::string& StoreRedirectURL() {
    static std::string url;
    return url;
}

}  // namespace

// Returns the stored string itself, so a reference kept by a caller shows a later
// SetStoreRedirectURL.
const std::string& Defines::General::GetStoreRedirectURL() {
    return StoreRedirectURL();
}

void Defines::General::SetStoreRedirectURL(std::string url) {
    StoreRedirectURL() = std::move(url);
}

std::string NameOf(Defines::Online::E_ONLINE_PHASE value) {
    using E = Defines::Online::E_ONLINE_PHASE;
    switch (value) {
        case E::MATCH_CREATING:
            return "MATCH_CREATING";
        case E::MATCH_JOINING:
            return "MATCH_JOINING";
        case E::WAITING_START:
            return "WAITING_START";
        case E::RETURN_WAITING_START:
            return "RETURN_WAITING_START";
        case E::GAME_INITIALIZE:
            return "GAME_INITIALIZE";
        case E::GAME_DECLARATION:
            return "GAME_DECLARATION";
        case E::GAME_SELECT_ADJUTANT_CARD:
            return "GAME_SELECT_ADJUTANT_CARD";
        case E::GAME_SELECT_NAPOLEON_HAND:
            return "GAME_SELECT_NAPOLEON_HAND";
        case E::GAME_TRICK:
            return "GAME_TRICK";
        case E::GAME_END:
            return "GAME_END";
        case E::DENY_JOIN:
            return "DENY_JOIN";
        case E::NUM:
            return "NUM";
    }
    // A phase number without an enumerator comes out as digits: 12 gives "12".
    return std::to_string(static_cast<int32_t>(value));
}
