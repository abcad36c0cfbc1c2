#pragma once
// "Confirmation Letter Text": the match title, footer line and signature line of the confirmation
// letters, kept with the letterhead picture's path in "conf_title.txt" of the program folder.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace letters {

// The four lines of "conf_title.txt": title, footer, signature, picture path.
struct LetterTexts {
    QStringList lines{QString(), QString(), QString(), QString()};
    bool readable = true; // false: the file exists but could not be read (error says why)
    QString error;
};

// "conf_title.txt" in the program folder.
QString confTitlePath();
// Reads the file: UTF-8, else Windows-1252. A missing file gives four empty lines; so does an unreadable
// one, with readable false.
LetterTexts readLetterTexts(const QString& path);
// Replaces the file whole: four lines in UTF-8, each ended by CR LF. Throws db::Error when it cannot.
void writeLetterTexts(const QString& path, const QStringList& lines);
// The warning of an unreadable file; the texts are then not saved in this letter run.
void warnUnreadable(const LetterTexts& texts);

} // namespace letters

class TLetterSetup : public QDialog {
    Q_OBJECT
public:
    explicit TLetterSetup(QWidget* parent = nullptr);

    int Execute(); // activation, then shown modally; closing saves changed texts

    void FormActivate();
    void FormClose();

    QLineEdit* Edit1 = nullptr; // "Match Title"
    QLineEdit* Edit2 = nullptr; // footer line
    QLineEdit* Edit3 = nullptr; // "Cover Letter Salutation"
    QPushButton* BitBtn1 = nullptr;

    QString LetterTitle;
    QString FooterText;
    QString SignatureText;
    QString PicturePath;
    bool TextChanged = false;
    // Set by FormActivate when the file could not be read: the texts are used, never written.
    bool Unreadable = false;
};

extern TLetterSetup* LetterSetup;
TLetterSetup* letterSetup(QWidget* owner);
