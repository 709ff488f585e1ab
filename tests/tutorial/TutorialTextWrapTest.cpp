/*
 * Lays out the tutorial texts in memory and checks where their lines break. The real message box
 * is built once per test only to supply its label's width and style; each text is then parsed into
 * runs, laid out with the metrics under test and handed to the rule checker. Running the same
 * check with different metrics shows whether the breaks depend on glyph widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessDriver.h"
#include "platform/sdl/FontManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasure.h"
#include "support/LineBreakRules.h"
#include "table/UI_TutorialMessage.h"
#include "tutorial/TutorialManager.h"

namespace {

using E_EXPLAIN = TutorialManager::E_EXPLAIN;

// Every text of every tutorial explanation, laid out in the message box's label at its width
// and size, wraps by the strict Japanese rules: with the fixed-pitch estimate and with the
// game's real fonts.
class TutorialTextWrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_driver.engine().RegisterScene("Message", [](platform::Node& root) {
            UI_TutorialMessage::Build(root.AddChild("UI_TutorialMessage"));
        });
        m_driver.LoadScene("Message");
        m_driver.StepFrames(1);
        m_pText = m_driver.GetComponent<platform::Text>("UI_TutorialMessage/SafeArea/Text");
        // A fatal failure in SetUp keeps the test body from running, so CheckEveryText can use the
        // pointer unchecked.
        ASSERT_NE(m_pText, nullptr);
    }

    void CheckEveryText(const platform::TextMetrics& metrics) {
        const float width = m_pText->rect().Size().x;
        ASSERT_GT(width, 100.0f);
        int lines = 0;
        for (int id = 0; id < static_cast<int>(E_EXPLAIN::NUM); ++id) {
            const auto eID = static_cast<E_EXPLAIN>(id);
            for (const std::string& text : TutorialManager::GetTutorialMessage(eID)) {
                const platform::TextStyle& style = m_pText->style;
                const auto runs = platform::RichText::Parse(text, style.color, style.fontSize);
                const auto layout =
                    platform::TextLayout::Layout(runs, metrics, width, style.wrap, style.align);
                lines += static_cast<int>(layout.lines.size());
                // The checker gets the text without markup, so that it compares the lines with the
                // visible characters only.
                EXPECT_EQ(linebreak::Violations(layout, platform::RichText::PlainText(text), width),
                          std::vector<std::string>{})
                    << NameOf(eID) << ": " << text;
            }
        }
        // The sum also guards against an empty pass: if the lookups returned no texts, there would
        // be no violations, but zero lines would fail here.
        EXPECT_GT(lines, 150);  // the texts do wrap
    }

    platform::HeadlessDriver m_driver;
    // Points into the scene held by m_driver, so it is valid only while that scene stays loaded.
    platform::Text* m_pText = nullptr;
};

TEST_F(TutorialTextWrapTest, WithTheEstimate) {
    CheckEveryText(platform::TextMeasure::Metrics());
}

TEST_F(TutorialTextWrapTest, WithTheRealFonts) {
    platform::sdl::FontManager fonts;
    ASSERT_TRUE(fonts.Init());
    CheckEveryText(fonts.Metrics(1.0f));
    CheckEveryText(fonts.Metrics(1.5f));
}

}  // namespace
