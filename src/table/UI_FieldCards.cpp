/*
 * Lays out the five trick slots, fills them from a given head position onwards and runs two
 * animations: a card flying in to its place and the sweep that gathers the trick. Slots are
 * indexed by E_FIELD_CARD, in the position tables as in m_arUI_FieldCard. A single flight is the
 * slot's own move; the sweep is a task here that starts a move on each slot, waits for them and
 * then fades the cards. It leaves the slots shrunk, transparent and at the target, so scale,
 * colour and position need setting before cards are seen in place again.
 */
#include "table/UI_FieldCards.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "table/TableSound.h"
#include "table/UI_FieldCard.h"
#include "table/UI_LeadStamp.h"

namespace {

constexpr double kSlack = 1e-6;
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kClear{1, 1, 1, 0};

}  // namespace

// Offsets from the centre of SafeArea, in E_FIELD_CARD order. Against the view table only CENTER,
// LEFT and RIGTH differ: here the middle card sits at y = 0 instead of -105 and the side cards at
// 35 instead of 0.
const std::array<platform::Vector2, UI_FieldCards::FIELD_CARD_NUM>
    UI_FieldCards::SELESCT_CARD_POSTIONS_XY{
        {{0.0f, 0.0f}, {-210.0f, 35.0f}, {-86.0f, 108.0f}, {86.0f, 108.0f}, {210.0f, 35.0f}}};
const std::array<platform::Vector2, UI_FieldCards::FIELD_CARD_NUM>
    UI_FieldCards::VIEW_CARD_POSTIONS_XY{
        {{0.0f, -105.0f}, {-210.0f, 0.0f}, {-86.0f, 108.0f}, {86.0f, 108.0f}, {210.0f, 0.0f}}};

std::string NameOf(UI_FieldCards::E_FIELD_CARD eField) {
    switch (eField) {
        case UI_FieldCards::E_FIELD_CARD::CENTER:
            return "CENTER";
        case UI_FieldCards::E_FIELD_CARD::LEFT:
            return "LEFT";
        case UI_FieldCards::E_FIELD_CARD::LEFT_TOP:
            return "LEFT_TOP";
        case UI_FieldCards::E_FIELD_CARD::RIGHT_TOP:
            return "RIGHT_TOP";
        case UI_FieldCards::E_FIELD_CARD::RIGTH:
            return "RIGTH";
        case UI_FieldCards::E_FIELD_CARD::NUM:
            return "NUM";
    }
    // Reached only by a value outside the enumerators; 7, for example, gives "7".
    return std::to_string(static_cast<int32_t>(eField));
}

void UI_FieldCards::Build(platform::Node& node) {
    auto& area = node.AddComponent<UI_FieldCards>();
    platform::Node& safeArea = node.AddChild("SafeArea");
    safeArea.rect().Stretch();
    for (int32_t i = 0; i < FIELD_CARD_NUM; ++i) {
        platform::Node& slot = safeArea.AddChild("Card" + std::to_string(i));
        UI_FieldCard::Build(slot);
        area.m_arUI_FieldCard[static_cast<std::size_t>(i)] = slot.GetComponent<UI_FieldCard>();
    }
    platform::Node& stamp = safeArea.AddChild("LeadStamp");
    UI_LeadStamp::Build(stamp);
    stamp.SetActive(false);
    area.m_UI_LeadStamp = stamp.GetComponent<UI_LeadStamp>();
    area.ForceSelectPosition();
}

void UI_FieldCards::Awake() {
    platform::Node* safeArea = node().FindChild("SafeArea");
    if (safeArea == nullptr) {
        return;
    }
    for (int32_t i = 0; i < FIELD_CARD_NUM; ++i) {
        auto& slot = m_arUI_FieldCard[static_cast<std::size_t>(i)];
        // Slots set by Build are kept; only empty entries are looked up by name. A child that is
        // not found leaves its entry null, which is why the loops here test each slot.
        if (slot == nullptr) {
            if (platform::Node* n = safeArea->FindChild("Card" + std::to_string(i))) {
                slot = n->GetComponent<UI_FieldCard>();
            }
        }
    }
    if (m_UI_LeadStamp == nullptr) {
        m_UI_LeadStamp = safeArea->GetComponentInChildren<UI_LeadStamp>(true);
    }
}

void UI_FieldCards::Init() {
    for (UI_FieldCard* slot : m_arUI_FieldCard) {
        if (slot != nullptr) {
            slot->SetSpriteNameByFrontCardID(0);
            slot->SetState(UI_Card::E_STATE::FRONT);
            slot->node().SetActive(false);
        }
    }
}

void UI_FieldCards::ResetCardsScale() {
    for (UI_FieldCard* slot : m_arUI_FieldCard) {
        if (slot != nullptr) {
            slot->rect().localScale = {1.0f, 1.0f, 1.0f};
        }
    }
}

void UI_FieldCards::ResetLeadStamps() {
    if (m_UI_LeadStamp != nullptr) {
        m_UI_LeadStamp->node().SetActive(false);
    }
}

void UI_FieldCards::SetPositions(const std::array<platform::Vector2, FIELD_CARD_NUM>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (UI_FieldCard* slot = m_arUI_FieldCard[i]) {
            slot->rect().anchoredPosition = table[i];
        }
    }
}

void UI_FieldCards::ForceSelectPosition() {
    SetPositions(SELESCT_CARD_POSTIONS_XY);
}

void UI_FieldCards::ForceViewPosition() {
    SetPositions(VIEW_CARD_POSTIONS_XY);
}

