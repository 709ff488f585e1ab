/*
 * Builds a small radial indicator and keeps one instance of it across scenes. Start either
 * registers the component as INSTANCE and hides it, or destroys its own node when another instance
 * is already registered. After that Valid shows or hides it, and Update advances the fill in
 * steps.
 */
#include "screens/UI_NetworkStatus.h"

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widgets.h"
#include "screens/ScreenLayout.h"

UI_NetworkStatus& UI_NetworkStatus::Build(platform::Node& node) {
    node.rect().Stretch();
    node.SetSortingOrder(900);
    platform::Node& area = ScreenLayout::SafeArea(node);
    platform::Node& back = area.AddChild("Back");
    // The left end of the table's top line: free on every screen that shows the indicator,
    // where the lower corners hold the hand's cards.
    back.rect().SetFixed({0.0f, 1.0f}, {30, 30}, {4, -3});
    auto& ring = back.AddComponent<platform::Image>();
    ring.sprite = platform::Widgets::RoundedSprite();
    ring.color = {0, 0, 0, 0.35f};
    // Neither image takes pointer hits, so taps reach what lies beneath.
    ring.raycastTarget = false;
    platform::Node& image = back.AddChild("Image");
    image.rect().SetFixed({0.5f, 0.5f}, {24, 24}, {0, 0});
    auto& fill = image.AddComponent<platform::Image>();
    fill.color = {0.45f, 0.85f, 1.0f, 1.0f};
    fill.raycastTarget = false;
    fill.fill.method = platform::ImageFill::Method::Radial360;
    fill.fill.amount = 0.0f;
    auto& status = node.AddComponent<UI_NetworkStatus>();
    status.m_Image = &fill;
    return status;
}

UI_NetworkStatus::~UI_NetworkStatus() {
    // A surplus indicator being destroyed must not clear the pointer to the registered one.
    if (INSTANCE == this) {
        INSTANCE = nullptr;
    }
}

void UI_NetworkStatus::Start() {
    // The first lobby's indicator serves every later visit.
    if (INSTANCE != nullptr && INSTANCE != this) {
        node().Destroy();
        return;
    }
    node().DontDestroyOnLoad();
    INSTANCE = this;
    Valid(false);
}

// Resets timer, step and fill on hiding as well as showing, so each turn starts empty.
void UI_NetworkStatus::Valid(bool bActive) {
    node().SetActive(bActive);
    m_fStepTimer = 0.0f;
    m_nAnime = 0;
    if (m_Image != nullptr) {
        m_Image->fill.amount = 0.0f;
    }
}

void UI_NetworkStatus::Update() {
    if (m_fStepTimer > cfAnimeTime) {
        m_fStepTimer = 0.0f;
        // The step runs 0 to 4 and wraps, giving fills of 0, 0.25, 0.5, 0.75 and 1 before it is
        // empty again. Each step lasts slightly over half a second, since the time beyond the
        // limit is dropped.
        m_nAnime = (m_nAnime + 1) % cnAnimeSteps;
        if (m_Image != nullptr) {
            m_Image->fill.amount = static_cast<float>(m_nAnime) * 0.25f;
        }
    } else {
        m_fStepTimer += platform::Time::deltaTime();
    }
}
