/*
 * Answers message boxes, modal forms and open dialogs from queues that a test fills beforehand.
 * The constructor installs one handler per kind of dialog; each takes the front entry of its own
 * queue, so order is kept within a kind but not between kinds. Entries still queued when verify()
 * runs become test failures.
 */
#include "support/DialogScript.h"

#include <QDialog>
#include <gtest/gtest.h>

DialogScript::DialogScript()
{
    ui::setMessageHandler([this](const QString& text, ui::MsgType, ui::Buttons) {
        seen_ << text;
        // Allowed texts are tried before the queue, so a message that matches both leaves the
        // expectation waiting.
        for (const QString& allowed : allowed_)
            if (text.contains(allowed))
                return int(ui::mrOk);
        if (messages_.isEmpty()) {
            // ADD_FAILURE does not stop the test, so the program still needs an answer to go on
            // with.
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
            return int(ui::mrCancel);
        }
        const Message next = messages_.takeFirst();
        EXPECT_TRUE(text.contains(next.text)) << "expected a message with \"" << next.text.toStdString()
                                               << "\", got \"" << text.toStdString() << "\"";
        return next.answer;
    });
    ui::setModalHandler([this](QDialog& form) {
        if (modals_.isEmpty()) {
            ADD_FAILURE() << "unexpected form: " << form.objectName().toStdString();
            return int(ui::mrCancel);
        }
        // Taken off the queue before fill runs, because fill may itself bring up another form that
        // takes the next entry.
        const Modal next = modals_.takeFirst();
        EXPECT_EQ(form.objectName().toStdString(), next.name.toStdString());
        return next.fill(form);
    });
    ui::setOpenFileHandler([this](const ui::FileDialogOptions& options) {
        if (openFiles_.isEmpty()) {
            ADD_FAILURE() << "unexpected open dialog for " << options.fileName.toStdString();
            return QString();
        }
        const OpenFile next = openFiles_.takeFirst();
        // Written only when the dialog comes, so the caller's options must still exist then.
        if (next.options)
            *next.options = options;
        return next.path;
    });
}

DialogScript::~DialogScript()
{
    if (!verified_)
        verify();
    // The handlers hold this, so they must be gone before the queues are destroyed.
    ui::setMessageHandler({});
    ui::setModalHandler({});
    ui::setOpenFileHandler({});
}

void DialogScript::expectMessage(const QString& text, int answer)
{
    messages_.append({text, answer});
}

void DialogScript::allowMessage(const QString& text)
{
    allowed_ << text;
}

void DialogScript::expectModal(const QString& objectName, std::function<int(QDialog&)> fill)
{
    modals_.append({objectName, std::move(fill)});
}

void DialogScript::expectOpenFile(const QString& path, ui::FileDialogOptions* options)
{
    openFiles_.append({path, options});
}

void DialogScript::verify()
{
    verified_ = true;
    for (const Message& m : messages_)
        ADD_FAILURE() << "message never shown: " << m.text.toStdString();
    for (const Modal& m : modals_)
        ADD_FAILURE() << "form never shown: " << m.name.toStdString();
    for (const OpenFile& f : openFiles_)
        ADD_FAILURE() << "open dialog never shown, meant to answer " << f.path.toStdString();
    // Emptied so that a second call does not report the same entries again.
    messages_.clear();
    modals_.clear();
    openFiles_.clear();
}
