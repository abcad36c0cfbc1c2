// The label page set-up: what the dialog offers first and later, the values it refuses, the too-wide
// question and what it gives the report's page.
#include "platform/report/Report.h"
#include "registration/RpageSetup.h"
#include "support/QStringPrint.h"
#include "support/ui/DialogScript.h"

#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>

namespace {

using Boxes = std::map<QString, QString>;

// The design page of the score-card labels, and that of a mailing list (another report's design).
report::PageSetup cardDesign()
{
    // Three card labels just fit across this page, so a test that adds a column gets the too-wide
    // question and one that keeps three does not.
    report::PageSetup p;
    p.paper = report::PaperSize::Custom;
    p.topMargin = report::inches(0.6);
    p.bottomMargin = report::inches(0.2);
    p.leftMargin = report::inches(0.3);
    p.rightMargin = report::inches(0.3);
    p.paperLength = report::inches(11);
    p.paperWidth = report::inches(8.3);
    p.columns = 3;
    p.columnSpace = report::inches(0.38);
    return p;
}

report::PageSetup mailDesign()
{
    report::PageSetup p;
    p.paper = report::PaperSize::Letter;
    // Paper and margins differ from cardDesign, so a test can tell which of the two designs a
    // dialog or a page took its values from. The column count is 3 in both and tells nothing.
    p.topMargin = p.bottomMargin = p.leftMargin = report::inches(0.5);
    p.rightMargin = report::inches(0.1);
    p.columns = 3;
    return p;
}

// In inches. With cardDesign's margins and gaps, three labels need 0.3 + 3 × 2.3125 + 2 × 0.38 +
// 0.3 = 8.2975, just under the 8.3 of the paper; a fourth adds 2.3125 + 0.38 and makes it 10.99.
constexpr double CardLabelWidth = 2.3125;

// Reads the boxes as raw text, not as numbers, so a comparison also covers the decimal sign and a
// bad entry that was kept. The keys are the widgets' object names; a renamed widget makes
// findChild return null and the test crash.
Boxes shown(QDialog& d)
{
    Boxes b;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"})
        b[name] = d.findChild<QLineEdit*>(name)->text();
    b["Orientation"] = d.findChild<QRadioButton*>("Landscape")->isChecked() ? "Landscape" : "Portrait";
    return b;
}

// Changes only the boxes named in the map; the others keep what the dialog offered, so an empty
// map confirms the offer as it stands. For Orientation the value is itself the object name of the
// radio button to check.
void fill(QDialog& d, const Boxes& boxes)
{
    for (const auto& [name, text] : boxes) {
        if (name == "Orientation")
            d.findChild<QRadioButton*>(text)->setChecked(true);
        else
            d.findChild<QLineEdit*>(name)->setText(text);
    }
}

// cardDesign as the dialog writes it under the US locale: a decimal point and no trailing zeros
// (11, not 11.0). Tests compare the whole map as text, so a change of number format shows here
// too.
const Boxes CardOffer = {{"Edit1", "0.6"}, {"Edit2", "0.2"}, {"Edit3", "0.3"}, {"Edit4", "0.3"},
                         {"Edit5", "11"},  {"Edit6", "8.3"}, {"Edit7", "3"},   {"Edit8", "0.38"},
                         {"Orientation", "Portrait"}};

class LabelPageSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The boxes are written and read in the default locale, so it is fixed before a dialog
        // exists; otherwise the expected texts would depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        delete RepPageSetup; // every test is the first label command of its run
    }
    void TearDown() override
    {
        script.verify();
        // SetUp of the next test deletes the same pointer again, so this relies on RepPageSetup
        // being null once its dialog is gone.
        delete RepPageSetup;
        QLocale::setDefault(QLocale::c());
    }

    // Runs the page step on report; each entry of answers fills the dialog once (it is shown again after
    // a refusal), recording what it offered.
    void expectDialog(const Boxes& answer, Boxes* offered = nullptr)
    {
        // The step runs later, inside labelpage::run, so answer is captured by copy. Of offered
        // only the pointer is copied: the caller's map must live until run returns. The offer is
        // read before fill overwrites it.
        script.expectModal("RepPageSetup", [=](QDialog& d) {
            if (offered)
                *offered = shown(d);
            fill(d, answer);
            return int(ui::mrOk);
        });
    }

    testsupport::DialogScript script;
};

