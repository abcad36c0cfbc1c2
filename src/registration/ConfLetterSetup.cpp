/*
 * Lets the user edit the three texts of the confirmation letter and keeps them in a text file of
 * four lines. Execute drives it all: FormActivate loads the file into the members and the boxes,
 * the dialog runs modally, and FormClose writes the file if TextChanged is set and copies the
 * boxes back into the members. The picture path has no box; it is carried from reading to writing
 * so that saving the texts does not lose it. A file that could not be read sets Unreadable, which
 * keeps FormClose from overwriting it.
 */
#include "registration/ConfLetterSetup.h"

#include "platform/db/Paths.h"
#include "platform/db/Types.h"
#include "platform/io/SafeFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Windows1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

TLetterSetup* LetterSetup = nullptr;

TLetterSetup* letterSetup(QWidget* owner)
{
    return ui::formInstance(LetterSetup, owner);
}

namespace letters {

QString confTitlePath()
{
    return db::resolvePath(ui::programFolder(), QStringLiteral("conf_title.txt"));
}

LetterTexts readLetterTexts(const QString& path)
{
    LetterTexts texts;
    if (!QFileInfo::exists(path))
        return texts;
    QFile file(path);
    QByteArray bytes;
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        texts.readable = false;
        texts.error = QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString();
        return texts;
    }
    bytes = file.readAll();
    // readAll cannot report a failure itself, so the file's error is checked; bytes read before it
    // are dropped and the four lines stay empty.
    if (file.error() != QFileDevice::NoError) {
        texts.readable = false;
        texts.error = file.errorString();
        return texts;
    }
    // Stateless makes a character cut off at the end count as an error instead of being held for a
    // next call. A lone byte E9, "é" in Windows-1252, is such an error and leads to the second
    // decoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = ui::fromWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Missing lines stay empty and lines after the fourth are ignored: "A", CR LF, "B", CR LF
    // gives A, B and two empty lines.
    for (int i = 0; i < 4 && i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        texts.lines[i] = line;
    }
    return texts;
}

void writeLetterTexts(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    // value(i) gives an empty string past the end of the list, so four lines are written even from
    // a shorter one.
    for (int i = 0; i < 4; ++i)
        bytes += lines.value(i).toUtf8() + "\r\n";
    io::writeFileSafely(path, bytes);
}

void warnUnreadable(const LetterTexts& texts)
{
    ui::MessageDlg(QStringLiteral("Could not read conf_title.txt: %1. The letter texts are not saved in this run.").arg(texts.error),
                   ui::mtWarning, ui::mbOK);
}

} // namespace letters

TLetterSetup::TLetterSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName("LetterSetup");
    ui::setFixedDialog(*this, QStringLiteral("Confirmation Letter Text"));
    auto* top = new QVBoxLayout(this);
    const auto box = [this, top](const char* name, const char* label) {
        top->addWidget(new QLabel(QString::fromLatin1(label)));
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(420);
        // textChanged also fires when the program sets the text, which FormActivate relies on.
        connect(edit, &QLineEdit::textChanged, this, [this] { TextChanged = true; });
        top->addWidget(edit);
        return edit;
    };
    Edit1 = box("Edit1", "Match Title");
    Edit2 = box("Edit2", "Enter something like: Shoot 30's Standing at (range name)");
    Edit3 = box("Edit3", "Cover Letter Salutation");
    BitBtn1 = new QPushButton(QStringLiteral("OK"));
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);
}

int TLetterSetup::Execute()
{
    FormActivate();
    const int result = ui::ShowModal(*this);
    // However it was closed; here, so that a failed write reaches the command's error box.
    FormClose();
    return result;
}

void TLetterSetup::FormActivate()
{
    // Has to be cleared before the boxes are filled, because filling them may set it again.
    TextChanged = false;
    const letters::LetterTexts texts = letters::readLetterTexts(letters::confTitlePath());
    Unreadable = !texts.readable;
    LetterTitle = texts.lines[0];
    FooterText = texts.lines[1];
    SignatureText = texts.lines[2];
    PicturePath = texts.lines[3];
    // Boxes that take other texts than they held count as a change, as typing does.
    for (auto [edit, value] : {std::pair{Edit1, LetterTitle}, std::pair{Edit2, FooterText}, std::pair{Edit3, SignatureText}})
        if (edit->text() != value)
            edit->setText(value);
    // With no file yet, closing the dialog creates it even if nothing was typed.
    if (!QFileInfo::exists(letters::confTitlePath()))
        TextChanged = true;
}

void TLetterSetup::FormClose()
{
    if (TextChanged && !Unreadable)
        letters::writeLetterTexts(letters::confTitlePath(), {Edit1->text(), Edit2->text(), Edit3->text(), PicturePath});
    // The members take the boxes' texts even when nothing was written, so an unreadable file does
    // not keep the typed texts from being used.
    LetterTitle = Edit1->text();
    FooterText = Edit2->text();
    SignatureText = Edit3->text();
}
