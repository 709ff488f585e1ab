/*
 * Lets the user pick a suit and a number of cards to declare, or pass. SetDeclare opens a turn
 * with the standing declaration, and GetLeastNumber derives from it the lowest number each suit
 * may still bid; every change of suit or number runs through SetNUMBER, which also decides which
 * buttons are visible. The click events carry no arguments, so listeners have to read the choice
 * from the widget. ShowHint preselects a suggested answer and frames its button.
 */
#include "table/UI_Declare.h"

#include <algorithm>
#include <string>

#include "framework/text/ConstString.h"
#include "framework/utility/StringUtility.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/NapoleonRule.h"
#include "table/WidgetKit.h"

namespace {

constexpr const char* kPanel = "SafeArea/Panel";
constexpr const char* kForcePassText = "これ以上の宣言はできません";

}  // namespace

// Starts at the minimum of the rules, which Build puts on the label before any declaration is
// known.
UI_Declare::UI_Declare() : m_nNumber(NapoleonRule::LEAST_DECLARE_CARD_NUMBER()) {}

// The node names given here are the paths that Bind looks up, so the two must change together.
void UI_Declare::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Image& panelImage = WidgetKit::AddImage(
        safe, "Panel", {{0.5f, 0.0f}, {500.0f, 250.0f}, {0.0f, 410.0f}}, WidgetKit::PANEL, true);
    platform::Node& panel = panelImage.node();
    WidgetKit::AddText(panel, "Title", {{0.5f, 1.0f}, {480.0f, 30.0f}, {0.0f, -4.0f}},
                       "切り札と枚数を選んでください", 22.0f);

    SuitToggles::Build(panel, {{0.5f, 1.0f}, {440.0f, 60.0f}, {0.0f, -36.0f}});

    platform::Node& number =
        WidgetKit::AddNode(panel, "Number", {{0.5f, 1.0f}, {440.0f, 60.0f}, {0.0f, -98.0f}});
    WidgetKit::AddText(number, "Text", {{0.5f, 0.5f}, {200.0f, 56.0f}, {}}, "", 38.0f);
    WidgetKit::AddButton(number, "DecButton", {{0.5f, 0.5f}, {80.0f, 56.0f}, {-150.0f, 0.0f}},
                         "\uFF0D", 34.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);
    WidgetKit::AddButton(number, "IncButton", {{0.5f, 0.5f}, {80.0f, 56.0f}, {150.0f, 0.0f}},
                         "\uFF0B", 34.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);

    platform::Node& buttons =
        WidgetKit::AddNode(panel, "Buttons", {{0.5f, 1.0f}, {460.0f, 60.0f}, {0.0f, -160.0f}});
    const platform::Vector2 buttonSize{210.0f, 56.0f};
    platform::Button& declareButton = WidgetKit::AddButton(
        buttons, "DeclareButton", {{0.5f, 0.5f}, buttonSize, {-115.0f, 0.0f}}, "宣言", 26.0f);
    WidgetKit::AddHintFrame(declareButton.node(), buttonSize);
    platform::Button& passButton = WidgetKit::AddButton(
        buttons, "PassButton", {{0.5f, 0.5f}, buttonSize, {115.0f, 0.0f}},
        ConstString::Get(ConstString::E_STRING::CALL_PASS), 26.0f, WidgetKit::BUTTON_WARN);
    WidgetKit::AddHintFrame(passButton.node(), buttonSize);

    platform::Text& force =
        WidgetKit::AddText(panel, "ForcePassText", {{0.5f, 1.0f}, {460.0f, 120.0f}, {0.0f, -36.0f}},
                           kForcePassText, 26.0f);
    // This text covers the area of the suit and number rows; SetDeclare shows either the rows or
    // the text.
    force.node().SetActive(false);
    WidgetKit::AddGauge(panel, "Time", {{0.5f, 0.0f}, {480.0f, 8.0f}, {0.0f, 10.0f}});

    auto& declare = node.AddComponent<UI_Declare>();
    // Has to follow the creation of the children and precede SetNUMBER, which writes through the
    // pointers found here.
    declare.Bind();
    declare.m_suitToggles.Show(declare.m_eSuit);
    declare.SetNUMBER(declare.m_nNumber);
}