UI_FieldCard* UI_FieldCards::GetFieldCard(E_FIELD_CARD eField) const {
    const auto i = static_cast<int32_t>(eField);
    // NUM is refused like any other value outside 0..4. A valid position can still yield null,
    // without an error line, if its slot was never found.
    if (i < 0 || i >= FIELD_CARD_NUM) {
        platform::Log::Error(NameOf(eField) + "は不正");
        return nullptr;
    }
    return m_arUI_FieldCard[static_cast<std::size_t>(i)];
}

UI_FieldCards::E_FIELD_CARD UI_FieldCards::GetNext(E_FIELD_CARD eField) {
    // RIGTH wraps round to CENTER: (4 + 1) % 5 = 0.
    return static_cast<E_FIELD_CARD>((static_cast<int32_t>(eField) + 1) % FIELD_CARD_NUM);
}

void UI_FieldCards::SetCards(E_FIELD_CARD eHead, const std::vector<int32_t>& list) {
    const auto head = static_cast<int32_t>(eHead);
    if (head < 0 || head >= FIELD_CARD_NUM) {
        platform::Log::Error(NameOf(eHead) + "は不正");
        return;
    }
    // With LEFT_TOP (2) as head and three cards, slots 2, 3 and 4 show list[0] to list[2], while k
    // = 3 and k = 4 hide slots 0 and 1. Cards beyond the fifth are ignored.
    for (int32_t k = 0; k < FIELD_CARD_NUM; ++k) {
        UI_FieldCard* slot =
            m_arUI_FieldCard[static_cast<std::size_t>((head + k) % FIELD_CARD_NUM)];
        if (slot == nullptr) {
            continue;
        }
        const bool shown = k < static_cast<int32_t>(list.size());
        slot->node().SetActive(shown);
        if (shown) {
            slot->SetSpriteNameByFrontCardID(list[static_cast<std::size_t>(k)]);
        }
    }
}

void UI_FieldCards::SetCardsColor(platform::Color color) {
    for (UI_FieldCard* slot : m_arUI_FieldCard) {
        if (slot != nullptr) {
            slot->SetColor(color, true);
        }
    }
}

void UI_FieldCards::StartMoveAnimation(platform::Vector2 startScrPos, E_FIELD_CARD eField) {
    UI_FieldCard* slot = GetFieldCard(eField);
    platform::Node* safeArea = node().FindChild("SafeArea");
    if (slot == nullptr || safeArea == nullptr) {
        return;
    }
    // Tested here as well as in the slot, so that a refused flight makes no sound.
    if (slot->IsMove()) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    // The target is the slot's place in the view table, whatever position it has now. The index is
    // valid because GetFieldCard has already turned away the others.
    const platform::Vector2 endScrPos = safeArea->rect().WorldMatrix().Apply(
        VIEW_CARD_POSTIONS_XY[static_cast<std::size_t>(eField)]);
    // The user's own card leaves the hand opaque; another seat's card fades in from its panel.
    const platform::Color startColor = eField == E_FIELD_CARD::CENTER ? kWhite : kClear;
    slot->StartMoveAnimation(startScrPos, endScrPos, startColor, kWhite, MOVE_TIME, false);
    PlayTableSE(SoundIDs::E_SE2D::CARD_PUT);
}

void UI_FieldCards::StartGetAnimation(platform::Vector2 vecEndScrPos) {
    if (m_bGetAnimation) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    // Stays set through the fade, so IsGetAnimation covers the whole sweep and not just the
    // flight.
    m_bGetAnimation = true;
    StartTask(GetAnimation(vecEndScrPos));
}

bool UI_FieldCards::AnyMoving() const {
    return std::any_of(m_arUI_FieldCard.begin(), m_arUI_FieldCard.end(),
                       [](const UI_FieldCard* slot) { return slot != nullptr && slot->IsMove(); });
}

platform::Task UI_FieldCards::GetAnimation(platform::Vector2 vecEndScrPos) {
    PlayTableSE(SoundIDs::E_SE2D::CARD_PICK);
    PlayTableSE(SoundIDs::E_SE2D::CARD_PICK);
    for (UI_FieldCard* slot : m_arUI_FieldCard) {
        // Hidden slots are started too. A slot still in flight refuses with an error line and
        // finishes its own move, which the wait below also covers.
        if (slot != nullptr) {
            slot->StartMoveAnimation(slot->GetScreenPosition(), vecEndScrPos, 1.0f, GET_END_SCALE,
                                     kWhite, kWhite, GET_TIME, false);
        }
    }
    if (AnyMoving()) {
        co_await platform::WaitWhile{[this] { return AnyMoving(); }};
    }
    const double start = platform::Time::timeAsDouble();
    for (double e = 0.0; e <= FADE_TIME + kSlack; e = platform::Time::timeAsDouble() - start) {
        // At 0.05 s of the 0.2 s fade, alpha is 1 - 0.25 = 0.75.
        const float alpha = 1.0f - static_cast<float>(std::clamp(e / FADE_TIME, 0.0, 1.0));
        for (UI_FieldCard* slot : m_arUI_FieldCard) {
            if (slot != nullptr) {
                if (platform::Image* image = slot->GetImage()) {
                    image->color = {1.0f, 1.0f, 1.0f, alpha};
                }
            }
        }
        co_await platform::NextFrame{};
    }
    // The last frame drawn may still have some alpha left, so the cards are made fully clear here.
    for (UI_FieldCard* slot : m_arUI_FieldCard) {
        if (slot != nullptr) {
            if (platform::Image* image = slot->GetImage()) {
                image->color = kClear;
            }
        }
    }
    m_bGetAnimation = false;
}
