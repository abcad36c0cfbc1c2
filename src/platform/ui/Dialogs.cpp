/*
 * Puts up message boxes, modal forms, file dialogs and the font dialog, each behind a replaceable
 * handler kept in one shared Seams object. A call looks for its handler first and runs the real
 * dialog only when that is empty. ShowMessage, ShowException and a failed RunCommand all end in
 * the MessageDlg that takes an owner, so one handler answers them all. Handlers stay in place
 * until they are replaced.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/DialogOwner.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>

namespace ui {

namespace {

// The seams' replacements; an empty one means the real dialog.
struct Seams {
    MessageHandler message;
    ModalHandler modal;
    FileDialogHandler openFile;
    FileDialogHandler saveFile;
    FontDialogHandler font;
    QWidget* messageOwner = nullptr; // while the message handler runs
};

// Built on first use, so a handler can be set even during static initialization.
Seams& seams()
{
    static Seams s;
    return s;
}

// Ties a button flag to its caption and result. The order of the table matters beyond layout: it
// also decides the default and the Escape button in showMessageBox.
struct ButtonSpec {
    MsgButton button;
    const char* caption;
    ModalResult result;
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in the box.
const ButtonSpec buttonSpecs[] = {
    {mbYes, "&Yes", mrYes, QMessageBox::YesRole},
    {mbNo, "&No", mrNo, QMessageBox::NoRole},
    {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
    {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
    {mbAbort, "&Abort", mrAbort, QMessageBox::RejectRole},
    {mbRetry, "&Retry", mrRetry, QMessageBox::AcceptRole},
    {mbIgnore, "&Ignore", mrIgnore, QMessageBox::AcceptRole},
    {mbAll, "&All", mrAll, QMessageBox::YesRole},
    {mbNoToAll, "N&o to All", mrNoToAll, QMessageBox::NoRole},
    {mbYesToAll, "Yes to &All", mrYesToAll, QMessageBox::YesRole},
};

int showMessageBox(const QString& text, MsgType type, Buttons buttons, QWidget* owner)
{
    QMessageBox box(owner);
    static const char* titles[] = {"Warning", "Error", "Information", "Confirm", ""};
    // Titles and icons are indexed by MsgType and must keep its order: mtConfirmation is 3, which
    // gives "Confirm" and the question icon.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::NoIcon};
    box.setWindowTitle(type == mtCustom ? QApplication::applicationDisplayName() : QString::fromLatin1(titles[type]));
    box.setIcon(icons[type]);
    box.setText(text);
    // With no flag set the loop below would add nothing, and the click could not be turned into a
    // result.
    if (buttons == Buttons())
        buttons = mbOK;
    QList<std::pair<QAbstractButton*, ModalResult>> made;
    QAbstractButton* escapeButton = nullptr;
    for (const ButtonSpec& spec : buttonSpecs) {
        if (!buttons.testFlag(spec.button))
            continue;
        QPushButton* button = box.addButton(QString::fromLatin1(spec.caption), spec.role);
        made.append({button, spec.result});
        // The first button added takes Enter: Yes for mbYesNoCancel, OK for mbOKCancel.
        if (made.size() == 1)
            box.setDefaultButton(button);
        // A later match replaces an earlier one, so with mbYesNoCancel first No and then Cancel is
        // taken, and Escape answers mrCancel. With mbYesNo it answers mrNo.
        if (spec.button == mbCancel || spec.button == mbNo || (spec.button == mbOK && !buttons.testFlag(mbCancel)))
            escapeButton = button;
    }
    if (escapeButton)
        box.setEscapeButton(escapeButton);
    box.exec();
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return buttons.testFlag(mbCancel) ? mrCancel : mrNone;
}

FileDialogAnswer runFileDialog(bool save, const FileDialogOptions& options, QWidget* parent)
{
    QFileDialog dialog(dialogOwner(parent), options.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.initialDir.isEmpty())
        dialog.setDirectory(options.initialDir);
    const QStringList filters = qtFileFilter(options.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // Turns the index counted from 1 into a list position and keeps it in range: with three
        // filters, 0 gives position 0 and 9 gives position 2.
        const int index = qBound(1, options.filterIndex, int(filters.size())) - 1;
        dialog.selectNameFilter(filters.at(index));
    }
    if (!options.defaultExt.isEmpty()) {
        // As on Windows: a name typed without an extension takes the selected filter's extension when
        // that filter names one, and the default extension otherwise.
        const auto followFilter = [&dialog, &options](const QString& nameFilter) {
            // Matches only a filter with a single plain extension: "Text (*.csv)" gives csv, while
            // "(*.csv *.txt)" and "(*.*)" fall back to the default extension.
            static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
            const QRegularExpressionMatch m = single.match(nameFilter);
            dialog.setDefaultSuffix(m.hasMatch() ? m.captured(1) : options.defaultExt);
        };
        // Called once by hand for the filter selected at the start; the signal covers later
        // changes.
        followFilter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    }
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // A filter not found in the list gives -1 + 1 = 0, which takeAnswer reads as the filter set
    // up.
    return FileDialogAnswer(dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1);
}

// The path of an answer, and its filter into chosenFilter: the one set up when the answer names none.
QString takeAnswer(const FileDialogAnswer& answer, const FileDialogOptions& options, int* chosenFilter)
{
    if (chosenFilter)
        *chosenFilter = answer.filterIndex > 0 ? answer.filterIndex : options.filterIndex;
    return answer.path;
}

} // namespace

int MessageDlg(const QString& text, MsgType type, Buttons buttons)
{
    return MessageDlg(text, type, buttons, nullptr);
}

int MessageDlg(const QString& text, MsgType type, Buttons buttons, QWidget* owner)
{
    // Resolved before the handler is looked for, so messageOwner() reports the same window the
    // real box would get.
    owner = dialogOwner(owner);
    if (seams().message) {
        // A handler may itself raise a message. The previous owner is kept and put back by Restore
        // on the way out, also when the handler throws.
        QWidget* const outer = std::exchange(seams().messageOwner, owner);
        struct Restore {
            QWidget* outer;
            ~Restore() { seams().messageOwner = outer; }
        } restore{outer};
        return seams().message(text, type, buttons);
    }
    return showMessageBox(text, type, buttons, owner);
}

QWidget* messageOwner()
{
    return seams().messageOwner;
}

// A control inside a form may be passed, since its top-level window is taken. The result is null
// when nothing is given and no window of the program is active.
QWidget* dialogOwner(QWidget* owner)
{
    if (owner)
        return owner->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void ShowMessage(const QString& text)
{
    MessageDlg(text, mtCustom, mbOK);
}

void setMessageHandler(MessageHandler handler)
{
    seams().message = std::move(handler);
}

int ShowModal(QDialog& form)
{
    int result;
    if (seams().modal) {
        result = seams().modal(form);
        // The form never ran its own loop here, so the answer is stored for form.result() to agree
        // with the return value.
        form.setResult(result);
    } else {
        result = form.exec();
        // QDialog::Rejected is 0, the same as mrNone, so it becomes mrCancel (2).
        // QDialog::Accepted is 1 and already equals mrOk.
        if (result == QDialog::Rejected) {
            result = mrCancel;
            form.setResult(result);
        }
    }
    return result;
}

void setModalHandler(ModalHandler handler)
{
    seams().modal = std::move(handler);
}

QString GetOpenFileName(const FileDialogOptions& options, QWidget* parent, int* chosenFilter)
{
    return takeAnswer(seams().openFile ? seams().openFile(options) : runFileDialog(false, options, parent), options,
                      chosenFilter);
}

QString GetSaveFileName(const FileDialogOptions& options, QWidget* parent, int* chosenFilter)
{
    return takeAnswer(seams().saveFile ? seams().saveFile(options) : runFileDialog(true, options, parent), options,
                      chosenFilter);
}

void setOpenFileHandler(FileDialogHandler handler)
{
    seams().openFile = std::move(handler);
}

void setSaveFileHandler(FileDialogHandler handler)
{
    seams().saveFile = std::move(handler);
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts two at a time; a last description without a pattern is dropped.
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

bool ChooseFont(QFont& font, QWidget* parent)
{
    if (seams().font)
        return seams().font(font);
    bool ok = false;
    // The font passed in is the starting choice and stays untouched on cancel.
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogOwner(parent));
    if (ok)
        font = chosen;
    return ok;
}

void setFontHandler(FontDialogHandler handler)
{
    seams().font = std::move(handler);
}

void setFixedDialog(QDialog& dialog, const QString& caption)
{
    dialog.setWindowTitle(caption);
    // Replaces all window flags and hides a dialog already visible, so call this before showing
    // it.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setModal(true);
}

void ShowException(const std::exception& error)
{
    ShowException(error, nullptr);
}

void ShowException(const std::exception& error, QWidget* owner)
{
    // The message is read as UTF-8.
    MessageDlg(QString::fromStdString(error.what()), mtError, mbOK, owner);
}

// Catches only exceptions derived from std::exception; others pass on to the caller. False is
// returned after the error box has been answered.
bool RunCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

} // namespace ui