TEST_F(LabelPageSetup, FirstUseOffersTheDesignOfItsReportAndLaterUsesKeepTheLastConfirmed)
{
    report::Report cards;
    cards.page = cardDesign();
    Boxes offered;
    expectDialog({}, &offered);
    labelpage::run(cards, CardLabelWidth); // 8.2975 in across on 8.3: no question
    EXPECT_EQ(offered, CardOffer);
    EXPECT_EQ(cards.page.paper, report::PaperSize::Custom);
    EXPECT_DOUBLE_EQ(cards.page.topMargin, report::inches(0.6));
    EXPECT_DOUBLE_EQ(cards.page.paperWidth, report::inches(8.3));
    EXPECT_DOUBLE_EQ(cards.page.columnSpace, report::inches(0.38));
    EXPECT_EQ(cards.page.columns, 3);

    // A mailing list printed next is offered the values confirmed last, not its own design.
    report::Report mail;
    mail.page = mailDesign();
    Boxes again;
    // Two columns keep the question away: 0.3 + 2 × 2.5 + 0.38 + 0.3 = 5.98 in, while the three on
    // offer would need 8.86 in on 8.3 in paper.
    expectDialog({{"Edit7", "2"}}, &again);
    labelpage::run(mail, 2.5);
    EXPECT_EQ(again, CardOffer);
    EXPECT_EQ(mail.page.columns, 2);
    EXPECT_EQ(mail.page.paper, report::PaperSize::Custom);
    EXPECT_DOUBLE_EQ(mail.page.leftMargin, report::inches(0.3));

    Boxes third;
    expectDialog({}, &third);
    labelpage::run(cards, CardLabelWidth);
    // cards.page still has 3 columns from its own run, so a 2 here can only come from what was
    // confirmed for the mailing list.
    EXPECT_EQ(third["Edit7"], "2");
}

