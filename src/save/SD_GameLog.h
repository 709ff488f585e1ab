#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/NapoleonRule.h"
#include "rules/Trump.h"
#include "save/ChangeData.h"
#include "save/SaveData.h"

// Statistics of the user's own seat over all finished matches. Each top-level counter and each
// sub-record is written only when it changed, so saving after a match touches few keys.
class SD_GameLog : public SaveData {
public:
    enum class E_KEY : int32_t {
        PLAY_COUNT = 0,
        DO_YOROMEKI = 1,
        BE_DONE_YOROMEKI = 2,
        DO_REQUIRE_JOKER = 3,
        BE_DONE_REQUIRE_JOKER = 4,
        // Headers of the role records, in role order.
        BE_NAPOLEON = 5,
        BE_ADJUTANT = 6,
        BE_NAPOLEON_AND_ADJUTANT = 7,
        BE_ALLIED_FORCES = 8,
        // Headers of the declaration records, in suit order.
        DECLARE_SPADE = 9,
        DECLARE_HEART = 10,
        DECLARE_DIAMOND = 11,
        DECLARE_CLUB = 12,
        NUM = 13,
    };

    static constexpr const char* KEY_PREFIX = "SD_GameLog";
    static constexpr int32_t ROLE_NUM = static_cast<int32_t>(NapoleonRule::E_ROLE::NUM);
    static constexpr int32_t SUIT_NUM = static_cast<int32_t>(Trump::E_SUIT::NUM);

    static std::string Key(E_KEY eKey);

    // How the user did in one role.
    class RoleRecord {
    public:
        enum class E_KEY : int32_t {
            BE_COUNT = 0,
            WIN_COUNT = 1,
            PERFECT_WIN_COUNT = 2,
            TOTAL_POINT = 3,
            NUM = 4,
        };

        RoleRecord() = default;
        explicit RoleRecord(std::string strKeyHeader) : m_strKeyHeader(std::move(strKeyHeader)) {}

        std::string Key(E_KEY eKey) const;
        void Load();
        // Writes the fields when forced or changed; the flag is cleared once they are stored.
        void Save(bool force);
        // The writes of Save, without touching the flag.
        void Write(bool force) const;

        int32_t BE_COUNT() const { return m_nBeCount; }
        void SetBE_COUNT(int32_t value);
        int32_t WIN_COUNT() const { return m_nWinCount; }
        void SetWIN_COUNT(int32_t value);
        int32_t PERFECT_WIN_COUNT() const { return m_nPerfectWinCount; }
        void SetPERFECT_WIN_COUNT(int32_t value);
        int32_t TOTAL_POINT() const { return m_nTotalPoint; }
        void SetTOTAL_POINT(int32_t value);
        // 0 while the role was never played.
        float WIN_RATE() const;
        float AVE_POINT() const;

        std::string m_strKeyHeader;
        bool m_bChanged = false;
        int32_t m_nBeCount = 0;
        int32_t m_nWinCount = 0;
        int32_t m_nPerfectWinCount = 0;
        int32_t m_nTotalPoint = 0;
    };

    // The user's declarations in one suit.
    class DeclareRecord {
    public:
        enum class E_KEY : int32_t {
            DECLARE_COUNT = 0,
            TOTAL_POINT = 1,
            NUM = 2,
        };

        DeclareRecord() = default;
        explicit DeclareRecord(std::string strKeyHeader)
            : m_strKeyHeader(std::move(strKeyHeader)) {}

        std::string Key(E_KEY eKey) const;
        void Load();
        // Writes the fields when forced or changed; the flag is cleared once they are stored.
        void Save(bool force);
        // The writes of Save, without touching the flag.
        void Write(bool force) const;

        int32_t DECLARE_COUNT() const { return m_nDeclareCount; }
        void SetDECLARE_COUNT(int32_t value);
        int32_t TOTAL_POINT() const { return m_nTotalPoint; }
        void SetTOTAL_POINT(int32_t value);
        // 0 while the suit was never declared.
        float AVE_POINT() const;

        std::string m_strKeyHeader;
        bool m_bChanged = false;
        int32_t m_nDeclareCount = 0;
        int32_t m_nTotalPoint = 0;
    };

    void Init(E_ID id) override;
    void Load() override;
    void Save(bool force) override;

    int32_t PLAY_COUNT() const { return m_PlayCount.Value(); }
    void SetPLAY_COUNT(int32_t value);
    int32_t DO_YOROMEKI_COUNT() const { return m_DoYoromekiCount.Value(); }
    void SetDO_YOROMEKI_COUNT(int32_t value);
    int32_t BE_DONE_YOROMEKI_COUNT() const { return m_BeDoneYoromekiCount.Value(); }
    void SetBE_DONE_YOROMEKI_COUNT(int32_t value);
    int32_t DO_REQUIRE_JOKER_COUNT() const { return m_DoRequireJokerCount.Value(); }
    void SetDO_REQUIRE_JOKER_COUNT(int32_t value);
    int32_t BE_DONE_REQUIRE_JOKER_COUNT() const { return m_BeDoneRequireJokerCount.Value(); }
    void SetBE_DONE_REQUIRE_JOKER_COUNT(int32_t value);

    // The sub-record itself; the caller changes it through its setters. A role or suit without
    // a record (NUM) writes an error line and yields a detached record that is never saved.
    RoleRecord& GetRoleRecord(NapoleonRule::E_ROLE eRole);
    DeclareRecord& GetDeclareRecord(Trump::E_SUIT eSuit);

    ChangeData<int32_t> m_PlayCount;
    ChangeData<int32_t> m_DoYoromekiCount;
    ChangeData<int32_t> m_BeDoneYoromekiCount;
    ChangeData<int32_t> m_DoRequireJokerCount;
    ChangeData<int32_t> m_BeDoneRequireJokerCount;
    std::array<RoleRecord, ROLE_NUM> m_RoleRecords;
    std::array<DeclareRecord, SUIT_NUM> m_DeclareRecords;

private:
    bool HasChanges() const;
    // The writes of Save, without touching the change marks.
    void WriteFields(bool force) const;
    void UnChangeAll();

    RoleRecord m_DetachedRoleRecord;
    DeclareRecord m_DetachedDeclareRecord;
};

std::string NameOf(SD_GameLog::E_KEY value);
std::string NameOf(SD_GameLog::RoleRecord::E_KEY value);
std::string NameOf(SD_GameLog::DeclareRecord::E_KEY value);
