/*
 * Turns a match's GameInfo into one line of JSON and appends such lines to a file.
 * MatchRecord::ToJson hands one JsonLine to helpers that add their keys in a fixed order. Rules,
 * deal and bidding are written for any table; the contract, tricks and points follow just when the
 * table was not a re-deal. MatchRecordWriter knows nothing of the format: it takes finished lines
 * between Open and Close and drops them while no file is open.
 */
#include "app/autoplay/MatchRecord.h"

#include <cstdio>
#include <vector>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"

namespace {

// A small appender for one JSON object; keys and enumeration names need no escaping.
class JsonLine {
public:
    // Leaves the flag fresh after the colon, so the value that follows gets no comma: Key("a"),
    // Int(1), Key("b"), Bool(true) adds "a":1,"b":true.
    void Key(const char* key) {
        Separate();
        m_str += '"';
        m_str += key;
        m_str += "\":";
        m_bFresh = true;
    }
    void Int(int64_t value) {
        Separate();
        m_str += std::to_string(value);
    }
    void Bool(bool value) {
        Separate();
        m_str += value ? "true" : "false";
    }
    void String(const std::string& value) {
        Separate();
        m_str += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                m_str += '\\';
                m_str += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // The escape is six characters, so with its terminator it takes 7 of the 8 bytes.
                char buffer[8];
                std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                m_str += buffer;
            } else {
                m_str += c;
            }
        }
        m_str += '"';
    }
    void Begin(char c) {
        Separate();
        m_str += c;
        m_bFresh = true;
    }
    // A closing bracket takes no comma before it, but whatever comes next at the outer level does.
    // Begin followed directly by End gives a well-formed empty container.
    void End(char c) {
        m_str += c;
        m_bFresh = false;
    }
    void Ints(const std::vector<int32_t>& values) {
        Begin('[');
        for (const int32_t value : values) {
            Int(value);
        }
        End(']');
    }
    const std::string& str() const { return m_str; }

private:
    // Runs before every token except a closing bracket. It clears the flag, so Key and Begin must
    // set it again after their own output.
    void Separate() {
        if (!m_bFresh && !m_str.empty()) {
            m_str += ',';
        }
        m_bFresh = false;
    }

    std::string m_str;
    bool m_bFresh = true;
};

int SeatValue(Seat seat) {
    return static_cast<int>(seat);
}

// The dealt hands in the order of GetAllPlayer, then the cards left over. It reads m_DealtCards,
// the hands as dealt, and a seat without a player adds nothing.
std::vector<int32_t> Deck(const GameInfo& gameInfo) {
    std::vector<int32_t> deck;
    for (const Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        if (const Player* player = gameInfo.GetPlayer(ePlayer)) {
            deck.insert(deck.end(), player->m_DealtCards.begin(), player->m_DealtCards.end());
        }
    }
    deck.insert(deck.end(), gameInfo.m_RestCards.begin(), gameInfo.m_RestCards.end());
    return deck;
}

// The rules come from NapoleonRule's static functions and not from gameInfo, so a record must be
// written before the rules are changed for another match.
void WriteRules(JsonLine& json) {
    json.Key("rules");
    json.Begin('{');
    json.Key("least");
    json.Int(NapoleonRule::LEAST_DECLARE_CARD_NUMBER());
    json.Key("yoromeki");
    json.Bool(NapoleonRule::YOROMEKI());
    json.Key("useJoker");
    json.Bool(NapoleonRule::USE_JOKER());
    json.Key("requireJoker");
    json.Bool(NapoleonRule::REQUIRE_JOKER());
    json.Key("same2");
    json.String(NameOf(NapoleonRule::USE_SAME_2()));
    json.Key("allPass");
    json.String(NameOf(NapoleonRule::DECLARE_ALL_PASS()));
    json.Key("strength");
    json.Begin('[');
    for (int way = 0; way < NapoleonRule::HOW_TO_WIN_NUM; ++way) {
        json.Int(NapoleonRule::GetStrength(static_cast<NapoleonRule::E_HOW_TO_WIN>(way)));
    }
    json.End(']');
    json.End('}');
}

// The log in turn order: the bidding always opens at DEALER, so entry i is seat i mod 5.
void WriteDeclarations(JsonLine& json, const GameInfo& gameInfo) {
    std::vector<S_Declare> log = gameInfo.GetLastDeclares(gameInfo.GetDeclareLogNumber());
    json.Key("declarations");
    json.Begin('[');
    for (std::size_t i = 0; i < log.size(); ++i) {
        // The log is read from its back, because GetLastDeclares puts the latest entry first. Of 7
        // entries, i = 0 reads log[6] for seat 0, and i = 6 reads log[0] for seat 1.
        const S_Declare& decl = log[log.size() - 1 - i];
        json.Begin('{');
        json.Key("seat");
        json.Int(static_cast<int64_t>(i % NapoleonRule::PLAYER_NUM));
        json.Key("declare");
        json.Bool(decl.m_bDeclare);
        json.Key("suit");
        json.String(NameOf(decl.SUIT()));
        json.Key("number");
        json.Int(decl.NUMBER());
        json.End('}');
    }
    json.End(']');
}