TEST_F(LabelPageSetup, ABadValueEndsTheCommandAndTheNextOneStartsFromWhatWasTyped)
{
    struct Case {
        // The object name of the box; the refusal calls the same box by its caption, such as Top
        // for Edit1.
        const char* box;
        const char* text;
        const char* refusal;
    };
    // The last three are valid lengths refused together with the other boxes. Margins that use up
    // the paper exactly are refused too: 8 + 0.3 = 8.3 across, 10.8 + 0.2 = 11 down.
    const Case cases[] = {
        {"Edit1", "x", "Top must be a number of inches."},
        {"Edit2", "", "Bottom must be a number of inches."},
        {"Edit3", "-0.1", "Left must be a number of inches."},
        {"Edit4", "1/2", "Right must be a number of inches."},
        {"Edit5", "eleven", "Height must be a number of inches."},
        {"Edit6", "8.3in", "Width must be a number of inches."},
        {"Edit8", "inf", "Space must be a number of inches."},
        {"Edit8", "0,38", "Space must be a number of inches."}, // a group separator here, not a decimal sign
        {"Edit5", "1,100", "Height must be a number of inches."},
        {"Edit7", "0", "Number must be a whole number of 1 or more."},
        {"Edit7", "2.5", "Number must be a whole number of 1 or more."},
        {"Edit7", "-3", "Number must be a whole number of 1 or more."},
        {"Edit3", "8", "The margins leave no room on the paper."},
        {"Edit1", "10.8", "The margins leave no room on the paper."},
        {"Edit6", "0", "The margins leave no room on the paper."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        // A new dialog takes its boxes from this case's report, so the box under test is the only
        // one that differs from a sound set-up.
        delete RepPageSetup;
        report::Report cards;
        cards.page = cardDesign();
        cards.page.columns = 1; // so only the refusal under test can stop the command
        const report::PageSetup before = cards.page;
        expectDialog({{c.box, c.text}});
        script.expectMessage(ui::mtWarning, c.refusal);
        EXPECT_FALSE(labelpage::run(cards, CardLabelWidth));
        // Verified inside the loop, while SCOPED_TRACE still names the case; the check in TearDown
        // comes after the last one.
        script.verify();
        EXPECT_EQ(cards.page.topMargin, before.topMargin);
        EXPECT_EQ(cards.page.paper, before.paper);
        EXPECT_EQ(cards.page.leftMargin, before.leftMargin);
        EXPECT_EQ(cards.page.columns, before.columns);

        // The next label command offers the bad text again, to be mended there.
        Boxes second;
        // Every box is filled, so whichever one the case spoiled is mended without naming it.
        Boxes sound = CardOffer;
        sound["Edit7"] = "1";
        expectDialog(sound, &second);
        EXPECT_TRUE(labelpage::run(cards, CardLabelWidth));
        EXPECT_EQ(second[c.box], c.text);
        EXPECT_EQ(cards.page.columns, 1);
        script.verify();
    }
}

TEST_F(LabelPageSetup, LabelsWiderThanThePageAskAndNoEndsTheCommand)
{
    report::Report cards;
    cards.page = cardDesign();
    expectDialog({{"Edit7", "4"}});
    script.expectMessage(ui::mtWarning,
                         "The labels need 10.99 in across; the page is 8.3 in wide. Print anyway?", ui::mrNo);
    EXPECT_FALSE(labelpage::run(cards, CardLabelWidth));
    script.verify();
    // The 4 typed before the No has not reached the report's page.
    EXPECT_EQ(cards.page.columns, 3);
    expectDialog({{"Edit7", "4"}});
    script.expectMessage(ui::mtWarning,
                         "The labels need 10.99 in across; the page is 8.3 in wide. Print anyway?", ui::mrYes);
    EXPECT_TRUE(labelpage::run(cards, CardLabelWidth));
    EXPECT_EQ(cards.page.columns, 4);

    // Landscape: the page lies across the paper's height, so four labels fit without a question.
    expectDialog({{"Orientation", "Landscape"}});
    // Only the orientation is answered: the 4 columns come from the run confirmed with Yes, and
    // their 10.99 in now lie on 11 in.
    EXPECT_TRUE(labelpage::run(cards, CardLabelWidth));
    EXPECT_EQ(cards.page.orientation, report::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(cards.page.size().width(), report::inches(11));
    EXPECT_DOUBLE_EQ(cards.page.size().height(), report::inches(8.3));
}

TEST_F(LabelPageSetup, LengthsTakeADecimalPointOrTheLocalesSign)
{
    // Replaces the US default of SetUp. The comma refused there as a group separator is the
    // decimal sign here, and the point is still taken.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<const char*, double> good[] = {{"0.38", 0.38}, {"0,38", 0.38}, {" 11 ", 11}, {"0", 0}};
    for (const auto& [text, value] : good) {
        const auto v = labelpage::lengthOf(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_DOUBLE_EQ(*v, value) << text;
    }
    // Empty, negative, not a number, too large for a double (1e400 overflows) and two decimal
    // points: each gives no value rather than 0 or a part of the text.
    for (const char* bad : {"", "-1", "nan", "1e400", "0.3.8"})
        EXPECT_FALSE(labelpage::lengthOf(bad).has_value()) << bad;

    // The dialog writes the locale's own sign.
    report::Report cards;
    cards.page = cardDesign();
    Boxes offered;
    expectDialog({}, &offered);
    labelpage::run(cards, CardLabelWidth);
    EXPECT_EQ(offered["Edit1"], "0,6");
    // The offered "0,6" was confirmed untouched, so the dialog reads back its own text without
    // loss.
    EXPECT_DOUBLE_EQ(cards.page.topMargin, report::inches(0.6));
}

TEST_F(LabelPageSetup, TheCloseBoxConfirmsLikeOk)
{
    TRepPageSetup dialog;
    // Qt calls reject() for the close box and for Escape, and by default it sets the result to
    // Rejected; here the result must be that of OK, so closing the dialog does not cancel the
    // command.
    dialog.reject();
    EXPECT_EQ(dialog.result(), ui::mrOk);
    EXPECT_EQ(dialog.windowTitle(), "Page Setup");
    EXPECT_EQ(dialog.Edit1->toolTip(), "In Inches (0.1 = one tenth inch)");
    // Edit7 is a count of columns, not a length, so it carries no hint about inches.
    EXPECT_TRUE(dialog.Edit7->toolTip().isEmpty());
}

} // namespace
