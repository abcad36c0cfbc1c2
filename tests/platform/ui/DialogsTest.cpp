/*
 * Tests how the program asks the user things: message boxes, modal forms, file and font dialogs,
 * and the error boxes that end a failed command, event or idle run. Many tests queue answers on a
 * DialogScript and then call the same ui functions the program calls, which take their answers
 * from that queue. Where a real form or box is opened instead, a QTimer acts on it, because the
 * opening call does not return until it is closed. Message and idle handlers and the override
 * cursor belong to the whole process, so a test that sets a handler clears it again before its
 * captured locals go away.
 */
#include "platform/db/Types.h"
#include "platform/sys/Idle.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogOwner.h"
#include "support/ui/DialogScript.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A small form with an edit and OK / Cancel buttons, as the program's dialogs are built.
class NameForm : public QDialog {
public:
    // The object names are what the tests go by: a script expects a form by its own name, and
    // findChild looks up the edit and the button by theirs.
    NameForm()
    {
        setObjectName(QStringLiteral("NameForm"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("NameEdit"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OKBtn"));
        // done() both closes the form and stores mrOk as its result, which is the value ShowModal
        // hands back.
        connect(ok, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    }
    QLineEdit* edit;
};

} // namespace

TEST(MessageSeam, AnswersComeFromTheScriptInOrder)
{
    DialogScript script;
    // Expectations are used up in the order they are queued. The second one names no answer, and
    // the mrOk expected for it below is the default; done() is true once none is left.
    script.expectMessage(ui::mtConfirmation, "Clear it?", ui::mrNo);
    script.expectMessage(ui::mtInformation, "Cleared.");
    EXPECT_EQ(ui::MessageDlg("Clear it?", ui::mtConfirmation, ui::mbYesNo), ui::mrNo);
    EXPECT_EQ(ui::MessageDlg("Cleared.", ui::mtInformation, ui::mbOK), ui::mrOk);
    EXPECT_TRUE(script.done());
}

TEST(MessageSeam, ARestoredSeamNoLongerReachesTheOldHandler)
{
    int calls = 0;
    // The comma expression counts the call and then yields mrYes. Only an OK button is offered, so
    // getting mrYes back shows that the handler's answer is returned as it stands.
    ui::setMessageHandler([&](const QString&, ui::MsgType, ui::Buttons) { return ++calls, int(ui::mrYes); });
    EXPECT_EQ(ui::MessageDlg("x", ui::mtWarning, ui::mbOK), ui::mrYes);
    // An empty function takes the handler out. The lambda holds a reference to calls, so it must
    // not stay installed beyond this test.
    ui::setMessageHandler({});
    {
        // The script answers this box by itself; calls staying at 1 proves that the removed lambda
        // was not asked again.
        DialogScript script;
        script.expectMessage(ui::mtWarning, "y");
        ui::MessageDlg("y", ui::mtWarning, ui::mbOK);
    }
    EXPECT_EQ(calls, 1);
}

TEST(MessageSeam, ThePlainBoxIsACustomMessageWithOK)
{
    ui::Buttons seen;
    // Starts as a type the plain box must not report, so mtCustom below can only have come from
    // the call.
    ui::MsgType seenType = ui::mtError;
    ui::setMessageHandler([&](const QString&, ui::MsgType type, ui::Buttons buttons) {
        seen = buttons;
        seenType = type;
        return int(ui::mrOk);
    });
    ui::ShowMessage("Was not able to start your Web Browser.");
    ui::setMessageHandler({});
    EXPECT_EQ(seenType, ui::mtCustom);
    EXPECT_EQ(seen, ui::Buttons(ui::mbOK));
}

// A box belongs to the window it is given, and without one to the window the user is in: the modal window
// that is open, even while another window is the active one; a real box as well as the seam's.
TEST(MessageSeam, ABoxBelongsToItsWindowOrToTheModalWindowOpen)
{
    QWidget other;
    other.show();
    NameForm modal;
    QWidget* seen = &other;
    ui::setMessageHandler([&](const QString&, ui::MsgType, ui::Buttons) {
        // The owner has to be read while the handler runs; the last check of this test shows that
        // it is null again afterwards.
        seen = ui::messageOwner();
        return int(ui::mrOk);
    });
    QApplication::setActiveWindow(&other);
    ui::MessageDlg("no window open", ui::mtInformation, ui::mbOK);
    EXPECT_EQ(seen, &other) << "the active window";
    // The widget passed is the edit inside the form, yet the owner is the form: a box belongs to
    // the window around the widget, not to the widget itself.
    ui::MessageDlg("given", ui::mtInformation, ui::mbOK, modal.edit);
    EXPECT_EQ(seen, &modal) << "the window of the widget given";

    // The real box, while the modal form runs its own event loop and the other window is active.
    ui::setMessageHandler({});
    QWidget* owner = nullptr;
    QTimer answering;
    // The box blocks inside MessageDlg, so it has to be answered from the event loop it runs.
    // While the form is still the active modal widget the cast gives null and the tick does
    // nothing; once the box is up, its parent is noted before the click closes it.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owner = box->parentWidget();
            box->defaultButton()->click();
        }
    });
    answering.start(10);
    // A zero timer fires only when ShowModal has started its event loop, so the form is already
    // modal when the box is opened. Making the other window active first separates the two
    // candidates for owner.
    QTimer::singleShot(0, &modal, [&] {
        QApplication::setActiveWindow(&other);
        ui::MessageDlg("Done.", ui::mtInformation, ui::mbOK);
        // Reached only after the box has been answered; it ends the form's loop and lets ShowModal
        // return mrOk.
        modal.done(ui::mrOk);
    });
    EXPECT_EQ(ui::ShowModal(modal), ui::mrOk);
    EXPECT_EQ(owner, &modal);
    EXPECT_EQ(ui::messageOwner(), nullptr) << "only while a handler runs";
}

