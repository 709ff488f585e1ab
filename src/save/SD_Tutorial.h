#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "match/VariableManager.h"
#include "save/SaveData.h"

// Which of the tutorial courses the user has cleared. A flag once set stays set.
class SD_Tutorial : public SaveData {
public:
    static constexpr const char* KEY_PREFIX = "SD_Tutorial";
    static constexpr int32_t COURSE_NUM =
        static_cast<int32_t>(VariableManager::E_TUTORIAL_MODE::NUM);

    static std::string Key(VariableManager::E_TUTORIAL_MODE eKey);

    void Load() override;
    void Save(bool force) override;

    // A value that is no course writes an error line and reads false.
    bool IsCleared(VariableManager::E_TUTORIAL_MODE eKey) const;
    // Marks the record changed also when the course was already cleared.
    void SetCleared(VariableManager::E_TUTORIAL_MODE eKey);

    std::array<bool, COURSE_NUM> m_arbCleared{};
    bool m_bChanged = false;

private:
    static bool IsCourse(VariableManager::E_TUTORIAL_MODE eKey);
};
