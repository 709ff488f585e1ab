/*
 * Draws a playing card as one image and runs its turn-over and flash as tasks that advance once
 * per frame. SetState is the way in: FRONT and BACK are drawn at once, while TURNING and FLASH
 * start a task that is told which side it came from and settles m_eState when it ends. While such
 * a task runs, further SetState calls are refused. The sprite names are stored apart from the
 * picture on show, so they can be set before the card has a side; ShowSprite turns a name into a
 * sprite through the SpritePooler.
 */
#include "table/UI_Card.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/singleton/SpritePooler.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rules/Trump.h"

namespace {

// Frame times are sums of float steps; a bound reached within this slack counts as reached.
constexpr double kSlack = 1e-6;

double Now() {
    return platform::Time::timeAsDouble();
}

float Clamp01(double value) {
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

char SuitLetter(Trump::E_SUIT eSuit) {
    switch (eSuit) {
        case Trump::E_SUIT::SPADE:
            return 's';
        case Trump::E_SUIT::HEART:
            return 'h';
        case Trump::E_SUIT::DIAMOND:
            return 'd';
        case Trump::E_SUIT::CLUB:
            return 'c';
        default:
            return '\0';
    }
}

}  // namespace

// A value outside the enum comes back as its decimal text, so SetState can log whatever it was
// handed.
std::string NameOf(UI_Card::E_STATE eState) {
    switch (eState) {
        case UI_Card::E_STATE::FRONT:
            return "FRONT";
        case UI_Card::E_STATE::BACK:
            return "BACK";
        case UI_Card::E_STATE::TURNING:
            return "TURNING";
        case UI_Card::E_STATE::FLASH:
            return "FLASH";
        case UI_Card::E_STATE::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(eState));
}

void UI_Card::Build(platform::Node& node) {
    node.rect().sizeDelta = {100.0f, 140.0f};
    auto& image = node.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.drawWithoutSprite = false;
    node.AddComponent<UI_Card>();
}

// The name is the suit letter and a two-digit number: spade 1 gives "s01", spade 13 gives "s13".
// The Joker is answered first, before any suit is asked for. An invalid identifier is logged and
// gives an empty name.
std::string UI_Card::GetCardSpriteName(int32_t nCardID) {
    if (Trump::IsJoker(nCardID)) {
        return "x01";
    }
    // An identifier outside the deck has no suit of its own; it gets no picture.
    const Trump::E_SUIT eSuit =
        Trump::IsValidID(nCardID) ? Trump::GetSuit(nCardID) : Trump::E_SUIT::NUM;
    const char letter = SuitLetter(eSuit);
    if (letter == '\0') {
        platform::Log::Error(NameOf(eSuit) + "は不正");
        return {};
    }
    const int number = Trump::GetNumber(nCardID);
    return std::string(1, letter) + (number < 10 ? "0" : "") + std::to_string(number);
}

void UI_Card::Awake() {
    m_pImage = GetComponent<platform::Image>();
}

void UI_Card::OnEnable() {
    if (m_eState == E_STATE::FRONT) {
        ShowFront();
    } else if (m_eState == E_STATE::BACK) {
        ShowBack();
    }
}

// Before Awake has cached the image each call looks it up, so the setters also work on a card that
// has not woken yet.
platform::Image* UI_Card::GetImage() const {
    return m_pImage != nullptr ? m_pImage : GetComponent<platform::Image>();
}

std::string UI_Card::GetShownSpriteName() const {
    return m_strShown;
}

// The name is recorded even when the image or the pool is missing, so GetShownSpriteName tells
// what was asked for, not whether a picture was found.
void UI_Card::ShowSprite(const std::string& strName) {
    m_strShown = strName;
    platform::Image* image = GetImage();
    if (image == nullptr) {
        return;
    }
    const SpritePooler* pool = SpritePooler::GetInstance();
    image->SetSprite(pool != nullptr ? pool->GetByName(strName) : nullptr);
}

// During a turn from the back the new name is only stored. TurnOver reads it at the halfway point,
// so a face set before then appears in the same turn.
void UI_Card::SetSpriteNameByFrontCardID(int32_t nCardID) {
    m_strFrontSpriteName = GetCardSpriteName(nCardID);
    if (m_eState == E_STATE::FRONT) {
        ShowFront();
    }
}

void UI_Card::SetSpriteName(const std::string& strFront, const std::string& strBack) {
    m_strFrontSpriteName = strFront;
    m_strBackSpriteName = strBack;
    if (m_eState == E_STATE::FRONT) {
        ShowFront();
    } else if (m_eState == E_STATE::BACK) {
        ShowBack();
    }
}

void UI_Card::SetState(E_STATE eState) {
    const auto value = static_cast<int32_t>(eState);
    // NUM, the value a new card starts with, cannot be requested: the accepted range ends at
    // FLASH.
    if (value < 0 || value > static_cast<int32_t>(E_STATE::FLASH)) {
        platform::Log::Error(NameOf(eState) + "は範囲外");
        return;
    }
    if (IsAnimation()) {
        platform::Log::Error(NameOf(m_eState) + "のときに変更不可");
        return;
    }
    // Taken before m_eState is overwritten below; the tasks need it to know which side to leave or
    // return to.
    const E_STATE eFrom = m_eState;
    switch (eState) {
        case E_STATE::FRONT:
            ShowFront();
            m_eState = E_STATE::FRONT;
            break;
        case E_STATE::BACK:
            ShowBack();
            m_eState = E_STATE::BACK;
            break;
        case E_STATE::TURNING:
            m_eState = E_STATE::TURNING;
            StartTask(TurnOver(eFrom));
            break;
        case E_STATE::FLASH:
            m_eState = E_STATE::FLASH;
            StartTask(Flash(eFrom));
            break;
        case E_STATE::NUM:
            break;
    }
}

void UI_Card::SetRotationY(float fDegrees) {
    rect().localEulerAngles.y = fDegrees;
}

platform::Task UI_Card::TurnOver(E_STATE eFrom) {
    double start = Now();
    for (double e = 0.0; e <= TURN_HALF_TIME + kSlack; e = Now() - start) {
        SetRotationY(90.0f * Clamp01(e / TURN_HALF_TIME));
        co_await platform::NextFrame{};
    }
    // Edge-on: the change of side is not seen.
    SetRotationY(90.0f);
    if (eFrom == E_STATE::FRONT) {
        ShowBack();
    } else if (eFrom == E_STATE::BACK) {
        ShowFront();
    }
    // The clock restarts here, so a late frame in the first half does not shorten the second.
    start = Now();
    for (double e = 0.0; e <= TURN_HALF_TIME + kSlack; e = Now() - start) {
        SetRotationY(90.0f - 90.0f * Clamp01(e / TURN_HALF_TIME));
        co_await platform::NextFrame{};
    }
    SetRotationY(0.0f);
    // m_eState stays TURNING until the card lies flat again, which is what holds off SetState in
    // the meantime.
    if (eFrom == E_STATE::FRONT) {
        m_eState = E_STATE::BACK;
    } else if (eFrom == E_STATE::BACK) {
        m_eState = E_STATE::FRONT;
    }
}

// Blinks twice by following |cos|: in a 0.2 s cycle the alpha is 1 at the start, 0 at 0.1 s and 1
// again at 0.2 s. These values are absolute, not scaled by the card's own alpha, which returns
// after each cycle.
platform::Task UI_Card::Flash(E_STATE eFrom) {
    // SetAlpha overwrites m_fAlpha on every frame of the flash, so the value to restore has to be
    // saved first.
    const float fAlpha = m_fAlpha;
    for (int cycle = 0; cycle < 2; ++cycle) {
        const double start = Now();
        for (double e = 0.0; e <= FLASH_CYCLE_TIME + kSlack; e = Now() - start) {
            SetAlpha(static_cast<float>(std::abs(std::cos(
                std::numbers::pi * std::min(e, double{FLASH_CYCLE_TIME}) / FLASH_CYCLE_TIME))));
            co_await platform::NextFrame{};
        }
        SetAlpha(fAlpha);
    }
    if (eFrom == E_STATE::FRONT || eFrom == E_STATE::BACK) {
        m_eState = eFrom;
    }
}

void UI_Card::SetAlpha(float fAlpha) {
    m_fAlpha = fAlpha;
    if (platform::Image* image = GetImage()) {
        image->color.a = std::clamp(fAlpha, 0.0f, 1.0f);
    }
}

// With bChangeAlpha false the alpha of the given colour is dropped in favour of m_fAlpha: if that
// is 0.5, an opaque tint is drawn at 0.5. With true, the colour's alpha becomes the new m_fAlpha,
// even when there is no image to paint.
void UI_Card::SetColor(platform::Color color, bool bChangeAlpha) {
    platform::Image* image = GetImage();
    if (bChangeAlpha) {
        m_fAlpha = color.a;
    } else {
        color.a = std::clamp(m_fAlpha, 0.0f, 1.0f);
    }
    if (image != nullptr) {
        image->color = color;
    }
}

platform::Color UI_Card::GetColor() const {
    const platform::Image* image = GetImage();
    return image != nullptr ? image->color : platform::Color{};
}

void UI_Card::ButtonActive(bool bActive) {
    if (auto* button = GetComponent<platform::Button>()) {
        button->SetEnabled(bActive);
    }
}

platform::Vector2 UI_Card::GetScreenPosition() const {
    return rect().ScreenCenter();
}
