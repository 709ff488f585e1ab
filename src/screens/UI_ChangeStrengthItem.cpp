/*
 * Moves one row of the list, by pointer or by keyboard. A drag claims the parent's single dragging
 * slot in OnBeginDrag, reorders from OnDrag and gives the claim back in OnEndDrag. A keyboard grab
 * starts in Submit, and from then on Update polls the keys and steps the row through MoveTo. Both
 * routes change slots through the parent's ChangeOrder and then refresh the label, and both set
 * moving so that Update glides the row to its slot.
 */
#include "screens/UI_ChangeStrengthItem.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/Utility.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "screens/UI_ChangeStrength.h"

void UI_ChangeStrengthItem::RefreshLabel() {
    if (platform::Node* child = node().FindChild("Text")) {
        if (auto* text = child->GetComponent<platform::Text>()) {
            // Slot 0 is labelled "2." and slot 4 "6.", because the rank above these rows is fixed.
            text->SetText(std::to_string(order + 2) + "." + NapoleonRule::GetHowtoWin2(kind));
        }
    }
}

void UI_ChangeStrengthItem::Snap() {
    if (parentUI != nullptr) {
        rect().anchoredPosition = {0.0f, parentUI->GetOrderY(order)};
    }
    moving = false;
}

void UI_ChangeStrengthItem::OnBeginDrag(const platform::PointerEventData&) {
    // The parent's claim keeps a second row from being dragged while one is already held.
    if (!interact || parentUI == nullptr || parentUI->IsDraggingItem()) {
        return;
    }
    parentUI->SetDraggingItem(this);
    pointerID = 0;  // the engine routes one pointer
    const platform::Vector3 p = rect().position();
    beginScrPos = {p.x, p.y};
    dragging = true;
    moving = false;
    node().SetAsLastSibling();  // drawn above the others
}

void UI_ChangeStrengthItem::OnDrag(const platform::PointerEventData& data) {
    if (!dragging || parentUI == nullptr) {
        return;
    }
    // The pointer's travel since the press is added to the row's starting point, so the row does
    // not jump to the finger. A row at y 300 pressed at 310 and dragged to 350 lands at 340.
    const platform::Vector2 screen{data.position.x - data.pressPosition.x + beginScrPos.x,
                                   data.position.y - data.pressPosition.y + beginScrPos.y};
    Utility::SetUIAtScreenPoint(rect(), screen);
    const int slot = parentUI->GetOrder(rect().anchoredPosition.y);
    if (slot != order) {
        parentUI->ChangeOrder(order, slot);
        RefreshLabel();
    }
}

void UI_ChangeStrengthItem::OnEndDrag(const platform::PointerEventData&) {
    // A row whose drag was refused must stop here, or it would clear the claim of the row that
    // holds it.
    if (!dragging) {
        return;
    }
    dragging = false;
    pointerID = -1;
    if (parentUI != nullptr) {
        parentUI->SetDraggingItem(nullptr);
    }
    moving = true;
}

void UI_ChangeStrengthItem::Submit() {
    // The Enter that let the row go must not grab it again in the same frame.
    if (!interact || dragging || platform::Time::frameCount() == m_nReleaseFrame) {
        return;
    }
    m_bGrabbed = true;
}

void UI_ChangeStrengthItem::MoveTo(int newOrder) {
    // Slots run from 0 to 4, so Up on slot 0 asks for -1 and is ignored.
    if (parentUI == nullptr || newOrder < 0 || newOrder > 4 || newOrder == order) {
        return;
    }
    parentUI->ChangeOrder(order, newOrder);
    RefreshLabel();
    moving = true;
}

void UI_ChangeStrengthItem::HandleKeys() {
    for (platform::Key key : platform::Input::KeysDown()) {
        if (key == platform::Key::Up) {
            MoveTo(order - 1);
        } else if (key == platform::Key::Down) {
            MoveTo(order + 1);
        } else if (key == platform::Key::Enter || key == platform::Key::Escape ||
                   key == platform::Key::Tab) {
            m_bGrabbed = false;
            m_nReleaseFrame = platform::Time::frameCount();
            // Keys still queued in this frame must not move a row that has been let go.
            return;
        }
    }
}

void UI_ChangeStrengthItem::Glide() {
    const platform::Vector2 target{0.0f, parentUI != nullptr ? parentUI->GetOrderY(order) : 0.0f};
    platform::Vector2& pos = rect().anchoredPosition;
    // The row covers a share of the remaining distance per frame; the upper bound of 1 keeps a
    // long frame from overshooting the slot.
    const float f = std::clamp(moveSpeed * platform::Time::deltaTime(), 0.0f, 1.0f);
    pos = {pos.x + (target.x - pos.x) * f, pos.y + (target.y - pos.y) * f};
    // Shrinking steps may never land exactly, so within 0.1 the row takes the target and the glide
    // ends.
    if (std::hypot(target.x - pos.x, target.y - pos.y) < 0.1f) {
        pos = target;
        moving = false;
    }
}

void UI_ChangeStrengthItem::Update() {
    if (m_bGrabbed) {
        if (!IsFocused()) {
            m_bGrabbed = false;
        } else {
            HandleKeys();
        }
    }
    if (!dragging && moving) {
        Glide();
    }
}