void UI_Declare::Bind() {
    const platform::Node& root = node();
    platform::Node* panel = root.Find(kPanel);
    if (panel == nullptr) {
        return;
    }
    m_pSuits = panel->Find("Suits");
    m_suitToggles.Bind(*panel, "Suits", [this] { ClickSuitToggle(); });
    m_pNumber = panel->Find("Number");
    m_pNumberText = WidgetKit::Get<platform::Text>(*panel, "Number/Text");
    m_pDeclareButton = panel->Find("Buttons/DeclareButton");
    m_pPassButton = panel->Find("Buttons/PassButton");
    m_pForcePassText = panel->Find("ForcePassText");
    m_pTime = WidgetKit::Get<platform::Image>(*panel, "Time");
    WidgetKit::BindClick(*panel, "Buttons/DeclareButton", [this] { ClickDeclare(); });
    WidgetKit::BindClick(*panel, "Buttons/PassButton", [this] { ClickPass(); });
    WidgetKit::BindClick(*panel, "Number/IncButton", [this] { ClickInc(); });
    WidgetKit::BindClick(*panel, "Number/DecButton", [this] { ClickDec(); });
}

// Returns the lowest number with which eSuit beats the standing declaration, or -1 if there is
// none. A lower enum value is the stronger suit and may match the number, while the same or a
// weaker suit must go one higher: against a standing 14 that means 14 or 15. At the maximum
// number, the same and weaker suits therefore get -1.
int UI_Declare::GetLeastNumber(Trump::E_SUIT eSuit) const {
    if (!Trump::IsValidSuit(eSuit)) {
        return -1;
    }
    const int n = m_sDeclare.m_nNumber;
    const int most = NapoleonRule::MOST_DECLARE_CARD_NUMBER;
    // A standing declaration outside the suits (nobody has declared yet) is beaten by every
    // suit at the same number.
    const bool stronger = !Trump::IsValidSuit(m_sDeclare.m_eSuit) ||
                          static_cast<int32_t>(eSuit) < static_cast<int32_t>(m_sDeclare.m_eSuit);
    if (stronger) {
        return (n < 0 || n > most) ? -1 : n;
    }
    if (n >= most || n + 1 < 0) {
        return -1;
    }
    return n + 1;
}

// Does no range check of its own; the callers pass numbers that are already limited. A negative
// number shows the placeholder text, and the declare button is hidden for 0 as well. The pass
// button depends on mustDeclare alone, so that has to be up to date before this is called.
void UI_Declare::SetNUMBER(int nNumber) {
    m_nNumber = nNumber;
    if (m_pNumberText != nullptr) {
        m_pNumberText->SetText(
            nNumber < 0
                ? std::string(NO_NUMBER_TEXT)
                : StringUtility::Convert(ConstString::Get(ConstString::E_STRING::NUMBER_OF_CARD),
                                         {std::to_string(nNumber)}));
    }
    if (m_pDeclareButton != nullptr) {
        m_pDeclareButton->SetActive(nNumber > 0);
    }
    if (m_pPassButton != nullptr) {
        m_pPassButton->SetActive(!mustDeclare);
    }
}

// Resets the number to the lowest legal one for the new suit, so a number chosen earlier is lost.
// m_eSuit is stored before the toggles change, so a ClickSuitToggle for this same suit finds
// nothing to do.
void UI_Declare::SetSUIT(Trump::E_SUIT eSuit) {
    m_eSuit = eSuit;
    m_suitToggles.Show(eSuit);
    SetNUMBER(GetLeastNumber(eSuit));
}

void UI_Declare::SetDeclare(const S_Declare& sDeclare, bool bMustDeclare) {
    // A hint belongs to the previous standing declaration and may not be legal against the new
    // one.
    ClearHint();
    m_sDeclare = sDeclare.Copy();
    auto show = [](platform::Node* node, bool bActive) {
        if (node != nullptr) {
            node->SetActive(bActive);
        }
    };
    if (IsLastSpade20()) {
        // Nothing can beat it: passing is the only answer, whatever the turn's rule says.
        show(m_pDeclareButton, false);
        show(m_pPassButton, true);
        show(m_pSuits, false);
        show(m_pNumber, false);
        show(m_pForcePassText, true);
        return;
    }
    // Set before SetNUMBER below, which brings both buttons back according to this flag and the
    // number.
    mustDeclare = bMustDeclare;
    show(m_pForcePassText, false);
    show(m_pSuits, true);
    show(m_pNumber, true);
    // The suit selected last time is kept; only its number is worked out again.
    SetNUMBER(GetLeastNumber(m_eSuit));
}