TEST(ModalSeam, TheHandlerFillsTheFormAndChoosesItsResult)
{
    NameForm form;
    DialogScript script;
    // The handler gets the very form passed to ShowModal, so the text it sets is still there
    // afterwards. Its return value becomes both the result of ShowModal and the form's own
    // result().
    script.expectModal("NameForm", [](QDialog& f) {
        f.findChild<QLineEdit*>("NameEdit")->setText("Smith");
        return int(ui::mrOk);
    });
    EXPECT_EQ(ui::ShowModal(form), ui::mrOk);
    EXPECT_EQ(form.result(), ui::mrOk);
    EXPECT_EQ(form.edit->text(), "Smith");
    EXPECT_EQ(script.forms(), QStringList{"NameForm"});
}

TEST(DialogScript, FailsOnWhatItDoesNotExpectAndOnWhatIsLeftUnanswered)
{
    // EXPECT_NONFATAL_FAILURE wants exactly one failure holding the given text. The unexpected box
    // is answered mrCancel, so the inner comparison passes and the script's complaint is the only
    // one.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            EXPECT_EQ(ui::MessageDlg("Delete it?", ui::mtConfirmation, ui::mbYesNo), ui::mrCancel);
        },
        "unexpected message");
    // The text agrees but the type does not, confirmation against warning, and that alone is a
    // mismatch. Since one failure is all that is allowed, the mismatched expectation must not be
    // reported again as unanswered.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage(ui::mtWarning, "Clear it?");
            ui::MessageDlg("Clear it?", ui::mtConfirmation, ui::mbYesNo);
        },
        "was expected");
    // The expected words do occur in the message, but after "It said ", so a Prefix match must
    // refuse them.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectMessage(ui::mtWarning, "'x' is not", ui::mrOk, TextMatch::Prefix);
            ui::MessageDlg("It said 'x' is not a width.", ui::mtWarning, ui::mbOK);
        },
        "was expected");
    EXPECT_NONFATAL_FAILURE(
        {
            NameForm form;
            DialogScript script;
            script.expectModal("OtherForm", [](QDialog&) { return int(ui::mrOk); });
            ui::ShowModal(form);
        },
        "OtherForm");
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            EXPECT_EQ(ui::GetSaveFileName({}), QString());
        },
        "unexpected save dialog");
    // No dialog is opened here, so the failure can only come from the script's destructor; that is
    // why each script lives inside the braces of its statement.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.expectOpenFile("/a/ScoreCard.db");
        },
        "open dialog never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            QFont font;
            EXPECT_FALSE(ui::ChooseFont(font));
        },
        "unexpected font dialog");
}

