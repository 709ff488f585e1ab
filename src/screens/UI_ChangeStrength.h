#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "rules/NapoleonRule.h"

class UI_ChangeStrengthItem;

// The strength order editor: nine rows from the strongest down, of which the five changeable
// ways (ranks 1..5, labels "2." to "6.") can be reordered. The rows sit in its child "Area":
// "Area/Yoromeki", "Area/Movable/<way>" (the five rows), "Area/Trump", "Area/Lead",
// "Area/Other".
class UI_ChangeStrength : public platform::Component {
public:
    float SIZE_Y = 70.0f;
    float GAP_Y = 10.0f;
    UI_ChangeStrengthItem* draggingItem = nullptr;
    std::vector<UI_ChangeStrengthItem*> items;

    // Lays the rows out for the height of "Area".
    void Init();
    // Ranks 1..5 of the five ways.
    void SetStrength(int Almighty, int Joker, int FrontJack, int BackJack, int Same2);
    // The rank of a way (its slot + 1); -1 for a way without a row.
    int GetStrength(NapoleonRule::E_HOW_TO_WIN kind) const;
    // No two rows share a way or a slot.
    bool IsCorrect() const;
    int GetOrder(float anchoredY) const;
    float GetOrderY(int nOrder) const;
    // The rows between the two slots move one slot towards oldOrder; the row at oldOrder takes
    // newOrder.
    void ChangeOrder(int oldOrder, int newOrder);
    bool IsDraggingItem() const { return draggingItem != nullptr; }
    void SetDraggingItem(UI_ChangeStrengthItem* item) { draggingItem = item; }
    UI_ChangeStrengthItem* FindItem(NapoleonRule::E_HOW_TO_WIN kind) const;
    UI_ChangeStrengthItem* ItemAt(int nOrder) const;
};
