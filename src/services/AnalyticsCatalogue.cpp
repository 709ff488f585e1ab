/*
 * Describes the events with the keys and types of their parameters, and holds the Send functions
 * for those that carry some. CustomEvent does not consult the list, so a key, type or order
 * changed in a Send function has to be changed in MakeCatalogue as well. The disconnect report is
 * the special case on both sides, because its name is read from ServiceSettings at the time of the
 * call.
 */
#include "services/AnalyticsUtility.h"
#include "services/ServiceSettings.h"

namespace {

using Entry = AnalyticsUtility::CatalogueEntry;
using Type = AnalyticsUtility::E_PARAM_TYPE;
using E = AnalyticsUtility::Event;

Entry Plain(const char* name) {
    return Entry{name, {}};
}

Entry One(const char* name, const char* key, Type type) {
    return Entry{name, {{key, type}}};
}

// Names should be unique in this list, since FindInCatalogue stops at the first match and a second
// entry of the same name would never be found.
std::vector<Entry> MakeCatalogue() {
    std::vector<Entry> list;
    for (const char* name :
         {E::MENU_ONE_GAME, E::MENU_ONLINE_GAME, E::MENU_TUTORIAL, E::MENU_LOG, E::MENU_EXPLAIN,
          E::MENU_RULE_CONFIG, E::MENU_CONFIG, E::CONFIG_SE, E::CONFIG_BGM, E::CONFIG_NAME,
          E::CONFIG_SHOW_WIN_CARD, E::CONFIG_GAME_SPEED}) {
        list.push_back(Plain(name));
    }
    list.push_back(One(E::CONFIG_NAME_BUTTON, "IsChange", Type::BOOL));
    for (const char* name : {E::RULE_DEFAULT, E::RULE_LEAST_DECLARE, E::RULE_YOROMEKI,
                             E::RULE_REQUIRE_JOKER, E::RULE_USE_JOKER, E::RULE_USE_SAME_2,
                             E::RULE_DECLARE_ALL_PASS, E::RULE_CHANGE_STRENGTH}) {
        list.push_back(Plain(name));
    }
    list.push_back(One(E::TUTORIAL_START, "mode", Type::STRING));
    list.push_back(Plain(E::TRICK_MENU));
    // SendEndGame repeats these nine keys character for character and in this order. Changing a
    // spelling on one side alone would make the event sent differ from its entry.
    list.push_back(Entry{E::END_GAME,
                         {{"Napoleon force won", Type::BOOL},
                          {"I won", Type::BOOL},
                          {"Napoleon is Adjutant", Type::BOOL},
                          {"I am Napoleon", Type::BOOL},
                          {"I am Adjutant", Type::BOOL},
                          {"I belong Allyied Force", Type::BOOL},
                          {"Napoleon's declare number", Type::INT},
                          {"Napoleon force points", Type::INT},
                          {"Allied force points", Type::INT}}});
    list.push_back(One(E::RESULT_ONLINE, "IsDisconnect", Type::BOOL));
    for (const char* name :
         {E::RESULT_CLICK, E::RESULT_SHARE, E::IN_APP_REVIEW, E::MATCHING_JOIN, E::MATCHING_FIND,
          E::MATCHING_CREATE, E::ONLINE_START_START, E::ONLINE_START_RETURN}) {
        list.push_back(Plain(name));
    }
    list.push_back(One(E::ONLINE_END_DISCONNECT, "reason", Type::STRING));
    list.push_back(One(E::ONLINE_END_NETWORK, "reason", Type::STRING));
    list.push_back(One(E::ONLINE_DISCONNECT, "reason", Type::STRING));
    // The nameless entry is the disconnect report. FindInCatalogue reaches it by searching for an
    // empty name once it has recognised the configured one.
    list.push_back(Entry{"", {{"reason", Type::STRING}}});
    list.push_back(One(E::CREATE_SAVE_DATA, "version", Type::INT));
    list.push_back(
        Entry{E::UPDATE_SAVE_DATA, {{"old_version", Type::INT}, {"new_version", Type::INT}}});
    list.push_back(One(E::GO_TO_WEB_SITE, "URL", Type::STRING));
    return list;
}

}  // namespace

const std::vector<AnalyticsUtility::CatalogueEntry>& AnalyticsUtility::Catalogue() {
    // Built on the first call and kept until the program ends, so the entry pointers that
    // FindInCatalogue hands out stay valid. The list must stay unchanged for that to hold.
    static const std::vector<CatalogueEntry> catalogue = MakeCatalogue();
    return catalogue;
}

const AnalyticsUtility::CatalogueEntry* AnalyticsUtility::FindInCatalogue(const std::string& name) {
    // An empty name has to be turned away before the search, or it would match the nameless
    // disconnect entry.
    if (name.empty()) {
        return nullptr;
    }
    // The disconnect report is listed without its name, which is configuration.
    const bool report = name == ServiceSettings::Current().m_strDisconnectEventName;
    for (const CatalogueEntry& entry : Catalogue()) {
        // With "X" configured as the report's name, a search for "X" compares the entries with ""
        // and ends at the nameless one; other names are compared as they are. The configured name
        // wins even if it equals a listed event's name.
        if (entry.name == (report ? std::string() : name)) {
            return &entry;
        }
    }
    return nullptr;
}

