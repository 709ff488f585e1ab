#pragma once

#include <cstdint>
#include <string>

// The progress marks that the phases exchange with the room in online play: what this device
// reports (own phases, "GC_...") and what it waits for (the room's or a phase synchroniser's
// phases). Offline nothing is exchanged and every wait on them ends at once.
enum class OL_SyncPhase : int32_t {
    GC_Initialize = 0,
    GC_Initialize_END,
    GC_DecideOrder,
    GC_DecideOrder_END,
    GC_Dealing,
    GC_Dealing_END,
    GC_Declaration,
    GC_Declaration_END,
    GC_SelectAdjutantCard,
    GC_SelectAdjutantCard_END,
    GC_SelectNapoleonHand,
    GC_SelectNapoleonHand_END,
    GC_Trick,
    GC_Trick_END,
    GC_DEC_Start,
    GC_DEC_Waiting,
    GC_DEC_WaitingAfter,
    GC_DEC_Next,
    GC_DEC_DecideNapoleon,
    GC_DEC_Reset,
    GC_SNH_GetRestCards,
    GC_TRK_StartTrick,
    GC_TRK_Start,
    GC_TRK_Waiting,
    GC_TRK_AfterUse,
    GC_TRK_Next,
    GC_TRK_EndTrick,
    GC_TRK_AfterEndTrickAnimation,
    GC_TRK_NextTrick,
    // Phases of the phase synchronisers.
    DEC_Start,
    DEC_Waiting,
    DEC_WaitingAfter,
    DEC_Next,
    DEC_DecideNapoleon,
    DEC_Reset,
    SNH_GetRestCards,
    TRK_StartTrick,
    TRK_Start,
    TRK_Waiting,
    TRK_AfterUse,
    TRK_Next,
    TRK_EndTrick,
    TRK_AfterEndTrickAnimation,
    TRK_NextTrick,
    END,
    NUM,
};

std::string NameOf(OL_SyncPhase value);
