#pragma once
// Test stand-ins for the dialog seams: a script of the messages a test expects with their answers, a
// script of modal forms, scripted file and font dialogs, and the user's settings kept in a temporary
// folder. Each restores the real dialogs (or settings) when it goes out of scope.

#include "platform/ui/Dialogs.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// One message a test expects: its text (exactly, or the start of it when prefix is set), its type and
// the button the "user" presses.
struct ExpectedMessage {
    QString text;
    ui::MsgType type = ui::mtInformation;
    int answer = ui::mrOk;
    bool prefix = false;
};

// Every message box goes to the script. A message that is not the next expected one fails the test and
// is answered with mrCancel; messages still expected when the script ends fail the test too.
class MessageScript {
public:
    explicit MessageScript(QList<ExpectedMessage> expected = {});
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    void expect(const ExpectedMessage& message) { expected_.append(message); }
    // Every message shown so far, as "type: text".
    QStringList shown() const { return shown_; }
    bool done() const { return expected_.isEmpty(); }

private:
    int answer(const QString& text, ui::MsgType type, ui::Buttons buttons);
    QList<ExpectedMessage> expected_;
    QStringList shown_;
};

// Every modal form goes to the next step of the script, which fills the form and returns its result.
// A form beyond the script fails the test and answers mrCancel.
class ModalScript {
public:
    using Step = std::function<int(QDialog& form)>;
    explicit ModalScript(QList<Step> steps = {});
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void add(Step step) { steps_.append(std::move(step)); }
    // The object names of the forms shown so far.
    QStringList shown() const { return shown_; }
    bool done() const { return steps_.isEmpty(); }

private:
    QList<Step> steps_;
    QStringList shown_;
};

// The open and save dialogs answer with the given paths, one per dialog ("" is a cancel); the options
// each dialog was shown with are kept.
class FileDialogScript {
public:
    FileDialogScript(QStringList openAnswers, QStringList saveAnswers = {});
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    QList<ui::FileDialogOptions> openShown;
    QList<ui::FileDialogOptions> saveShown;

private:
    QStringList openAnswers_;
    QStringList saveAnswers_;
};

// The font dialog: the font it is opened with is kept, and it answers with the given font, or cancels.
class FontDialogScript {
public:
    explicit FontDialogScript(const QFont& chosen, bool accept = true);
    ~FontDialogScript();
    FontDialogScript(const FontDialogScript&) = delete;
    FontDialogScript& operator=(const FontDialogScript&) = delete;

    QList<QFont> shownWith;
};

// The user's settings ("registry") in an empty temporary folder while the object lives. (The test main
// already keeps every test program away from the user's own settings.)
class TemporaryRegistry {
public:
    TemporaryRegistry();
    ~TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Finds a child by object name and type, failing the test when it is missing.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no child named " << name;
    return found;
}

} // namespace testsupport
