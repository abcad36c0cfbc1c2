/*
 * Builds the Comments dialog in code and runs it: a read-only instruction text, an editable
 * comment area, a match date field and a row of buttons. The buttons end the modal run with a
 * result code, and only OK checks the date first. Save and Load exchange the comment area with a
 * UTF-8 text file and are written as a pair, so that what one adds the other takes off. Nothing is
 * handed back to the caller but the result code; the comments and the date stay in Memo1 and Edit1
 * to be read from there.
 */
#include "results/windows/CmtDlg.h"

#include "data/DateText.h"
#include "platform/io/SafeFile.h"
#include "platform/ui/BrDateForm.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

TCommentsDlg* CommentsDlg = nullptr;

namespace {

// The owner becomes the Qt parent and so frees the button. The three texts are read as Latin-1, so
// characters outside that set cannot be passed here.
QPushButton* button(QWidget* owner, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// Options shared by Save and Load, which differ only in filter text and proposed name; both start
// in the match folder.
ui::FileDialogOptions textFileDialog(const QString& folder, const char* filter, const char* fileName)
{
    ui::FileDialogOptions o;
    o.initialDir = folder;
    o.filter = QString::fromLatin1(filter);
    o.defaultExt = QStringLiteral("txt");
    o.fileName = QString::fromLatin1(fileName);
    return o;
}

} // namespace

TCommentsDlg::TCommentsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CommentsDlg"));
    setWindowTitle(QStringLiteral("Comments"));
    resize(622, 413);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // With no frame, the window's background role and an unfilled viewport, the memo looks like a
    // label while still wrapping its text.
    Memo2->setReadOnly(true);
    Memo2->setFrameShape(QFrame::NoFrame);
    Memo2->setBackgroundRole(QPalette::Window);
    Memo2->viewport()->setAutoFillBackground(false);
    QFont bold = Memo2->font();
    bold.setBold(true);
    Memo2->setFont(bold);
    // The instructions as one paragraph each, wrapped to the dialog's width.
    Memo2->setPlainText(QStringLiteral(
        "Type your comments in the area below. They will be printed with the match writeup form.\n\n"
        "Optionally, you can read a text file from the disk or you can start writing your comments here, then save "
        "them to the disk. Later you can resume where you left off, finish typing your comments and then print the "
        "match writeup."));
    // No scroll bar and a fixed height: a longer instruction text needs a larger height here, or
    // its end is cut off.
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setFixedHeight(118);
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(130);
    Edit1->setMaximumWidth(150);
    PopupCalBtnFrom = new QToolButton(this);
    PopupCalBtnFrom->setObjectName(QStringLiteral("PopupCalBtnFrom"));
    PopupCalBtnFrom->setText(QStringLiteral("..."));
    PopupCalBtnFrom->setToolTip(QStringLiteral("Browse calendar"));
    BitBtn2 = button(this, "BitBtn2", "Load", "Read previously saved comments.");
    Button1 = button(this, "Button1", "OK", "Close this dialog and use the comments.");
    Button2 = button(this, "Button2", "Cancel", "Close this dialog and ignore these comments.");
    Button3 = button(this, "Button3", "Abort", "Close this dialog and don't continue with the writeup.");
    BitBtn1 = button(this, "BitBtn1", "Save", "Save your comments.");
    // Enter in the date field acts as OK; in Memo1 it starts a new line.
    Button1->setDefault(true);

    connect(PopupCalBtnFrom, &QToolButton::clicked, this, [this] { PopupCalBtnFromClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Cancel and Abort leave with their own result codes and skip the date check of Button1Click.
    connect(Button2, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(ui::mrAbort); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Match Date: "), this));
    bottom->addWidget(Edit1);
    bottom->addWidget(PopupCalBtnFrom);
    bottom->addStretch();
    for (QPushButton* b : {BitBtn2, Button1, Button2, Button3, BitBtn1})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo2);
    // The stretch of 1 gives the comment area the extra height when the dialog grows.
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
}

void TCommentsDlg::FormActivate(QObject*)
{
    if (Edit1->text().isEmpty())
        Edit1->setText(shortDateText(QDate::currentDate()));
    // The text of the showing before is lost here, so a caller must take it out of Memo1 before
    // activating the dialog again.
    Memo1->clear();
    Memo1->setFocus();
}

void TCommentsDlg::BitBtn1Click(QObject*)
{
    const QString path = ui::GetSaveFileName(textFileDialog(matchFolder, "text files|*.txt", "writeup.txt"), this);
    if (path.isEmpty())
        return;
    // Through a temporary file: a failed write leaves the earlier comments file as it was.
    QString text = Memo1->toPlainText();
    // Ends the last line in the file; BitBtn2Click takes this one newline off again, so "A" is
    // saved as "A" plus a newline and comes back as "A". Empty comments give an empty file.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
#ifdef Q_OS_WIN
    // The bytes are written as they stand, so the Windows line ends are made here, after the
    // closing newline has been added.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    try {
        io::writeFileSafely(path, text.toUtf8());
    } catch (const db::Error& error) {
        // The dialog stays open with the comments untouched, so the user can save again elsewhere.
        ui::MessageDlg(QStringLiteral("The comments could not be saved to %1. %2")
                           .arg(QDir::toNativeSeparators(path), error.message()),
                       ui::mtError, ui::mbOK);
    }
}

void TCommentsDlg::BitBtn2Click(QObject*)
{
    const QString path = ui::GetOpenFileName(textFileDialog(matchFolder, "test files|*.txt", "writeup"), this);
    if (path.isEmpty())
        return;
    QFile file(path);
    // Text mode turns the Windows line ends back into single newlines, which the check for the
    // closing newline below relies on.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ui::MessageDlg(QStringLiteral("The comments could not be read from %1.").arg(QDir::toNativeSeparators(path)),
                       ui::mtError, ui::mbOK);
        return;
    }
    QString text = QTextStream(&file).readAll();
    // Only one newline goes, so blank lines typed at the end of the comments survive saving and
    // loading.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Replaces whatever was typed before; a cancelled or failed load returns earlier and leaves it
    // alone.
    Memo1->setPlainText(text);
}

void TCommentsDlg::PopupCalBtnFromClick(QObject*)
{
    TBrDateForm* calendar = brDateForm(this);
    const QDate typed = parseDateText(Edit1->text());
    // The calendar opens on the date typed, else on the match date, else on today.
    calendar->SetDate(typed.isValid() ? typed : matchDate.isValid() ? matchDate : QDate::currentDate());
    if (ui::ShowModal(*calendar) == ui::mrOk)
        Edit1->setText(shortDateText(calendar->GetDate()));
}

void TCommentsDlg::Button1Click(QObject*)
{
    // The text is only tested, not rewritten, so Edit1 keeps the form in which the user typed the
    // date.
    if (!parseDateText(Edit1->text()).isValid()) {
        ui::MessageDlg(QStringLiteral("'%1' is not a valid date.").arg(Edit1->text()), ui::mtWarning, ui::mbOK);
        return;
    }
    done(ui::mrOk);
}
