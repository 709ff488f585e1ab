/*
 * Matches progress marks by the text of their names, not by their numbers: NameOf is the bridge
 * between OL_SyncPhase and the enums of the online player, the controller and the synchronisers.
 * Report moves the player's phase on; IsReached only compares, and a wait goes by its answer. A
 * name changed in one enum alone still compiles, but its marks no longer meet.
 */
#include "phases/OnlineSync.h"

#include <string>

#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"

namespace {

using E_PHASE = OL_Player::E_PHASE;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A synchroniser that is null or not yet started counts as not reached.
template <typename Sync>
bool SyncAt(const Sync* sync, const std::string& name) {
    return sync != nullptr && sync->IsStarted() && NameOf(sync->PHASE()) == name;
}

// The mark END is shared by four synchronisers, so the own mark picks the one to ask: GC_Trick_END
// asks the trick's. Any other own mark logs an error and is never reached.
bool EndReached(const OL_GameController& olgc, OL_SyncPhase eOwn) {
    switch (eOwn) {
        case OL_SyncPhase::GC_Declaration_END:
            return SyncAt(olgc.m_OL_GC_Declaration, "END");
        case OL_SyncPhase::GC_SelectAdjutantCard_END:
            return SyncAt(olgc.m_OL_GC_SelectAdjutantCard, "END");
        case OL_SyncPhase::GC_SelectNapoleonHand_END:
            return SyncAt(olgc.m_OL_GC_SelectNapoleonHand, "END");
        case OL_SyncPhase::GC_Trick_END:
            return SyncAt(olgc.m_OL_GC_Trick, "END");
        default:
            break;
    }
    platform::Log::Error(NameOf(eOwn) + "は無効");
    return false;
}

}  // namespace

std::optional<E_PHASE> OnlineSync::ToPlayerPhase(OL_SyncPhase eOwn) {
    const std::string name = NameOf(eOwn);
    for (int i = 0; i < static_cast<int>(E_PHASE::NUM); ++i) {
        const auto ePhase = static_cast<E_PHASE>(i);
        if (NameOf(ePhase) == name) {
            return ePhase;
        }
    }
    // A mark without a namesake is no error here; Report then does nothing.
    return std::nullopt;
}

void OnlineSync::Report(OL_Player& mine, OL_SyncPhase eOwn) {
    const std::optional<E_PHASE> ePhase = ToPlayerPhase(eOwn);
    // Reporting the phase the player is already in makes no call, so a repeated report is
    // harmless.
    if (!ePhase || mine.Phase() == *ePhase) {
        return;
    }
    // The range tests rely on the declaration's phases, and likewise the tricks', lying together
    // in E_PHASE.
    if (*ePhase >= E_PHASE::GC_DEC_Start && *ePhase <= E_PHASE::GC_Declaration_END) {
        platform::Log::Info(NameOf(mine.m_ePlayer()) + "を" + NameOf(*ePhase) +
                            "にセットして同期する");
        mine.CallChangePhaseInDeclare(*ePhase);
    } else if (*ePhase >= E_PHASE::GC_TRK_StartTrick && *ePhase <= E_PHASE::GC_Trick_END) {
        platform::Log::Info(NameOf(mine.m_ePlayer()) + "を" + NameOf(*ePhase) +
                            "にセットして同期する");
        mine.CallChangePhaseInTrick(*ePhase);
    } else {
        platform::Log::Info("自分の状態を" + NameOf(*ePhase) + "に更新する");
        mine.CallChangePhase(*ePhase);
    }
}

bool OnlineSync::IsReached(const OL_GameController& olgc, OL_SyncPhase eOwn, OL_SyncPhase eSync) {
    const std::string name = NameOf(eSync);
    // The prefix is tested at the start of the name only: "GC_TRK_Next" asks the controller, while
    // "TRK_Next" asks the trick's synchroniser.
    if (StartsWith(name, "GC_")) {
        return NameOf(olgc.Phase()) == name;
    }
    if (StartsWith(name, "DEC_")) {
        return SyncAt(olgc.m_OL_GC_Declaration, name);
    }
    if (StartsWith(name, "SNH_")) {
        return SyncAt(olgc.m_OL_GC_SelectNapoleonHand, name);
    }
    if (StartsWith(name, "TRK_")) {
        return SyncAt(olgc.m_OL_GC_Trick, name);
    }
    if (eSync == OL_SyncPhase::END) {
        return EndReached(olgc, eOwn);
    }
    platform::Log::Error(name + "は無効");
    return false;
}