TEST(DialogScript, AllowedMessagesAndTheFontDialog)
{
    DialogScript script;
    // An allowed message may come more than once and at any point: page 1 and page 2 are shown on
    // either side of the expected question without using it up.
    script.allowMessage("Printing");
    script.expectMessage("not saved", ui::mrNo);
    script.expectFont(QFont("DejaVu Sans", 12));
    // nullopt stands for a font dialog that is cancelled: ChooseFont returns false and leaves the
    // font as it was.
    script.expectFont(std::nullopt);
    EXPECT_EQ(ui::MessageDlg("Printing page 1", ui::mtInformation, ui::mbOK), ui::mrOk);
    EXPECT_EQ(ui::MessageDlg("The card is not saved. Save it?", ui::mtConfirmation, ui::mbYesNo), ui::mrNo);
    EXPECT_EQ(ui::MessageDlg("Printing page 2", ui::mtInformation, ui::mbOK), ui::mrOk);
    QFont font("Courier", 8);
    EXPECT_TRUE(ui::ChooseFont(font));
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_FALSE(ui::ChooseFont(font));
    EXPECT_EQ(font.family(), "DejaVu Sans");
    // The script keeps the font each dialog was opened with, not the one chosen, so the first
    // entry is Courier. Allowed messages are recorded as well, which makes three in messages().
    ASSERT_EQ(script.fonts().size(), 2);
    EXPECT_EQ(script.fonts()[0].family(), "Courier");
    EXPECT_EQ(script.messages().size(), 3);
    EXPECT_TRUE(script.done());
}

TEST(ModalSeam, ClosingTheRealFormByEscapeAnswersCancel)
{
    NameForm form;
    // QDialog answers the Escape key with reject(). The call is put on a timer because ShowModal
    // blocks until the form closes.
    QTimer::singleShot(0, &form, [&] { form.reject(); });
    EXPECT_EQ(ui::ShowModal(form), ui::mrCancel);
    EXPECT_EQ(form.result(), ui::mrCancel);
}

TEST(ModalSeam, TheRealFormReturnsTheResultOfItsButton)
{
    NameForm form;
    QTimer::singleShot(0, &form, [&] { form.findChild<QPushButton*>("OKBtn")->click(); });
    EXPECT_EQ(ui::ShowModal(form), ui::mrOk);
}

TEST(FileDialogSeam, AnswersAndKeepsTheOptionsShown)
{
    DialogScript script;
    script.expectOpenFile("/data/Matches/5-3-2004/ScoreCard.db");
    script.expectOpenFile("");
    script.expectSaveFile("/a/ScoreCard.db");
    ui::FileDialogOptions options;
    options.filter = "Score Cards|ScoreCard.db|Competitor|Shooters.db";
    options.initialDir = "/data/Matches";
    EXPECT_EQ(ui::GetOpenFileName(options), "/data/Matches/5-3-2004/ScoreCard.db");
    EXPECT_EQ(ui::GetOpenFileName(options), QString());
    EXPECT_EQ(ui::GetSaveFileName(options), "/a/ScoreCard.db");
    ASSERT_EQ(script.openDialogs().size(), 2);
    EXPECT_EQ(script.openDialogs()[0].initialDir, "/data/Matches");

    // The filter chosen comes with the path; an answer that names none keeps the one set up.
    script.expectSaveFile("/a/Leaders.v2", 4);
    script.expectSaveFile("/a/Leaders.v2");
    // The first answer names filter 4 and the second names none. chosen still holds 4 when the
    // second call starts, so reading 3 afterwards shows that the call wrote the index set up here.
    options.filterIndex = 3;
    int chosen = 0;
    EXPECT_EQ(ui::GetSaveFileName(options, nullptr, &chosen), "/a/Leaders.v2");
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(ui::GetSaveFileName(options, nullptr, &chosen), "/a/Leaders.v2");
    EXPECT_EQ(chosen, 3);
}

