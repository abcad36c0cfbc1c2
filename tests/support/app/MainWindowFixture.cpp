/*
 * Drives the main window through its own menu actions, with the dialogs they open answered by the
 * fixture's script. An answer is queued first and the action executed after it, because the dialog
 * runs inside that call. The actions go through the globals MainForm and DataModule1, while the
 * fixture's form and module pointers own the objects. Wherever both are dropped, the module goes
 * before the window, the reverse of how they are made.
 */
#include "support/app/MainWindowFixture.h"

#include "app/Main.h"
#include "app/MatchFormat.h"
#include "app/Program.h"
#include "app/ScoreCardForm.h"
#include "data/MatchData.h"
#include "support/ui/GridTyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace testsupport {

void clickWidget(QWidget* widget)
{
    // The fatal assertion returns from this function only; the caller carries on.
    ASSERT_NE(widget, nullptr);
    QPoint at = widget->rect().center();
    // A radio button takes a click on its circle or its caption, not on the room its layout gave it.
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

int typeScoreCard(QDialog& dialog, const TypedCard& card)
{
    auto& f = static_cast<TScoreCard&>(dialog);
    bringUp(f);
    const auto click = [](QWidget* widget) { clickWidget(widget); };
    const auto typeInto = [&](QLineEdit* box, const QString& text) {
        click(box);
        pressKey(f, Qt::Key_A, Qt::ControlModifier); // what the box held is typed over
        typeKeys(f, text);
    };
    const auto choose = [&](TRadioGroup* group, const QString& item) {
        // The mnemonic mark is removed from a copy of the caption, so "&BB" matches "BB".
        for (QRadioButton* button : group->findChildren<QRadioButton*>())
            if (button->text().remove(QLatin1Char('&')) == item)
                return click(button);
        ADD_FAILURE() << "no item " << item.toStdString() << " in " << group->objectName().toStdString();
    };
    // A member card leaves the box as it stands; only a non-member card clears it.
    if (!card.member && f.TROVAmembr->isChecked())
        click(f.TROVAmembr);
    typeInto(f.TROVAnumber, card.number);
    typeInto(f.LastName, card.last);
    typeInto(f.FirstName, card.first);
    typeInto(f.HState, card.homeState);
    if (card.zip)
        typeInto(f.Zip, *card.zip);
    choose(f.MatchKind, card.kind);
    choose(f.RadioGroup1, card.event);
    if (!card.cls.isEmpty())
        choose(f.RadioGroup2, card.cls);
    if (card.firearm)
        typeInto(f.Handgun, *card.firearm);
    if (card.caliber)
        typeInto(f.Caliber, *card.caliber);
    // The order fixes what card.counts means: the default 10, 10, 10, 0 puts the 0 in Ram. A
    // shorter list gives empty text for the rest.
    QLineEdit* banks[] = {f.Chicken, f.Pig, f.Turkey, f.Ram};
    for (int i = 0; i < 4; ++i)
        typeInto(banks[i], card.counts.value(i));
    typeInto(f.SO, card.so);
    // A click toggles the box, so it is made only when the state differs.
    if (card.reEntry != f.ReEntry->isChecked())
        click(f.ReEntry);
    click(f.Button1);
    // A card the dialog refuses keeps it open over its warning; the director then cancels it.
    if (f.isVisible())
        click(f.Button2);
    return f.result();
}

MainWindowFixture::MainWindowFixture() = default;
MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::SetUp()
{
    // Checked before the window is made, since both folders must exist for it. TearDown runs even
    // after a failure here, and resetting the empty pointers does nothing.
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(registry.isValid());
    form = std::make_unique<TMainForm>();
    module = std::make_unique<TDataModule1>();
}

void MainWindowFixture::TearDown()
{
    script.verify();
    module.reset();
    form.reset();
}

void MainWindowFixture::answerMatchFormat(const MatchChoice& choice)
{
    // The choice is captured by value because the step runs later, when the dialog opens. Boxes
    // are clicked only where their state differs, as a click toggles them. OK is returned only if
    // the dialog has enabled its button for these answers; otherwise the step cancels.
    script.expectModal("MatFormat", [choice](QDialog& dialog) {
        auto& f = static_cast<TMatFormat&>(dialog);
        f.MatchTypeButtons[choice.type]->click();
        for (const char* kind : choice.kinds)
            if (!dialog.findChild<QCheckBox*>(kind)->isChecked())
                dialog.findChild<QCheckBox*>(kind)->click();
        for (const char* kind : choice.unticked)
            if (dialog.findChild<QCheckBox*>(kind)->isChecked())
                dialog.findChild<QCheckBox*>(kind)->click();
        f.HomeState->setText(choice.homeState);
        f.MatchDate->setText(choice.date);
        if (choice.highLady)
            f.AwardLSJ->setChecked(*choice.highLady);
        return f.OKBtn->isEnabled() ? int(ui::mrOk) : int(ui::mrCancel);
    });
}

void MainWindowFixture::newMatch(const MatchChoice& choice)
{
    answerMatchFormat(choice);
    MainForm->FileNew1Execute();
}

void MainWindowFixture::openMatch(const QString& folder)
{
    script.expectOpenFile(QDir(folder).filePath("ScoreCard.db"));
    MainForm->FileOpen1Execute();
}

void MainWindowFixture::typeCard(const TypedCard& card)
{
    // The script passes the dialog on by the name "ScoreCard", which the cast in typeScoreCard
    // relies on.
    script.expectModal("ScoreCard", [card](QDialog& dialog) { return typeScoreCard(dialog, card); });
    MainForm->NewScoreCard1Execute();
}

void MainWindowFixture::startProgram(const StartupObserver& observer)
{
    module.reset();
    form.reset();
    // StartProgram sets up its own window and module, so the globals must be null by now; a failed
    // check returns before anything is started.
    ASSERT_EQ(MainForm, nullptr) << "a window of the test's own is left";
    ASSERT_EQ(DataModule1, nullptr) << "a data module of the test's own is left";
    StartProgram(observer);
    // From here the fixture owns what StartProgram made, and TearDown destroys it.
    form.reset(MainForm);
    module.reset(DataModule1);
}

void MainWindowFixture::restart()
{
    // Both are destroyed before the new ones are made; assigning straight away would build the new
    // window while the old one still lived. The program folder, registry and script stay as they
    // are.
    module.reset();
    form.reset();
    form = std::make_unique<TMainForm>();
    module = std::make_unique<TDataModule1>();
}

} // namespace testsupport
