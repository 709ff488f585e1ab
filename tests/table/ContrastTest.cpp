/*
 * Loads the table scene, puts coloured rich text into its widgets and fails when a run of text has
 * too little contrast with what lies behind it. Check walks the active labels under the canvas,
 * CheckLabel splits each one into runs, and Paint composes the background at three sample points.
 * Failing runs are merged by Note and printed by Describe, so an empty list means that the shown
 * labels read well. Only active labels are measured, so a test has to show a widget before it
 * calls Check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "rules/NapoleonRule.h"
#include "table/MainScene.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Declare.h"
#include "table/UI_Explain.h"
#include "table/UI_GameResult.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Menu.h"
#include "table/UI_OK_Button.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"
#include "table/UI_ShowWinCard.h"
#include "table/UIs.h"

// Every label of the table, with the texts the phases give it, against what is really painted
// behind it: the solid images drawn before it under a few points of its rectangle.
namespace {

using platform::Color;
using platform::Contrast;

// Two black and two red marks in one string, so a single label tests both colours against its
// background.
const char* const kSuits =
    "<color=black>♠</color><color=red>♥</color><color=red>♦</color><color=black>♣</color>";

// One run of text that failed, identified by the path of its label and the text of the run. The
// ratio is the lowest one measured over the sample points.
struct Finding {
    std::string label;
    std::string run;
    float ratio;
};

class TableContrastTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        // The rules are static state that an earlier test may have changed, so they are reset
        // before the scene is built.
        NapoleonRule::DefaultRule();
        TableWidgetFixture::SetUp();
        MainScene::Register(m_driver.engine());
        m_driver.LoadScene(MainScene::SCENE_NAME);
        Frames(1);
        m_pUIs = m_driver.GetComponent<UIs>("Canvas");
        // GoogleTest skips the test body after a fatal failure in SetUp, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(m_pUIs, nullptr);
        m_pRoot = m_driver.Find("Canvas");
        ASSERT_NE(m_pRoot, nullptr);
    }

    // The names with every role colour, every suit in the declarations and the bars.
    void FillPanels(Color base) {
        // Indexed by panel number, so it needs at least UIs::INFO_NUM entries.
        const char* roles[] = {"blue", "red", "black", "blue", "red"};
        for (int i = 0; i < UIs::INFO_NUM; ++i) {
            UI_InfoBase* info = m_pUIs->GetInfo(i);
            info->SetBaseColor(base);
            info->SetName(true,
                          std::string("ＣＯＭ１　　　【<color=") + roles[i] + ">ナ・副</color>】");
            info->SetDeclare(true, std::string(kSuits) + "の14枚で宣言");
        }
        // The bars are switched on here because Check passes over labels on inactive nodes.
        m_pUIs->m_UI_Explain->node().SetActive(true);
        m_pUIs->m_UI_Explain->SetOneText(std::string(kSuits) +
                                         "14枚　副官は<color=black>♠</color>A");
        UI_ShowWinCard& win = *m_pUIs->m_UI_ShowWinCard;
        win.node().SetActive(true);
        win.SetText(std::string(kSuits) + "Jが「正ジャック」で勝っている");
    }

    // Backgrounds under a point: the solid images drawn before `label`, in drawing order.
    bool Paint(const platform::Node& node, const platform::Node& label, platform::Vector2 point,
               Color& under) const {
        // Reaching the label ends the walk before its own components or children are looked at.
        // The true result passes up through every level, so siblings drawn later add nothing to
        // the background.
        if (&node == &label) {
            return true;
        }
        // A hidden subtree paints nothing. Returning false rather than true lets the walk go on
        // with the next sibling.
        if (!node.activeInHierarchy()) {
            return false;
        }
        for (const auto& component : node.components()) {
            const auto* image = dynamic_cast<const platform::Image*>(component.get());
            // Only images without a sprite count, since their colour alone tells what is painted.
            // An image with a sprite is passed over and leaves the colour below it unchanged.
            if (image != nullptr && image->enabled() && image->sprite == nullptr &&
                image->drawWithoutSprite && node.rect().ContainsScreenPoint(point)) {
                // Each layer is blended over the result so far, so a translucent panel keeps part
                // of what lies beneath it. This depends on visiting a parent before its children
                // and the children in order.
                under = Contrast::Over(image->color, under);
            }
        }
        for (const auto& child : node.children()) {
            if (Paint(*child, label, point, under)) {
                return true;
            }
        }
        return false;
    }

    // Each run of each shown label that reads below its threshold, at the weakest of its
    // sample points.
    std::vector<Finding> Check() const {
        std::vector<Finding> findings;
        for (const platform::Text* text : m_pRoot->GetComponentsInChildren<platform::Text>(false)) {
            // An empty label has nothing to read, and for a hidden one Paint would never arrive at
            // the label.
            if (text->text().empty() || !text->node().activeInHierarchy()) {
                continue;
            }
            CheckLabel(*text, findings);
        }
        return findings;
    }

    // Measures every run at three points along the middle line of the label, because a wide label
    // can lie across panels of different colours.
    void CheckLabel(const platform::Text& text, std::vector<Finding>& findings) const {
        std::vector<platform::TextRun> runs =
            platform::RichText::Parse(text.text(), text.color(), text.fontSize());
        const std::vector<platform::OutlineSpec> outlines =
            platform::OutlineEffect::On(text.node());
        const platform::RectF r = text.node().rect().LocalRect();
        const platform::Vector2 c = text.node().rect().ScreenCenter();
        // The outer points lie 35% of the width from the centre, which keeps them inside the
        // rectangle. A label 200 units wide is sampled at -70, 0 and 70.
        const float half = r.width * 0.35f;
        for (const float dx : {-half, 0.0f, half}) {
            // Opaque black stands for the background wherever no solid image covers the point.
            Color under{0.0f, 0.0f, 0.0f, 1.0f};
            // The offset is in canvas units and the centre in screen pixels, hence the scale: at a
            // scale of 2, an offset of 70 units becomes 140 pixels.
            Paint(*m_pRoot, text.node(), {c.x + dx * Scale(), c.y}, under);
            // MakeReadable changes the runs in place, so each point starts from a fresh copy with
            // the parsed colours.
            std::vector<platform::TextRun> shown = runs;
            // The runs are adjusted to the backdrop the label declares, but measured below against
            // what is really painted. A declared backdrop that doesn't match the scene can
            // therefore show up as a finding.
            if (text.style.backdrop) {
                Contrast::MakeReadable(shown, *text.style.backdrop);
            }
            for (const platform::TextRun& run : shown) {
                // Runs of blanks and line breaks have no glyphs to read.
                if (run.text.find_first_not_of(" \n\t") == std::string::npos) {
                    continue;
                }
                // An outlined caption is read against its outline.
                const bool outlined = !outlines.empty() && outlines.front().color.a >= 1.0f;
                // Only the first outline is considered, and only when it is opaque. A translucent
                // one is ignored and the text is held against the painted background.
                const Color back = outlined ? Contrast::Over(outlines.front().color, under) : under;
                // The lower threshold needs both an opaque outline and a large size. Large text
                // without an outline still has to reach MIN_TEXT_RATIO.
                const float need = outlined && run.size >= Contrast::LARGE_TEXT_SIZE
                                       ? Contrast::MIN_LARGE_TEXT_RATIO
                                       : Contrast::MIN_TEXT_RATIO;
                const float ratio = Contrast::Ratio(run.color, back);
                if (ratio < need) {
                    Note(findings, {Path(text.node()), run.text, ratio});
                }
            }
        }
    }

    // One finding per label and run, at its weakest point.
    static void Note(std::vector<Finding>& findings, const Finding& f) {
        // If a run measures 3.1 at the left and 2.8 in the centre, one finding with 2.8 remains.
        // Equal runs within one label share an entry too.
        for (Finding& known : findings) {
            if (known.label == f.label && known.run == f.run) {
                known.ratio = std::min(known.ratio, f.ratio);
                return;
            }
        }
        findings.push_back(f);
    }
    // Joins the names from below the canvas down to the node, leaving out the canvas itself, so a
    // label B in a panel A reads "A/B".
    std::string Path(const platform::Node& node) const {
        std::string path = node.name();
        for (const platform::Node* p = node.parent(); p != nullptr && p != m_pRoot;
             p = p->parent()) {
            path = p->name() + "/" + path;
        }
        return path;
    }

    float Scale() const { return platform::Screen::CanvasScale(); }

    static std::string Describe(const std::vector<Finding>& findings) {
        std::string out;
        for (const Finding& f : findings) {
            out += f.label + " \"" + f.run + "\" " + std::to_string(f.ratio) + "\n";
        }
        return out;
    }

    UIs* m_pUIs = nullptr;
    const platform::Node* m_pRoot = nullptr;
};

// The same text colours have to work on both tints, so each round refills the panels with the
// other base colour and measures the whole scene again.
TEST_F(TableContrastTest, PanelsAndBarsReadOnBothPanelTints) {
    for (const Color base : {UI_InfoBase::DEFAULT_COLOR, UI_InfoBase::HIGHLIGHT_COLOR}) {
        FillPanels(base);
        const std::vector<Finding> findings = Check();
        EXPECT_TRUE(findings.empty()) << Describe(findings);
    }
}

TEST_F(TableContrastTest, PickersMenuAndMessagesRead) {
    FillPanels(UI_InfoBase::DEFAULT_COLOR);
    // The name goes into the failure message, show fills and activates the widget, and widget is
    // the one to hide again afterwards.
    struct Step {
        const char* what;
        std::function<void()> show;
        platform::Component* widget;
    };
    const std::vector<Step> steps = {
        {"declaration picker",
         [&] {
             m_pUIs->m_UI_Declare->SetDeclare(S_Declare(true, Trump::E_SUIT::HEART, 14), false);
             m_pUIs->m_UI_Declare->node().SetActive(true);
         },
         m_pUIs->m_UI_Declare},
        {"adjutant picker",
         [&] {
             m_pUIs->m_UI_SelectAdjutantCard->Setup(Trump::E_SUIT::DIAMOND);
             m_pUIs->m_UI_SelectAdjutantCard->node().SetActive(true);
         },
         m_pUIs->m_UI_SelectAdjutantCard},
        {"adjutant announcement",
         [&] {
             m_pUIs->m_UI_ShowAdjutantCard->SetText("副官指定のカードは\n<color=red>♥</color>A");
             m_pUIs->m_UI_ShowAdjutantCard->node().SetActive(true);
         },
         m_pUIs->m_UI_ShowAdjutantCard},
        {"menu",
         [&] {
             UI_Menu& menu = *m_pUIs->m_UI_Menu;
             menu.SetNapoleonInfo(std::string("切り札は") + kSuits +
                                  "\n副官は<color=red>♥</color>J");
             menu.SetPlayersInfo(
                 "<color=#FFFF00FF>あなた</color>【<color=blue>ナ</color>】\n"
                 "ＣＯＭ１【<color=red>連</color>】\nＣＯＭ２【<color=black>ナ</color>】");
             menu.SetPlayersInfo2("：3枚\n：0枚\n：5枚");
             menu.SetRuleInfo("「よろめき」が無効");
             menu.node().SetActive(true);
         },
         m_pUIs->m_UI_Menu},
        {"message box",
         [&] {
             m_pUIs->m_UI_OK_Button->SetMessage("このカードを捨てますか？");
             m_pUIs->m_UI_OK_Button->SetButton(true, true);
             m_pUIs->m_UI_OK_Button->node().SetActive(true);
         },
         m_pUIs->m_UI_OK_Button},
    };
    for (const Step& step : steps) {
        step.show();
        Frames(1);
        const std::vector<Finding> findings = Check();
        EXPECT_TRUE(findings.empty()) << step.what << "\n" << Describe(findings);
        // Hidden before the next step, since its solid images would otherwise count as background
        // for later labels and its own labels would be measured again.
        step.widget->node().SetActive(false);
    }
}

TEST_F(TableContrastTest, CentreAndResultCaptionsKeepTheirColoursAndRead) {
    struct Case {
        // Passed to SwitchColor, so the coloured captions and the plain ones are each measured
        // with their own outline setting.
        bool blackOutline;
        const char* caption;
    };
    const Case cases[] = {
        {false, "<color=#0000FFFF>副官判明</color>"},
        {false, "<color=#FF0000FF>副官判明</color>"},
        {true, "Joker請求"},
        {true, "オールマイティ"},
    };
    UI_CenterInfo& center = *m_pUIs->m_UI_CenterInfo;
    center.node().SetActive(true);
    for (const Case& c : cases) {
        center.SwitchColor(c.blackOutline);
        center.StackText(c.caption);
        // ShowText returns a task that must be started to run. The explain bar serves as its host
        // here, and the following frame lets it proceed before the check.
        m_pUIs->m_UI_Explain->StartTask(center.ShowText(0.0f, false));
        Frames(1);
        const std::vector<Finding> findings = Check();
        EXPECT_TRUE(findings.empty()) << c.caption << "\n" << Describe(findings);
    }
    // Taken away so that the centre caption has no part in the checks of the result captions.
    center.node().SetActive(false);
    UI_GameResult& result = *m_pUIs->m_UI_GameResult;
    result.node().SetActive(true);
    for (const char* caption : {"<color=#0000FFFF>連合軍の\n勝利</color>",
                                "<color=#FF0000FF>ナポレオン軍の\n完全勝利</color>"}) {
        result.SetText(caption);
        // No frame is needed in between, because Check reads the text straight from the label.
        const std::vector<Finding> findings = Check();
        EXPECT_TRUE(findings.empty()) << caption << "\n" << Describe(findings);
    }
}

}  // namespace