void WriteTricks(JsonLine& json, const GameInfo& gameInfo) {
    json.Key("tricks");
    json.Begin('[');
    const std::vector<S_TrickInfo>& tricks = gameInfo.GetOldTrickInfos();
    for (std::size_t i = 0; i < tricks.size(); ++i) {
        const S_TrickInfo& trick = tricks[i];
        NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
        // The judgement counts tricks from 1, hence i + 1. It returns a position within the trick
        // and sets eWay; GetPlayer turns that position into the seat written as the winner.
        const int index =
            NapoleonRule::JudgeTrickWinner(static_cast<int>(i) + 1, trick.Cards(), eWay);
        json.Begin('{');
        json.Key("leader");
        json.Int(SeatValue(trick.m_eCurrentTrickLeader));
        json.Key("cards");
        json.Ints(trick.Cards());
        json.Key("winner");
        json.Int(SeatValue(trick.GetPlayer(index)));
        json.Key("way");
        json.String(NameOf(eWay));
        json.End('}');
    }
    json.End(']');
}

void WritePlayed(JsonLine& json, const GameInfo& gameInfo) {
    json.Key("napoleon");
    json.Int(SeatValue(gameInfo.m_eNapoleonPlayer));
    json.Key("contract");
    json.Begin('{');
    json.Key("suit");
    json.String(NameOf(gameInfo.m_NapoleonDeclare.SUIT()));
    json.Key("number");
    json.Int(gameInfo.m_NapoleonDeclare.NUMBER());
    json.End('}');
    json.Key("adjutantCard");
    json.Int(gameInfo.m_nAdjutantCardID);
    json.Key("rest");
    json.Ints(gameInfo.m_RestCards);
    const Player* napoleon = gameInfo.GetPlayer(gameInfo.m_eNapoleonPlayer);
    json.Key("discards");
    // Discards that were never set are written as an empty array, so the key is there in every
    // played record.
    json.Ints(napoleon != nullptr && napoleon->m_DiscardCards ? *napoleon->m_DiscardCards
                                                              : std::vector<int32_t>{});
    json.Key("adjutant");
    json.Int(SeatValue(gameInfo.m_eAdjutantPlayer));
    json.Key("roles");
    json.Begin('[');
    for (const Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        const Player* player = gameInfo.GetPlayer(ePlayer);
        // A missing player still fills its place, here with NUM and in the points below with 0, so
        // that an array index remains a seat number.
        json.String(NameOf(player != nullptr ? player->m_eRole : NapoleonRule::E_ROLE::NUM));
    }
    json.End(']');
    WriteTricks(json, gameInfo);
    json.Key("points");
    json.Begin('[');
    for (const Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        const Player* player = gameInfo.GetPlayer(ePlayer);
        json.Int(player != nullptr ? player->GetPoint() : 0);
    }
    json.End(']');
    json.Key("napoleonForcePoints");
    json.Int(gameInfo.GetNapoleonForcePoint());
    json.Key("alliedForcePoints");
    json.Int(gameInfo.GetAlliedForcePoint());
    json.Key("napoleonForceWin");
    json.Bool(gameInfo.IsNapoleonForceWin());
}

}  // namespace

std::string MatchRecord::ToJson(const GameInfo& gameInfo, uint64_t nSeed, int nMatch,
                                bool bRedeal) {
    JsonLine json;
    json.Begin('{');
    json.Key("seed");
    json.Int(static_cast<int64_t>(nSeed));
    json.Key("match");
    json.Int(nMatch);
    WriteRules(json);
    json.Key("mySeat");
    json.Int(SeatValue(gameInfo.m_eMyPlayer));
    json.Key("deck");
    json.Ints(Deck(gameInfo));
    WriteDeclarations(json, gameInfo);
    json.Key("redeal");
    json.Bool(bRedeal);
    // A re-deal ends with the bidding and has no contract or tricks to tell of. Readers must look
    // at "redeal" before they expect the keys of WritePlayed.
    if (!bRedeal) {
        WritePlayed(json, gameInfo);
    }
    json.End('}');
    return json.str();
}

bool MatchRecordWriter::Open(const std::string& strPath) {
    // An ofstream that is already open fails to open again, so the earlier file is closed first.
    Close();
    m_strPath = strPath;
    m_File.open(strPath, std::ios::out | std::ios::trunc);
    if (!m_File.is_open()) {
        platform::Log::Error("記録ファイルを開けない: " + strPath);
        return false;
    }
    return true;
}

void MatchRecordWriter::Append(const std::string& strLine) {
    if (!m_File.is_open()) {
        return;
    }
    m_File << strLine << '\n';
    // Flushing after each line keeps the finished matches on disk if the run stops early, and
    // brings a write error to light at the line that caused it.
    m_File.flush();
    if (!m_File) {
        platform::Log::Error("記録ファイルに書けない: " + m_strPath);
        // Closing makes IsOpen false and later Appends return at once, so a full disk gives one
        // error line and not one per match.
        m_File.close();
    }
}

void MatchRecordWriter::Close() {
    if (m_File.is_open()) {
        m_File.close();
    }
}
