#pragma once

#include "platform/ui/Selectable.h"
#include "rules/NapoleonRule.h"

class UI_ChangeStrength;

// One movable row of the strength editor. It follows the finger (or mouse) while dragged,
// reorders the others as it passes their slots and glides back into its slot when let go.
// From the keyboard: Enter grabs the focused row, Up and Down move it by one slot, Enter or
// Escape lets it go.
class UI_ChangeStrengthItem : public platform::Selectable {
public:
    NapoleonRule::E_HOW_TO_WIN kind = NapoleonRule::E_HOW_TO_WIN::NUM;
    int order = 0;
    bool interact = true;
    float moveSpeed = 1.0f;
    UI_ChangeStrength* parentUI = nullptr;
    platform::Vector2 beginScrPos{};
    int pointerID = -1;
    bool dragging = false;
    bool moving = false;

    // "2." + the way's name for slot 0, and so on.
    void RefreshLabel();
    // Puts the row at its slot's place at once.
    void Snap();
    bool IsGrabbed() const { return m_bGrabbed; }

    bool AcceptsDrag() const override { return true; }
    void OnBeginDrag(const platform::PointerEventData& data) override;
    void OnDrag(const platform::PointerEventData& data) override;
    void OnEndDrag(const platform::PointerEventData& data) override;
    void Submit() override;
    bool CapturesKeys() const override { return m_bGrabbed; }

protected:
    void Update() override;
    bool IdleThisFrame() const override { return !moving || dragging; }

private:
    void HandleKeys();
    void Glide();
    void MoveTo(int newOrder);

    bool m_bGrabbed = false;
    int64_t m_nReleaseFrame = -1;
};
