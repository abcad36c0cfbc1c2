#pragma once
// Answers the program's message boxes, modal forms, open and save dialogs and font dialog from a script
// while it lives, and keeps what each of them was shown with. A dialog the script does not expect fails
// the running test and is answered as if cancelled; so does an expectation left unanswered when the
// script ends (or at verify()). The real dialogs are back once the script is gone.

#include "platform/ui/Dialogs.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

class QDialog;

namespace testsupport {

// How the text of an expected message is compared with the one shown.
enum class TextMatch { Contains, Exact, Prefix };

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The next message must contain text, whatever its type; it is answered with answer.
    void expectMessage(const QString& text, int answer = ui::mrOk);
    // The next message must be of this type and read text (exactly, or starting with it).
    void expectMessage(ui::MsgType type, const QString& text, int answer = ui::mrOk,
                       TextMatch match = TextMatch::Exact);
    // A message containing text may come at any time, any number of times (answered OK).
    void allowMessage(const QString& text);
    // The next modal form must have this object name; fill runs on it and gives the modal result.
    void expectModal(const QString& objectName, std::function<int(QDialog&)> fill);
    // The next open (save) dialog answers with path; an empty path is a cancel. filterIndex (from 1) is
    // the filter chosen in it; 0 keeps the one the dialog was set up with.
    void expectOpenFile(const QString& path, int filterIndex = 0);
    void expectSaveFile(const QString& path, int filterIndex = 0);
    // The next font dialog answers with chosen; without one it is cancelled.
    void expectFont(const std::optional<QFont>& chosen);

    // What was shown so far, in order: the texts of the messages, the object names of the forms, the
    // options of the open and save dialogs and the fonts the font dialog opened with.
    QStringList messages() const { return messagesShown_; }
    QStringList forms() const { return formsShown_; }
    QList<ui::FileDialogOptions> openDialogs() const { return openShown_; }
    QList<ui::FileDialogOptions> saveDialogs() const { return saveShown_; }
    QList<QFont> fonts() const { return fontsShown_; }

    // Whether every expectation has been answered.
    bool done() const;
    // Fails the test for every expectation not answered, and forgets them.
    void verify();

private:
    struct Message {
        QString text;
        std::optional<ui::MsgType> type;
        int answer;
        TextMatch match;
    };
    struct Modal {
        QString name;
        std::function<int(QDialog&)> fill;
    };
    int answerMessage(const QString& text, ui::MsgType type);

    QList<Message> messages_;
    QStringList allowed_;
    QList<Modal> modals_;
    QList<ui::FileDialogAnswer> openAnswers_;
    QList<ui::FileDialogAnswer> saveAnswers_;
    QList<std::optional<QFont>> fontAnswers_;

    QStringList messagesShown_;
    QStringList formsShown_;
    QList<ui::FileDialogOptions> openShown_;
    QList<ui::FileDialogOptions> saveShown_;
    QList<QFont> fontsShown_;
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
