/*
 * Closes a match: it adds the user's results to the statistics, hands the outcome to the variable
 * manager and leaves the table. The phase task runs once and branches three ways. A tutorial
 * finishes its course and stops there, an online match ends through the network manager, and the
 * rest change scene directly. Statistics and result are written before the way out is chosen,
 * because the next scene depends on them. The two helpers replay the recorded tricks to count
 * special-rule events, so they need the trick records of the finished match still in place.
 */
#include "phases/GC_EndGame.h"

#include <algorithm>

#include "match/GameInfo.h"
#include "online/NetworkManager.h"
#include "phases/GC_Result.h"
#include "phases/Records.h"
#include "services/AnalyticsUtility.h"

namespace {

// Judges each recorded trick again and looks at how it was won. If the user's seat won by
// YOROMEKI, the "do" counter rises; if another seat did while the user had played the Almighty,
// the "be done" counter rises. Other YOROMEKI tricks count for neither.
void CountYoromeki(const GameInfo& gameInfo, SD_GameLog& log) {
    const Player::E_PLAYER eMine = gameInfo.m_eMyPlayer;
    for (int n = 1; n <= NapoleonRule::MAX_HAND; ++n) {
        const S_TrickInfo* trick = gameInfo.GetTrickInfo(n);
        if (trick == nullptr) {
            continue;
        }
        // JudgeTrickWinner reports the way of winning through this argument and returns a position
        // in the trick, which GetPlayer below turns into a seat.
        NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
        const int index = NapoleonRule::JudgeTrickWinner(n, trick->Cards(), eWay);
        if (eWay != NapoleonRule::E_HOW_TO_WIN::YOROMEKI) {
            continue;
        }
        if (trick->GetPlayer(index) == eMine) {
            log.SetDO_YOROMEKI_COUNT(log.DO_YOROMEKI_COUNT() + 1);
        } else if (NapoleonRule::IsAlmighty(gameInfo.GetUsedCardInTrick(eMine, n))) {
            log.SetBE_DONE_YOROMEKI_COUNT(log.BE_DONE_YOROMEKI_COUNT() + 1);
        }
    }
}

// Walks the tricks in order and settles on the first request led while the Joker had not appeared
// in an earlier trick. A request led in trick 5 after the Joker fell in trick 3 is passed over.
void CountRequireJoker(const GameInfo& gameInfo, SD_GameLog& log) {
    const Player::E_PLAYER eMine = gameInfo.m_eMyPlayer;
    std::vector<int32_t> passed;
    for (int n = 1; n <= NapoleonRule::MAX_HAND; ++n) {
        const S_TrickInfo* trick = gameInfo.GetTrickInfo(n);
        if (trick == nullptr) {
            continue;
        }
        const bool bJokerOut =
            std::find(passed.begin(), passed.end(), Trump::GetJokerID()) != passed.end();
        // The test for an empty trick has to come first, since front() on an empty list is
        // undefined.
        if (!trick->IsNoCards() && NapoleonRule::IsRequireJoker(trick->Cards().front()) &&
            !bJokerOut) {
            if (trick->m_eCurrentTrickLeader == eMine) {
                log.SetDO_REQUIRE_JOKER_COUNT(log.DO_REQUIRE_JOKER_COUNT() + 1);
            } else if (Trump::IsJoker(gameInfo.GetUsedCardInTrick(eMine, n))) {
                log.SetBE_DONE_REQUIRE_JOKER_COUNT(log.BE_DONE_REQUIRE_JOKER_COUNT() + 1);
            }
            // The first valid request ends the search even when neither counter moved, for example
            // when two other seats were involved.
            return;
        }
        // Added after the test, so a Joker played in answer to this very request does not count as
        // already out.
        passed.insert(passed.end(), trick->Cards().begin(), trick->Cards().end());
    }
}

}  // namespace

