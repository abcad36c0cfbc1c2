/*
 * Answers the program's dialogs from queues held in script objects, whose constructors install
 * handlers that capture the object itself. A message, modal form or file dialog takes the front
 * entry of its queue; one that finds the queue empty is recorded as a test failure and answered as
 * a cancel. The destructors install empty handlers instead of the ones found before, so two
 * scripts of the same kind must not overlap. TemporaryRegistry does remember what it replaced.
 */
#include "support/UiSeams.h"

#include "platform/ui/Registry.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
const char* typeName(ui::MsgType type)
{
    switch (type) {
    case ui::mtWarning: return "warning";
    case ui::mtError: return "error";
    case ui::mtInformation: return "information";
    case ui::mtConfirmation: return "confirmation";
    case ui::mtCustom: return "plain";
    }
    return "?";
}
} // namespace

MessageScript::MessageScript(QList<ExpectedMessage> expected) : expected_(std::move(expected))
{
    ui::setMessageHandler([this](const QString& text, ui::MsgType type, ui::Buttons buttons) {
        return answer(text, type, buttons);
    });
}

MessageScript::~MessageScript()
{
    ui::setMessageHandler({});
    for (const ExpectedMessage& missing : expected_)
        ADD_FAILURE() << "expected message not shown: " << missing.text.toStdString();
}

int MessageScript::answer(const QString& text, ui::MsgType type, ui::Buttons)
{
    // Logged before the script is consulted, so shown() also lists messages that fail the test.
    shown_ << QStringLiteral("%1: %2").arg(QString::fromLatin1(typeName(type)), text);
    if (expected_.isEmpty()) {
        ADD_FAILURE() << "unexpected message (" << typeName(type) << "): " << text.toStdString();
        return ui::mrCancel;
    }
    // The entry is consumed even on a mismatch. With A and B expected, showing B then A gives two
    // mismatch failures and leaves nothing for the destructor to report.
    const ExpectedMessage next = expected_.takeFirst();
    const bool textMatches = next.prefix ? text.startsWith(next.text) : text == next.text;
    if (!textMatches || next.type != type) {
        ADD_FAILURE() << "message (" << typeName(type) << ") \"" << text.toStdString() << "\" where ("
                      << typeName(next.type) << ") \"" << next.text.toStdString() << "\" was expected";
        return ui::mrCancel;
    }
    return next.answer;
}

ModalScript::ModalScript(QList<Step> steps) : steps_(std::move(steps))
{
    ui::setModalHandler([this](QDialog& form) {
        shown_ << form.objectName();
        if (steps_.isEmpty()) {
            ADD_FAILURE() << "unexpected modal form " << form.objectName().toStdString();
            return int(ui::mrCancel);
        }
        // The step leaves the queue before it runs, so a second modal form opened from inside it
        // meets the following step.
        return steps_.takeFirst()(form);
    });
}

ModalScript::~ModalScript()
{
    ui::setModalHandler({});
    if (!steps_.isEmpty())
        ADD_FAILURE() << steps_.size() << " modal form(s) expected but not shown";
}

FileDialogScript::FileDialogScript(QStringList openAnswers, QStringList saveAnswers)
    : openAnswers_(std::move(openAnswers)), saveAnswers_(std::move(saveAnswers))
{
    ui::setOpenFileHandler([this](const ui::FileDialogOptions& options) {
        openShown << options;
        if (openAnswers_.isEmpty()) {
            ADD_FAILURE() << "unexpected open dialog " << options.title.toStdString();
            return QString();
        }
        return openAnswers_.takeFirst();
    });
    ui::setSaveFileHandler([this](const ui::FileDialogOptions& options) {
        saveShown << options;
        if (saveAnswers_.isEmpty()) {
            ADD_FAILURE() << "unexpected save dialog " << options.title.toStdString();
            return QString();
        }
        return saveAnswers_.takeFirst();
    });
}

// Answers left unused are not reported here, unlike leftover messages and modal steps.
FileDialogScript::~FileDialogScript()
{
    ui::setOpenFileHandler({});
    ui::setSaveFileHandler({});
}

FontDialogScript::FontDialogScript(const QFont& chosen, bool accept)
{
    // The font and the flag are captured by copy, as the caller's font may be gone when the dialog
    // is shown. The incoming font is recorded before it is overwritten, and a cancel leaves it
    // untouched.
    ui::setFontHandler([this, chosen, accept](QFont& font) {
        shownWith << font;
        if (accept)
            font = chosen;
        return accept;
    });
}

FontDialogScript::~FontDialogScript()
{
    ui::setFontHandler({});
}

TemporaryRegistry::TemporaryRegistry() : previous_(ui::registryFolder())
{
    ui::setRegistryFolder(dir_.path());
}

TemporaryRegistry::~TemporaryRegistry()
{
    ui::setRegistryFolder(previous_);
}

} // namespace testsupport