TEST(FileDialogSeam, FiltersBecomeQtFilters)
{
    // The filter is a row of name and pattern pairs parted by bars. Each pair becomes "name
    // (pattern)", pairs are joined by two semicolons, and several patterns in one pair are parted
    // by spaces, so "*.db;*.DB" turns into "(*.db *.DB)".
    EXPECT_EQ(ui::qtFileFilter("Score Cards|ScoreCard.db|Competitor|Shooters.db"),
              "Score Cards (ScoreCard.db);;Competitor (Shooters.db)");
    EXPECT_EQ(ui::qtFileFilter("Quick Report Files|*.QRP"), "Quick Report Files (*.QRP)");
    EXPECT_EQ(ui::qtFileFilter("Tables|*.db;*.DB"), "Tables (*.db *.DB)");
    EXPECT_EQ(ui::qtFileFilter(""), "");
}

TEST(DefaultErrorBox, AFailedCommandEndsAndShowsItsMessageOnce)
{
    DialogScript script;
    script.expectMessage(ui::mtError, "Table is busy");
    bool after = false;
    // RunCommand catches the error, shows its message and returns false. The assignment after the
    // throw must not be reached, and the empty command at the end returns true without a box.
    EXPECT_FALSE(ui::RunCommand([&] {
        throw db::Error("Table is busy");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(ui::RunCommand([] {}));
}

TEST(DefaultErrorBox, AnEventHandlerThatFailsLeavesTheProgramRunning)
{
    // The test programs run on the program's application object, which catches what leaves a handler.
    ASSERT_NE(qobject_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    // Counts only User events and throws on the first of them; other events go to QObject, so what
    // Qt sends by itself does not disturb the count.
    struct Thrower : QObject {
        int events = 0;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            if (++events == 1)
                throw db::Error("Cannot open file x");
            return true;
        }
    } thrower;
    DialogScript script;
    script.expectMessage(ui::mtError, "Cannot open file x");
    QEvent event(QEvent::User);
    // A delivery that throws counts as not handled. Sending the same event again succeeds, which
    // shows that the object still receives events after the failure.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_EQ(thrower.events, 2);
}

TEST(BusyCursor, IsRestoredWhenTheCommandFails)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        // Leaving the try block by the exception destroys busy before the catch is entered, and
        // that is what gives the cursor back.
        ui::BusyCursor busy;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw db::Error("x");
    } catch (const db::Error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::BusyCursor busy;
        // Ends the busy cursor ahead of the closing brace; the destructor still runs after it and
        // must leave no cursor set.
        busy.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(IdleHook, AFailureIsShownOnceUntilSomethingChanges)
{
    int runs = 0;
    QString failure = "Record was deleted by another user";
    ui::setIdleHandler(
        [&] {
            ++runs;
            if (!failure.isEmpty())
                throw db::Error(failure);
        },
        [](const std::exception& error) { ui::ShowException(error); });
    {
        // Five runs give three boxes: the deleted record is shown, its repeat is not, the busy
        // table is a new failure and is shown, the good run makes the handler forget it, and so
        // the same busy message is shown once more.
        DialogScript script;
        script.expectMessage(ui::mtError, "Record was deleted by another user");
        script.expectMessage(ui::mtError, "Table is busy");
        script.expectMessage(ui::mtError, "Table is busy");
        ui::runIdleHandler();
        ui::runIdleHandler(); // the same failure again: no second box
        failure = "Table is busy";
        ui::runIdleHandler();
        failure.clear();
        ui::runIdleHandler(); // a good run
        failure = "Table is busy";
        ui::runIdleHandler();
    }
    // Both callbacks go, since the first refers to locals of this test. The run after this must do
    // nothing, so the count stays at 5.
    ui::setIdleHandler({}, {});
    EXPECT_EQ(runs, 5);
    ui::runIdleHandler();
    EXPECT_EQ(runs, 5);
}