// Without a valid user seat it returns before touching a counter, so the record is neither changed
// nor saved.
void GC_EndGame::SaveGameLog(const GameInfo& gameInfo, SD_GameLog& log) {
    const Player* mine = gameInfo.GetMyPlayer();
    if (mine == nullptr) {
        platform::Log::Error(NameOf(gameInfo.m_eMyPlayer) + "は無効");
        return;
    }
    log.SetPLAY_COUNT(log.PLAY_COUNT() + 1);

    SD_GameLog::RoleRecord& role = log.GetRoleRecord(mine->m_eRole);
    role.SetBE_COUNT(role.BE_COUNT() + 1);
    // Two equal flags mean a win: the Napoleon side won and the user was in it, or it lost and the
    // user was against it. A perfect win is counted in addition to the normal win, not instead of
    // it.
    if (gameInfo.IsNapoleonForceWin() == mine->IsInNapoleonForce()) {
        role.SetWIN_COUNT(role.WIN_COUNT() + 1);
        if (gameInfo.GetPlayerSidePoint() == NapoleonRule::NUMBER_OF_POINT) {
            role.SetPERFECT_WIN_COUNT(role.PERFECT_WIN_COUNT() + 1);
        }
    }
    role.SetTOTAL_POINT(role.TOTAL_POINT() + mine->GetPoint());

    // Passes are skipped and each declaration counts separately. Bids of 13 and then 14 in one
    // suit add 2 to that suit's count and 27 to its total.
    for (const S_Declare& decl : gameInfo.GetPlayerDeclares(gameInfo.m_eMyPlayer)) {
        if (!decl.m_bDeclare) {
            continue;
        }
        SD_GameLog::DeclareRecord& record = log.GetDeclareRecord(decl.SUIT());
        record.SetDECLARE_COUNT(record.DECLARE_COUNT() + 1);
        record.SetTOTAL_POINT(record.TOTAL_POINT() + decl.NUMBER());
    }
    if (NapoleonRule::YOROMEKI()) {
        CountYoromeki(gameInfo, log);
    }
    if (NapoleonRule::REQUIRE_JOKER()) {
        CountRequireJoker(gameInfo, log);
    }
    log.Save(false);
}

void GC_EndGame::SaveGameLog() {
    if (SD_GameLog* log = phase_records::GameLog()) {
        SaveGameLog(*m_GameInfo, *log);
    }
}

void GC_EndGame::SetResultSceneParameter() {
    const ResultData result = GC_Result::MakeResultData(*m_GameInfo);
    phase_records::VM().resultData = result;
    const Player* mine = m_GameInfo->GetMyPlayer();
    // A missing player gives NUM, which leaves both role flags below false. NAPOLEON_AND_ADJUTANT
    // sets both.
    const NapoleonRule::E_ROLE eRole = mine != nullptr ? mine->m_eRole : NapoleonRule::E_ROLE::NUM;
    const bool bNapoleon = eRole == NapoleonRule::E_ROLE::NAPOLEON ||
                           eRole == NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT;
    const bool bAdjutant = eRole == NapoleonRule::E_ROLE::ADJUTANT ||
                           eRole == NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT;
    AnalyticsUtility::CustomEvent(
        "GC_EndGame_SetResultSceneParameter",
        AnalyticsUtility::EventData{
            {"Napoleon force won", result.m_bNapoleonForceWin},
            {"I won", result.IsPlayerWin()},
            {"Napoleon is Adjutant", result.IsNapoleonAdjutant()},
            {"I am Napoleon", bNapoleon},
            {"I am Adjutant", bAdjutant},
            {"I belong Allyied Force", !result.IsMyPlayerInNapoleonForce()},
            {"Napoleon's declare number", static_cast<int32_t>(result.m_nNapoleonDeclareNum)},
            {"Napoleon force points", static_cast<int32_t>(result.m_nNapoleonForcePoints)},
            {"Allied force points", static_cast<int32_t>(result.m_nAlliedForcePoints)},
        });
}

void GC_EndGame::EndNetwork() {
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->EndNetwork();
    }
}

platform::Task GC_EndGame::PhaseTask() {
    if (m_bDone) {
        co_return;
    }
    // Set before the work starts, so a second run of the task cannot count the same match twice.
    m_bDone = true;
    // Taken before anything is saved, so a course leaves no trace in the statistics.
    if (IsTutorial()) {
        // The course that plays a whole match ends here; its clear flag is kept like the
        // other courses' flags.
        TutorialGuide::FinishCourse();
        co_return;
    }
    gcPrint("ゲーム結果を保存");
    SaveGameLog();
    SetResultSceneParameter();
    if (IsOnline()) {
        EndNetwork();
        co_return;
    }
    // A match that is no longer online here can still have been cut off from its room; the
    // disconnect flag then selects the other scene.
    LeaveTable(phase_records::VM().IsDisconnect() ? "OnlineEnd" : "Result");
}
