#pragma once
// Every message box, modal form, file dialog and font dialog of the program goes through these functions,
// so that a test can answer them without a window or an event loop.

#include <QFont>
#include <QFlags>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QDialog;
class QWidget;

namespace ui {

enum MsgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum MsgButton {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
};
Q_DECLARE_FLAGS(Buttons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

inline constexpr Buttons mbYesNo = Buttons(mbYes | mbNo);
inline constexpr Buttons mbYesNoCancel = Buttons(mbYes | mbNo | mbCancel);
inline constexpr Buttons mbOKCancel = Buttons(mbOK | mbCancel);

// The result of a message box or a modal form. A form closed by its close box or Escape answers mrCancel.
enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Shows a message box with an icon of its type and the given buttons; returns the button pressed.
int MessageDlg(const QString& text, MsgType type, Buttons buttons);
// A plain box with the text and an OK button.
void ShowMessage(const QString& text);

// Replaces the real box: the handler gets each message and returns the answer. An empty handler restores
// the box.
using MessageHandler = std::function<int(const QString& text, MsgType type, Buttons buttons)>;
void setMessageHandler(MessageHandler handler);

// Shows a form modally and returns its modal result; the form keeps that result (QDialog::result()).
int ShowModal(QDialog& form);
// Replaces the event loop of modal forms: the handler gets the form (find its controls by object name,
// fill them, click its buttons) and returns the modal result.
using ModalHandler = std::function<int(QDialog& form)>;
void setModalHandler(ModalHandler handler);

// What an open or save dialog is set up with. The filter is written as pairs of description and pattern
// separated by "|" ("Score Cards|ScoreCard.db|Competitor|Shooters.db"); filterIndex counts from 1.
struct FileDialogOptions {
    QString title;
    QString initialDir;
    QString fileName;
    QString filter;
    int filterIndex = 1;
    QString defaultExt;
};
// What a file dialog answers: the full path chosen (empty when the user cancels) and the filter chosen,
// counted from 1; 0 stands for the filter the dialog was set up with.
struct FileDialogAnswer {
    FileDialogAnswer(QString chosenPath = QString(), int chosenFilter = 0)
        : path(std::move(chosenPath)), filterIndex(chosenFilter)
    {
    }
    QString path;
    int filterIndex;
};
using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogOptions& options)>;
// The full path chosen, or an empty text when the user cancels; chosenFilter (when given) receives the
// filter chosen, counted from 1.
QString GetOpenFileName(const FileDialogOptions& options, QWidget* parent = nullptr, int* chosenFilter = nullptr);
QString GetSaveFileName(const FileDialogOptions& options, QWidget* parent = nullptr, int* chosenFilter = nullptr);
void setOpenFileHandler(FileDialogHandler handler);
void setSaveFileHandler(FileDialogHandler handler);
// The "description|pattern|..." filter as a Qt file dialog takes it ("Score Cards (ScoreCard.db);;...").
QString qtFileFilter(const QString& filter);

// The font dialog: true with the chosen font in font, false when the user cancels.
using FontDialogHandler = std::function<bool(QFont& font)>;
bool ChooseFont(QFont& font, QWidget* parent = nullptr);
void setFontHandler(FontDialogHandler handler);

// A dialog with a fixed border that stays on top of the program's windows.
void setFixedDialog(QDialog& dialog, const QString& caption);

// The default error box: what a command that failed shows, with the failure's message.
void ShowException(const std::exception& error);
// Runs a command; a failure ends it and reaches the default error box, and the program goes on.
// Returns false when the command failed.
bool RunCommand(const std::function<void()>& command);

} // namespace ui