namespace {

// Does nothing when the button or its "Hint" child is missing.
void ShowFrame(platform::Node* button, bool bShown) {
    if (platform::Node* frame = button != nullptr ? button->FindChild("Hint") : nullptr) {
        frame->SetActive(bShown);
    }
}

// The hint state lives in the frame's own active flag, not in a field of the widget.
bool IsFramed(const platform::Node* button) {
    const platform::Node* frame = button != nullptr ? button->FindChild("Hint") : nullptr;
    return frame != nullptr && frame->activeSelf();
}

}  // namespace

// Returns false for a hint that is not playable now: a pass when the user must declare, or a
// number outside the legal range. If the least number is 15, a hint of 14 is refused and 16 is
// accepted. The check comes before any change, so a refused hint leaves suit and number as they
// were, though an earlier frame is gone.
bool UI_Declare::ShowHint(const S_Declare& sHint) {
    ClearHint();
    if (!sHint.m_bDeclare) {
        if (mustDeclare) {
            return false;
        }
        ShowFrame(m_pPassButton, true);
        return true;
    }
    const Trump::E_SUIT eSuit = sHint.SUIT();
    const int nLeast = GetLeastNumber(eSuit);
    if (nLeast < 0 || sHint.NUMBER() < nLeast ||
        sHint.NUMBER() > NapoleonRule::MOST_DECLARE_CARD_NUMBER) {
        return false;
    }
    // The order matters: SetSUIT resets the number to the least one, so the hinted number has to
    // be set after it.
    SetSUIT(eSuit);
    SetNUMBER(sHint.NUMBER());
    ShowFrame(m_pDeclareButton, true);
    return true;
}

void UI_Declare::ClearHint() {
    ShowFrame(m_pDeclareButton, false);
    ShowFrame(m_pPassButton, false);
}

bool UI_Declare::IsDeclareHint() const {
    return IsFramed(m_pDeclareButton);
}

bool UI_Declare::IsPassHint() const {
    return IsFramed(m_pPassButton);
}

void UI_Declare::ClearClickEvents() {
    m_ClickDeclareEvents.RemoveAllListeners();
    m_ClickPassEvents.RemoveAllListeners();
}

// The gauge takes a fraction; values outside 0 to 1 are clamped, so 1.5 shows it full.
void UI_Declare::SetTimeRate(float fRate) {
    if (m_pTime != nullptr) {
        m_pTime->fill.amount = std::clamp(fRate, 0.0f, 1.0f);
    }
}

void UI_Declare::ClickDeclare() {
    if (IsLastSpade20()) {
        return;
    }
    if (m_nNumber <= 0) {
        // No legal number for the chosen suit: there is nothing to declare.
        platform::Log::Error(std::to_string(m_nNumber) + "は不正");
        return;
    }
    m_ClickDeclareEvents.Invoke();
}

void UI_Declare::ClickPass() {
    m_ClickPassEvents.Invoke();
}

void UI_Declare::ClickSuitToggle() {
    const Trump::E_SUIT eSuit = m_suitToggles.Selected();
    // Selecting the current suit again must not go through SetSUIT, which would throw away a
    // number already raised.
    if (eSuit != m_eSuit) {
        SetSUIT(eSuit);
    }
}

// Stops at the maximum of the rules. With no legal number for the suit the click is ignored, so
// the placeholder stays.
void UI_Declare::ClickInc() {
    if (GetLeastNumber(m_eSuit) < 0) {
        return;
    }
    SetNUMBER(std::min(m_nNumber + 1, NapoleonRule::MOST_DECLARE_CARD_NUMBER));
}

// Stops at the least legal number for the suit: if that is 14, a click at 15 gives 14 and another
// changes nothing.
void UI_Declare::ClickDec() {
    const int least = GetLeastNumber(m_eSuit);
    if (least < 0) {
        return;
    }
    SetNUMBER(std::max(m_nNumber - 1, least));
}
