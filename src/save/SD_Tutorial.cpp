/*
 * Stores one cleared flag per tutorial course, each under its own key. Load and Save walk the
 * whole array by index, while IsCleared and SetCleared take a course from the caller and pass it
 * through IsCourse before it may index the array.
 */
#include "save/SD_Tutorial.h"

#include "platform/core/Log.h"
#include "save/SaveUtility.h"

namespace {

// Relies on the courses being numbered from 0 without gaps.
VariableManager::E_TUTORIAL_MODE Course(int32_t index) {
    return static_cast<VariableManager::E_TUTORIAL_MODE>(index);
}

}  // namespace

std::string SD_Tutorial::Key(VariableManager::E_TUTORIAL_MODE eKey) {
    return SaveUtility::MakeKey(KEY_PREFIX, NameOf(eKey));
}

bool SD_Tutorial::IsCourse(VariableManager::E_TUTORIAL_MODE eKey) {
    auto index = static_cast<int32_t>(eKey);
    // NUM itself is rejected too: it equals COURSE_NUM, one past the last array slot.
    if (index < 0 || index >= COURSE_NUM) {
        platform::Log::Error(NameOf(eKey) + "は範囲外");
        return false;
    }
    return true;
}

void SD_Tutorial::Load() {
    for (int32_t i = 0; i < COURSE_NUM; ++i) {
        m_arbCleared[static_cast<size_t>(i)] = SaveUtility::GetBool(Key(Course(i)), false);
    }
    m_bChanged = false;
}

void SD_Tutorial::Save(bool force) {
    if (!force && !m_bChanged) {
        return;
    }
    SaveUtility::Batch batch;
    for (int32_t i = 0; i < COURSE_NUM; ++i) {
        // Every course is written, even if only one changed.
        SaveUtility::SetBool(Key(Course(i)), m_arbCleared[static_cast<size_t>(i)]);
    }
    // Still changed when the writes did not reach the disk: the next save writes them again.
    if (batch.Commit()) {
        m_bChanged = false;
    }
}

bool SD_Tutorial::IsCleared(VariableManager::E_TUTORIAL_MODE eKey) const {
    if (!IsCourse(eKey)) {
        return false;
    }
    return m_arbCleared[static_cast<size_t>(eKey)];
}

void SD_Tutorial::SetCleared(VariableManager::E_TUTORIAL_MODE eKey) {
    if (!IsCourse(eKey)) {
        return;
    }
    m_arbCleared[static_cast<size_t>(eKey)] = true;
    m_bChanged = true;
}
