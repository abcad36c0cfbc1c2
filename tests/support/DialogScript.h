#pragma once
// Answers the program's message boxes, modal forms and open dialogs from a script while it lives.
// A message or form the script does not expect fails the running test; so does an expectation left
// unanswered when the script ends.

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The next message must contain text; it is answered with answer.
    void expectMessage(const QString& text, int answer = ui::mrOk);
    // A message containing text may come at any time, any number of times (answered OK).
    void allowMessage(const QString& text);
    // The next modal form must have this object name; fill runs on it and gives the modal result.
    void expectModal(const QString& objectName, std::function<int(QDialog&)> fill);
    // The next open dialog answers with path (empty: cancelled); options receives what it was set up with.
    void expectOpenFile(const QString& path, ui::FileDialogOptions* options = nullptr);

    QStringList messages() const { return seen_; }
    // Checks that every expectation was answered.
    void verify();

private:
    struct Message {
        QString text;
        int answer;
    };
    struct Modal {
        QString name;
        std::function<int(QDialog&)> fill;
    };
    struct OpenFile {
        QString path;
        ui::FileDialogOptions* options;
    };
    QList<Message> messages_;
    QStringList allowed_;
    QList<Modal> modals_;
    QList<OpenFile> openFiles_;
    QStringList seen_;
    bool verified_ = false;
};
