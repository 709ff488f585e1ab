/*
 * Lays out a table of nine rows and keeps the order of the draggable ones in the middle. An item's
 * order is a slot counted from 0 inside the Movable block, while SetStrength and GetStrength speak
 * in ranks one higher. Init must run before GetOrder or GetOrderY, because both use the row height
 * and gap it computes.
 */
#include "screens/UI_ChangeStrength.h"

#include "screens/UI_ChangeStrengthItem.h"

using E_HTW = NapoleonRule::E_HOW_TO_WIN;

namespace {

void SetHeight(platform::Node& node, float height) {
    node.rect().sizeDelta.y = height;
}

}  // namespace

void UI_ChangeStrength::Init() {
    platform::Node* area = node().Find("Area");
    if (area == nullptr) {
        return;
    }
    const float H = area->rect().Size().y;
    GAP_Y = H * 0.15f * 0.125f;
    // Nine rows and eight gaps fill the height exactly. For H = 700 the gap is 13.125, a row about
    // 66.1 and a step about 79.2.
    SIZE_Y = (H - 8.0f * GAP_Y) / 9.0f;
    const float step = SIZE_Y + GAP_Y;
    if (platform::Node* block = area->FindChild("Movable")) {
        block->rect().anchoredPosition.y = -step;
        // Five rows with four gaps between them, so the last step loses its gap.
        SetHeight(*block, 5.0f * step - GAP_Y);
    }
    for (UI_ChangeStrengthItem* item : items) {
        item->parentUI = this;
        item->Snap();
        SetHeight(item->node(), SIZE_Y);
        item->RefreshLabel();
    }
    if (platform::Node* top = area->FindChild("Yoromeki")) {
        top->rect().anchoredPosition.y = 0.0f;
        SetHeight(*top, SIZE_Y);
    }
    const char* bottom[] = {"Trump", "Lead", "Other"};
    for (int i = 0; i < 3; ++i) {
        if (platform::Node* row = area->FindChild(bottom[i])) {
            // Slot 0 is Yoromeki and slots 1 to 5 are the movable block, so these rows take 6 to
            // 8.
            row->rect().anchoredPosition.y = -step * static_cast<float>(6 + i);
            SetHeight(*row, SIZE_Y);
        }
    }
}

void UI_ChangeStrength::SetStrength(int Almighty, int Joker, int FrontJack, int BackJack,
                                    int Same2) {
    const std::pair<E_HTW, int> ranks[] = {{E_HTW::ALMIGHTY, Almighty},
                                           {E_HTW::JOKER, Joker},
                                           {E_HTW::FRONT_JACK, FrontJack},
                                           {E_HTW::BACK_JACK, BackJack},
                                           {E_HTW::SAME_2, Same2}};
    for (const auto& [kind, rank] : ranks) {
        if (UI_ChangeStrengthItem* item = FindItem(kind)) {
            item->order = rank - 1;
            item->RefreshLabel();
            item->Snap();
        }
    }
}

// Undoes the shift made in SetStrength; -1 means that no item has this kind.
int UI_ChangeStrength::GetStrength(E_HTW kind) const {
    const UI_ChangeStrengthItem* item = FindItem(kind);
    return item != nullptr ? item->order + 1 : -1;
}

// Compares each pair once and rejects a repeated kind or slot. It tests distinctness, not range,
// and an empty list passes.
bool UI_ChangeStrength::IsCorrect() const {
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (items[i]->kind == items[j]->kind || items[i]->order == items[j]->order) {
                return false;
            }
        }
    }
    return true;
}

// Each limit is the middle of the gap below slot k. With H = 700 the first two are about -72.7 and
// -151.9, so -100 gives slot 1. Positions above the table give 0, those below it 4.
int UI_ChangeStrength::GetOrder(float anchoredY) const {
    for (int k = 0; k < 4; ++k) {
        const float fk = static_cast<float>(k);
        if (-SIZE_Y * (fk + 1.0f) - (fk + 0.5f) * GAP_Y < anchoredY) {
            return k;
        }
    }
    return 4;
}

float UI_ChangeStrength::GetOrderY(int nOrder) const {
    return -(SIZE_Y + GAP_Y) * static_cast<float>(nOrder);
}

// Moves one item and shifts those between the two slots by one to close the hole, so distinct
// orders stay distinct. Going from 1 to 3, the items at 2 and 3 become 1 and 2; going from 3 to 1,
// those at 1 and 2 become 2 and 3.
void UI_ChangeStrength::ChangeOrder(int oldOrder, int newOrder) {
    UI_ChangeStrengthItem* mover = draggingItem != nullptr && draggingItem->order == oldOrder
                                       ? draggingItem
                                       : ItemAt(oldOrder);
    for (UI_ChangeStrengthItem* item : items) {
        if (item == mover) {
            continue;
        }
        int moved = item->order;
        if (oldOrder < newOrder && item->order > oldOrder && item->order <= newOrder) {
            moved = item->order - 1;
        } else if (oldOrder > newOrder && item->order >= newOrder && item->order < oldOrder) {
            moved = item->order + 1;
        }
        if (moved != item->order) {
            item->order = moved;
            item->moving = true;
            item->RefreshLabel();
        }
    }
    if (mover != nullptr) {
        // Set after the loop, and without the moving flag or label refresh that the shifted items
        // get.
        mover->order = newOrder;
    }
}

UI_ChangeStrengthItem* UI_ChangeStrength::FindItem(E_HTW kind) const {
    for (UI_ChangeStrengthItem* item : items) {
        if (item->kind == kind) {
            return item;
        }
    }
    return nullptr;
}

UI_ChangeStrengthItem* UI_ChangeStrength::ItemAt(int nOrder) const {
    for (UI_ChangeStrengthItem* item : items) {
        if (item->order == nOrder) {
            return item;
        }
    }
    return nullptr;
}
