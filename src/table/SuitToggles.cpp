/*
 * Builds the suit row and links it to a picker. Build only makes the nodes; Bind has to find them
 * by path before Show and Selected have toggles to work on. A toggle's index is its suit's enum
 * value throughout.
 */
#include "table/SuitToggles.h"

#include "platform/engine/Node.h"
#include "platform/ui/Toggle.h"

platform::Node& SuitToggles::Build(platform::Node& parent, const WidgetKit::Place& place) {
    platform::Node& suits = WidgetKit::AddNode(parent, "Suits", place);
    auto& group = suits.AddComponent<platform::ToggleGroup>();
    group.allowSwitchOff = false;
    // The centres fall at -165, -55, 55 and 165, leaving 10 between toggles 100 wide.
    for (int32_t i = 0; i < NUM; ++i) {
        WidgetKit::AddToggle(
            suits, "Toggle" + std::to_string(i),
            {{0.5f, 0.5f}, {100.0f, 56.0f}, {-165.0f + 110.0f * static_cast<float>(i), 0.0f}},
            Trump::GetColorSuitString(static_cast<Trump::E_SUIT>(i)), 40.0f)
            .SetGroup(&group);
    }
    return suits;
}

void SuitToggles::Bind(const platform::Node& from, const std::string& suitsPath,
                       const std::function<void()>& onUserChange) {
    for (int32_t i = 0; i < NUM; ++i) {
        auto*& slot = m_pToggles[static_cast<std::size_t>(i)];
        // Skipping filled slots keeps a repeated Bind from adding a second listener; slots still
        // empty are looked up again.
        if (slot != nullptr) {
            continue;
        }
        const std::string path = suitsPath + "/Toggle" + std::to_string(i);
        slot = WidgetKit::Get<platform::Toggle>(from, path.c_str());
        if (slot != nullptr) {
            // The listener holds `this`, so this object must stay in place while the toggle can
            // still fire.
            slot->onValueChanged.AddListener([this, onUserChange](bool) {
                if (!m_bShowing) {
                    onUserChange();
                }
            });
        }
    }
}

void SuitToggles::Show(Trump::E_SUIT eSuit) {
    m_bShowing = true;
    for (platform::Toggle* toggle : m_pToggles) {
        if (toggle != nullptr) {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    if (Trump::IsValidSuit(eSuit)) {
        if (platform::Toggle* toggle = m_pToggles[static_cast<std::size_t>(eSuit)]) {
            toggle->SetIsOnWithoutNotify(true);
        }
    }
    m_bShowing = false;
}

Trump::E_SUIT SuitToggles::Selected() const {
    // Should several be on, the highest index wins.
    for (int32_t i = NUM - 1; i >= 0; --i) {
        const platform::Toggle* toggle = m_pToggles[static_cast<std::size_t>(i)];
        if (toggle != nullptr && toggle->isOn()) {
            return static_cast<Trump::E_SUIT>(i);
        }
    }
    return Trump::E_SUIT::NUM;
}

platform::Toggle* SuitToggles::Get(int32_t nIndex) const {
    if (nIndex < 0 || nIndex >= NUM) {
        return nullptr;
    }
    return m_pToggles[static_cast<std::size_t>(nIndex)];
}
