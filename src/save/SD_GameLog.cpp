/*
 * Keeps play statistics as single counters plus one record for each role and each declared suit,
 * and moves them to and from the save store. Init has to come first, since it gives the records
 * the key headers under which they load and save. Load fills the values and clears the change
 * marks, and the setters clamp a value and set its mark. Save then writes what is marked in one
 * batch, and the marks are cleared only once that batch has been committed.
 */
#include "save/SD_GameLog.h"

#include <algorithm>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "save/SaveUtility.h"

namespace {

// A negative value becomes 0 and one above the limit becomes the limit, so a counter stops at its
// maximum instead of wrapping. Points use ClampPoint, which has a limit of its own.
int32_t ClampCount(int32_t value) {
    return std::clamp(value, 0, Defines::Game::MAX_COUNT);
}
int32_t ClampPoint(int32_t value) {
    return std::clamp(value, 0, Defines::Game::MAX_POINT);
}

float Quotient(int32_t numerator, int32_t denominator) {
    // A role never held or a suit never declared has a count of 0; its rate is reported as 0
    // rather than as the result of a division by zero.
    if (denominator == 0) {
        return 0.0f;
    }
    // Both sides are converted before dividing, since integer division would drop the fraction: 1
    // win in 4 gives 0.25, not 0.
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

void LoadCounter(ChangeData<int32_t>& counter, SD_GameLog::E_KEY eKey) {
    counter.SetValue(SaveUtility::GetInt(SD_GameLog::Key(eKey), 0));
    // SetValue has just marked the counter as changed. Without this call, every load would look
    // like unsaved changes and cause a needless write.
    counter.UnChange();
}

void WriteCounter(const ChangeData<int32_t>& counter, SD_GameLog::E_KEY eKey, bool force) {
    if (force || counter.IsChanged()) {
        SaveUtility::SetInt(SD_GameLog::Key(eKey), counter.Value());
    }
}

}  // namespace

// The enumerator name becomes part of the stored key, so changing a text in NameOf would make
// values saved under the old name unreachable.
std::string SD_GameLog::Key(E_KEY eKey) {
    return SaveUtility::MakeKey(KEY_PREFIX, NameOf(eKey));
}

// --- RoleRecord -----------------------------------------------------------------------------

std::string SD_GameLog::RoleRecord::Key(E_KEY eKey) const {
    // The header is the full key that SD_GameLog::Init built for this role, which keeps the equal
    // field names of different records apart.
    return SaveUtility::MakeKey(m_strKeyHeader, NameOf(eKey));
}

void SD_GameLog::RoleRecord::Load() {
    // The fields are assigned directly, not through the setters, so stored values are taken
    // without clamping and no change mark is set.
    m_nBeCount = SaveUtility::GetInt(Key(E_KEY::BE_COUNT), 0);
    m_nWinCount = SaveUtility::GetInt(Key(E_KEY::WIN_COUNT), 0);
    m_nPerfectWinCount = SaveUtility::GetInt(Key(E_KEY::PERFECT_WIN_COUNT), 0);
    m_nTotalPoint = SaveUtility::GetInt(Key(E_KEY::TOTAL_POINT), 0);
    m_bChanged = false;
}

// Saves this record alone, in a batch of its own. If the commit fails the mark stays, and the next
// save writes the record again.
void SD_GameLog::RoleRecord::Save(bool force) {
    SaveUtility::Batch batch;
    Write(force);
    if (batch.Commit()) {
        m_bChanged = false;
    }
}

void SD_GameLog::RoleRecord::Write(bool force) const {
    // One mark covers all four fields, so a change to one of them writes the whole record. The
    // method is const and leaves the mark alone: only the caller knows when the batch has been
    // committed.
    if (force || m_bChanged) {
        SaveUtility::SetInt(Key(E_KEY::BE_COUNT), m_nBeCount);
        SaveUtility::SetInt(Key(E_KEY::WIN_COUNT), m_nWinCount);
        SaveUtility::SetInt(Key(E_KEY::PERFECT_WIN_COUNT), m_nPerfectWinCount);
        SaveUtility::SetInt(Key(E_KEY::TOTAL_POINT), m_nTotalPoint);
    }
}

void SD_GameLog::RoleRecord::SetBE_COUNT(int32_t value) {
    m_nBeCount = ClampCount(value);
    // The mark is set even if clamping leaves the value as it was.
    m_bChanged = true;
}

void SD_GameLog::RoleRecord::SetWIN_COUNT(int32_t value) {
    m_nWinCount = ClampCount(value);
    m_bChanged = true;
}

void SD_GameLog::RoleRecord::SetPERFECT_WIN_COUNT(int32_t value) {
    m_nPerfectWinCount = ClampCount(value);
    m_bChanged = true;
}

void SD_GameLog::RoleRecord::SetTOTAL_POINT(int32_t value) {
    m_nTotalPoint = ClampPoint(value);
    m_bChanged = true;
}

float SD_GameLog::RoleRecord::WIN_RATE() const {
    return Quotient(m_nWinCount, m_nBeCount);
}
float SD_GameLog::RoleRecord::AVE_POINT() const {
    return Quotient(m_nTotalPoint, m_nBeCount);
}

// --- DeclareRecord --------------------------------------------------------------------------

std::string SD_GameLog::DeclareRecord::Key(E_KEY eKey) const {
    return SaveUtility::MakeKey(m_strKeyHeader, NameOf(eKey));
}

// Same scheme as RoleRecord::Load: values as stored, then no pending change.
void SD_GameLog::DeclareRecord::Load() {
    m_nDeclareCount = SaveUtility::GetInt(Key(E_KEY::DECLARE_COUNT), 0);
    m_nTotalPoint = SaveUtility::GetInt(Key(E_KEY::TOTAL_POINT), 0);
    m_bChanged = false;
}

void SD_GameLog::DeclareRecord::Save(bool force) {
    SaveUtility::Batch batch;
    Write(force);
    if (batch.Commit()) {
        m_bChanged = false;
    }
}

void SD_GameLog::DeclareRecord::Write(bool force) const {
    // As in RoleRecord, both fields are written together and the mark is left to the caller.
    if (force || m_bChanged) {
        SaveUtility::SetInt(Key(E_KEY::DECLARE_COUNT), m_nDeclareCount);
        SaveUtility::SetInt(Key(E_KEY::TOTAL_POINT), m_nTotalPoint);
    }
}

void SD_GameLog::DeclareRecord::SetDECLARE_COUNT(int32_t value) {
    m_nDeclareCount = ClampCount(value);
    m_bChanged = true;
}

void SD_GameLog::DeclareRecord::SetTOTAL_POINT(int32_t value) {
    m_nTotalPoint = ClampPoint(value);
    m_bChanged = true;
}

// The average is per declaration made in this suit, not per match played.
float SD_GameLog::DeclareRecord::AVE_POINT() const {
    return Quotient(m_nTotalPoint, m_nDeclareCount);
}

// --- SD_GameLog -----------------------------------------------------------------------------

void SD_GameLog::Init(E_ID id) {
    SaveData::Init(id);
    for (int32_t i = 0; i < ROLE_NUM; ++i) {
        // The role keys must be consecutive in E_KEY and in E_ROLE order, because GetRoleRecord
        // indexes this array with the role value. The suit keys from DECLARE_SPADE on depend on
        // the E_SUIT order in the same way. Each record is replaced here, so values loaded before
        // Init are lost.
        auto header = static_cast<E_KEY>(static_cast<int32_t>(E_KEY::BE_NAPOLEON) + i);
        m_RoleRecords[static_cast<size_t>(i)] = RoleRecord(Key(header));
    }
    for (int32_t i = 0; i < SUIT_NUM; ++i) {
        auto header = static_cast<E_KEY>(static_cast<int32_t>(E_KEY::DECLARE_SPADE) + i);
        m_DeclareRecords[static_cast<size_t>(i)] = DeclareRecord(Key(header));
    }
}

void SD_GameLog::Load() {
    LoadCounter(m_PlayCount, E_KEY::PLAY_COUNT);
    LoadCounter(m_DoYoromekiCount, E_KEY::DO_YOROMEKI);
    LoadCounter(m_BeDoneYoromekiCount, E_KEY::BE_DONE_YOROMEKI);
    LoadCounter(m_DoRequireJokerCount, E_KEY::DO_REQUIRE_JOKER);
    LoadCounter(m_BeDoneRequireJokerCount, E_KEY::BE_DONE_REQUIRE_JOKER);
    for (RoleRecord& record : m_RoleRecords) {
        record.Load();
    }
    for (DeclareRecord& record : m_DeclareRecords) {
        record.Load();
    }
}

// Asks the counters and the records alike. A counter added to the class has to be added here and
// in Load, WriteFields and UnChangeAll; left out here, a change to it alone would not be saved.
bool SD_GameLog::HasChanges() const {
    bool changed = m_PlayCount.IsChanged() || m_DoYoromekiCount.IsChanged() ||
                   m_BeDoneYoromekiCount.IsChanged() || m_DoRequireJokerCount.IsChanged() ||
                   m_BeDoneRequireJokerCount.IsChanged();
    for (const RoleRecord& record : m_RoleRecords) {
        changed = changed || record.m_bChanged;
    }
    for (const DeclareRecord& record : m_DeclareRecords) {
        changed = changed || record.m_bChanged;
    }
    return changed;
}

void SD_GameLog::Save(bool force) {
    // Without changes no batch is opened at all. With force every value is written, marked or not.
    if (!force && !HasChanges()) {
        return;
    }
    // The statistics of one match go to disk together or not at all; the change marks stay
    // until they have, so a save that failed is written again by the next one.
    SaveUtility::Batch batch;
    WriteFields(force);
    if (batch.Commit()) {
        UnChangeAll();
    }
}

void SD_GameLog::WriteFields(bool force) const {
    WriteCounter(m_PlayCount, E_KEY::PLAY_COUNT, force);
    WriteCounter(m_DoYoromekiCount, E_KEY::DO_YOROMEKI, force);
    WriteCounter(m_BeDoneYoromekiCount, E_KEY::BE_DONE_YOROMEKI, force);
    WriteCounter(m_DoRequireJokerCount, E_KEY::DO_REQUIRE_JOKER, force);
    WriteCounter(m_BeDoneRequireJokerCount, E_KEY::BE_DONE_REQUIRE_JOKER, force);
    for (const RoleRecord& record : m_RoleRecords) {
        // Write is used rather than the record's Save, which would open another batch and could
        // clear the mark before the outer commit is known.
        record.Write(force);
    }
    for (const DeclareRecord& record : m_DeclareRecords) {
        record.Write(force);
    }
}

void SD_GameLog::UnChangeAll() {
    // The list holds pointers because the marks of the members themselves must be cleared; a list
    // of values would hold copies.
    for (ChangeData<int32_t>* counter : {&m_PlayCount, &m_DoYoromekiCount, &m_BeDoneYoromekiCount,
                                         &m_DoRequireJokerCount, &m_BeDoneRequireJokerCount}) {
        counter->UnChange();
    }
    for (RoleRecord& record : m_RoleRecords) {
        record.m_bChanged = false;
    }
    for (DeclareRecord& record : m_DeclareRecords) {
        record.m_bChanged = false;
    }
}

void SD_GameLog::SetPLAY_COUNT(int32_t value) {
    m_PlayCount.SetValue(ClampCount(value));
}
void SD_GameLog::SetDO_YOROMEKI_COUNT(int32_t value) {
    m_DoYoromekiCount.SetValue(ClampCount(value));
}
void SD_GameLog::SetBE_DONE_YOROMEKI_COUNT(int32_t value) {
    m_BeDoneYoromekiCount.SetValue(ClampCount(value));
}
void SD_GameLog::SetDO_REQUIRE_JOKER_COUNT(int32_t value) {
    m_DoRequireJokerCount.SetValue(ClampCount(value));
}
void SD_GameLog::SetBE_DONE_REQUIRE_JOKER_COUNT(int32_t value) {
    m_BeDoneRequireJokerCount.SetValue(ClampCount(value));
}

SD_GameLog::RoleRecord& SD_GameLog::GetRoleRecord(NapoleonRule::E_ROLE eRole) {
    auto index = static_cast<int32_t>(eRole);
    if (index < 0 || index >= ROLE_NUM) {
        platform::Log::Error(NameOf(eRole) + "は範囲外");
        // A role out of range gets a spare record, emptied on each such call, so the caller always
        // has a valid reference. What is written to it is not saved, as Load and Save go through
        // the arrays only. The reference should not be kept, since the next bad call resets the
        // same object.
        m_DetachedRoleRecord = RoleRecord();
        return m_DetachedRoleRecord;
    }
    return m_RoleRecords[static_cast<size_t>(index)];
}

SD_GameLog::DeclareRecord& SD_GameLog::GetDeclareRecord(Trump::E_SUIT eSuit) {
    auto index = static_cast<int32_t>(eSuit);
    // NUM, the suit of a default S_Declare, is turned away here too and gets the spare record, so
    // it adds to no suit's statistics.
    if (index < 0 || index >= SUIT_NUM) {
        platform::Log::Error(NameOf(eSuit) + "は範囲外");
        m_DetachedDeclareRecord = DeclareRecord();
        return m_DetachedDeclareRecord;
    }
    return m_DeclareRecords[static_cast<size_t>(index)];
}

std::string NameOf(SD_GameLog::E_KEY value) {
    switch (value) {
        case SD_GameLog::E_KEY::PLAY_COUNT:
            return "PLAY_COUNT";
        case SD_GameLog::E_KEY::DO_YOROMEKI:
            return "DO_YOROMEKI";
        case SD_GameLog::E_KEY::BE_DONE_YOROMEKI:
            return "BE_DONE_YOROMEKI";
        case SD_GameLog::E_KEY::DO_REQUIRE_JOKER:
            return "DO_REQUIRE_JOKER";
        case SD_GameLog::E_KEY::BE_DONE_REQUIRE_JOKER:
            return "BE_DONE_REQUIRE_JOKER";
        case SD_GameLog::E_KEY::BE_NAPOLEON:
            return "BE_NAPOLEON";
        case SD_GameLog::E_KEY::BE_ADJUTANT:
            return "BE_ADJUTANT";
        case SD_GameLog::E_KEY::BE_NAPOLEON_AND_ADJUTANT:
            return "BE_NAPOLEON_AND_ADJUTANT";
        case SD_GameLog::E_KEY::BE_ALLIED_FORCES:
            return "BE_ALLIED_FORCES";
        case SD_GameLog::E_KEY::DECLARE_SPADE:
            return "DECLARE_SPADE";
        case SD_GameLog::E_KEY::DECLARE_HEART:
            return "DECLARE_HEART";
        case SD_GameLog::E_KEY::DECLARE_DIAMOND:
            return "DECLARE_DIAMOND";
        case SD_GameLog::E_KEY::DECLARE_CLUB:
            return "DECLARE_CLUB";
        case SD_GameLog::E_KEY::NUM:
            return "NUM";
    }
    // Reached for a value that is no enumerator; the digits keep the log line or key readable.
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(SD_GameLog::RoleRecord::E_KEY value) {
    switch (value) {
        case SD_GameLog::RoleRecord::E_KEY::BE_COUNT:
            return "BE_COUNT";
        case SD_GameLog::RoleRecord::E_KEY::WIN_COUNT:
            return "WIN_COUNT";
        case SD_GameLog::RoleRecord::E_KEY::PERFECT_WIN_COUNT:
            return "PERFECT_WIN_COUNT";
        case SD_GameLog::RoleRecord::E_KEY::TOTAL_POINT:
            return "TOTAL_POINT";
        case SD_GameLog::RoleRecord::E_KEY::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}

// TOTAL_POINT also names a field of RoleRecord. The stored keys still differ, because each record
// puts its own header in front.
std::string NameOf(SD_GameLog::DeclareRecord::E_KEY value) {
    switch (value) {
        case SD_GameLog::DeclareRecord::E_KEY::DECLARE_COUNT:
            return "DECLARE_COUNT";
        case SD_GameLog::DeclareRecord::E_KEY::TOTAL_POINT:
            return "TOTAL_POINT";
        case SD_GameLog::DeclareRecord::E_KEY::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