AnalyticsUtility::Result AnalyticsUtility::SendConfigChangeNameButton(bool bIsChange) {
    return CustomEvent(E::CONFIG_NAME_BUTTON, "IsChange", bIsChange);
}

AnalyticsUtility::Result AnalyticsUtility::SendTutorialClick(const std::string& strMode) {
    return CustomEvent(E::TUTORIAL_START, "mode", strMode);
}

AnalyticsUtility::Result AnalyticsUtility::SendEndGame(const EndGameResult& r) {
    // The field types decide how each value is stored: the bool fields correspond to BOOL in the
    // catalogue and the int32_t fields to INT.
    return CustomEvent(E::END_GAME, EventData{{"Napoleon force won", r.bNapoleonForceWin},
                                              {"I won", r.bIWon},
                                              {"Napoleon is Adjutant", r.bNapoleonIsAdjutant},
                                              {"I am Napoleon", r.bIAmNapoleon},
                                              {"I am Adjutant", r.bIAmAdjutant},
                                              {"I belong Allyied Force", r.bIBelongAlliedForce},
                                              {"Napoleon's declare number", r.nDeclareNumber},
                                              {"Napoleon force points", r.nNapoleonForcePoints},
                                              {"Allied force points", r.nAlliedForcePoints}});
}

AnalyticsUtility::EndGameResult AnalyticsUtility::MakeEndGameResult(const ResultData& r) {
    EndGameResult e;
    e.bNapoleonForceWin = r.m_bNapoleonForceWin;
    e.bIWon = r.IsPlayerWin();
    e.bNapoleonIsAdjutant = r.IsNapoleonAdjutant();
    // This test and the next are independent. If m_eNapoleon and m_eAdjutant hold the same player
    // and that is m_eMyPlayer, both flags come out true.
    e.bIAmNapoleon = r.m_eMyPlayer == r.m_eNapoleon;
    e.bIAmAdjutant = r.m_eMyPlayer == r.m_eAdjutant;
    // Taken as the plain opposite of belonging to Napoleon's force, so the event knows no third
    // state.
    e.bIBelongAlliedForce = !r.IsMyPlayerInNapoleonForce();
    e.nDeclareNumber = r.m_nNapoleonDeclareNum;
    e.nNapoleonForcePoints = r.m_nNapoleonForcePoints;
    e.nAlliedForcePoints = r.m_nAlliedForcePoints;
    return e;
}

AnalyticsUtility::Result AnalyticsUtility::SendOnlineResult(bool bIsDisconnect) {
    return CustomEvent(E::RESULT_ONLINE, "IsDisconnect", bIsDisconnect);
}

AnalyticsUtility::Result AnalyticsUtility::SendOnlineEndIsDisconnect(const std::string& strReason) {
    return CustomEvent(E::ONLINE_END_DISCONNECT, "reason", strReason);
}

// Shares the "reason" key with the other disconnect events; only the event name tells them apart.
AnalyticsUtility::Result AnalyticsUtility::SendOnlineEndEndNetwork(const std::string& strReason) {
    return CustomEvent(E::ONLINE_END_NETWORK, "reason", strReason);
}

AnalyticsUtility::Result AnalyticsUtility::SendOnlineDisconnect(const std::string& strReason) {
    return CustomEvent(E::ONLINE_DISCONNECT, "reason", strReason);
}

AnalyticsUtility::Result AnalyticsUtility::SendDisconnectReport(const std::string& strReason) {
    const std::string& name = ServiceSettings::Current().m_strDisconnectEventName;
    if (name.empty()) {
        // NUM marks an event that was never attempted, unlike OK and NOT_INITIALIZED, which
        // CustomEvent returns after trying to send.
        return Result{E_RESULT::NUM};
    }
    return CustomEvent(name, "reason", strReason);
}

AnalyticsUtility::Result AnalyticsUtility::SendCreateSaveData(int32_t nVersion) {
    return CustomEvent(E::CREATE_SAVE_DATA, "version", nVersion);
}

AnalyticsUtility::Result AnalyticsUtility::SendUpdateSaveData(int32_t nOldVersion,
                                                              int32_t nNewVersion) {
    // Two values need an explicit EventData, as the short overloads take a single pair. Going from
    // version 3 to 4 sends old_version 3, then new_version 4.
    return CustomEvent(E::UPDATE_SAVE_DATA,
                       EventData{{"old_version", nOldVersion}, {"new_version", nNewVersion}});
}

AnalyticsUtility::Result AnalyticsUtility::SendGoToWebSite(const std::string& strURL) {
    return CustomEvent(E::GO_TO_WEB_SITE, "URL", strURL);
}

std::string NameOf(AnalyticsUtility::E_PARAM_TYPE value) {
    switch (value) {
        case AnalyticsUtility::E_PARAM_TYPE::BOOL:
            return "BOOL";
        case AnalyticsUtility::E_PARAM_TYPE::INT:
            return "INT";
        case AnalyticsUtility::E_PARAM_TYPE::FLOAT:
            return "FLOAT";
        case AnalyticsUtility::E_PARAM_TYPE::STRING:
            return "STRING";
        case AnalyticsUtility::E_PARAM_TYPE::NUM:
            return "NUM";
    }
    // A value outside the enumeration falls through the switch and is given as its number, so 7
    // yields "7". Without a default label, a compiler can warn when a new enumerator has no case.
    return std::to_string(static_cast<int32_t>(value));
}
