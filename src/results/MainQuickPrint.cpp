// The Quick Print, Floppy and Save ASCII commands: the result lists as tab-aligned text, on the default
// printer through the text-printing device or as text files in the "A:" folder; and Quick Print > Setup,
// the font and orientation they print with.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Types.h"
#include "platform/report/TextPrinter.h"
#include "platform/sys/DriveA.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Registry.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/QuickPrint.h"
#include "results/windows/CustomPrev.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

// Sets a mode for the run of one command; it ends false however the command ends.
class ModeOn {
public:
    explicit ModeOn(bool& mode) : mode_(mode) { mode_ = true; }
    ~ModeOn() { mode_ = false; }
    ModeOn(const ModeOn&) = delete;
    ModeOn& operator=(const ModeOn&) = delete;

private:
    bool& mode_;
};

QString dataFolderOf(const TMainForm& form)
{
    return form.DataFolder.isEmpty() ? QDir(ui::programFolder()).filePath(QStringLiteral("Matches")) : form.DataFolder;
}

QString stampNow()
{
    return quickprint::stampText(QDateTime::currentDateTime());
}

// The installed family closest to font: the one the system substitutes for it, and for a fixed pitch an
// installed fixed-pitch family.
QString installedFamily(const QFont& font, bool fixedPitch)
{
    const QString substitute = QFontInfo(font).family();
    if (!fixedPitch || QFontDatabase::isFixedPitch(substitute))
        return substitute;
    const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (QFontDatabase::hasFamily(systemFixed) && QFontDatabase::isFixedPitch(systemFixed))
        return systemFixed;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (QFontDatabase::isFixedPitch(family))
            return family;
    return substitute;
}

} // namespace

void TMainForm::Setup2Click(QObject*)
{
    FontDialog1 = QFont(QPFont, QPFontSize);
    if (QPPitch == 2) {
        FontDialog1.setFixedPitch(true);
        FontDialog1.setStyleHint(QFont::TypeWriter);
    } else if (QPPitch == 1) {
        FontDialog1.setFixedPitch(false);
    }
    // A family that is not installed ("Courier" on many machines) would open the dialog on whatever it
    // picks first; it opens on the installed family the text lists would print with.
    if (!QFontDatabase::hasFamily(QPFont))
        FontDialog1.setFamily(installedFamily(FontDialog1, QPPitch == 2));
    const QFont shown = FontDialog1;
    QFont font = FontDialog1;
    if (!ui::ChooseFont(font, this))
        return;
    FontDialog1 = font;
    const int size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    // OK on the font the dialog opened with keeps the settings as they were.
    if (font.family().compare(shown.family(), Qt::CaseInsensitive) != 0 || size != QPFontSize) {
        QPFont = font.family();
        QPFontSize = size;
        const bool fixed = font.fixedPitch() || QFontInfo(font).fixedPitch()
                           || QFontDatabase::isFixedPitch(font.family());
        QPPitch = fixed ? 2 : 1;
    }
    QPOrient = LandscapeMode1->isChecked() ? 1 : 0;
    QuickPrintSettings::write();
}

void TMainForm::QuickPrintBegin()
{
    QPNoPrinterWarned = false;
}

bool TMainForm::QuickPrintTextFile(const QString& title, const QString& text, bool toFile, const QString& fileName)
{
    if (toFile) {
        const QString folder = ui::driveAFolder(dataFolderOf(*this));
        const QString name = fileName.isEmpty() ? preview::safeFileName(title) + QStringLiteral(".txt") : fileName;
        const QString error = quickprint::writeTextFile(QDir(folder).filePath(name), text);
        if (error.isEmpty())
            return true;
        QPLastError = QStringLiteral("Could not write \"%1\" in %2: %3").arg(name, QDir::toNativeSeparators(folder), error);
        return false;
    }
    report::TextJob job;
    job.title = title;
    job.settings.fontName = QPFont;
    job.settings.pointSize = QPFontSize;
    job.settings.pitch = report::TextPrintSettings::Pitch(qBound(0, int(QPPitch), 2));
    job.settings.landscape = QPOrient == 1;
    job.lines = report::textLines(text);
    if (report::printTextJob(job))
        return true;
    QPLastError.clear();
    if (!QPNoPrinterWarned) {
        QPNoPrinterWarned = true;
        ui::MessageDlg(QStringLiteral("No printer is set up for Quick Print."), ui::mtWarning, ui::mbOK);
    }
    return false;
}

void TMainForm::PrintScoreListText(const quickprint::TextRows& rows, const QString& title)
{
    const QString text = quickprint::scoreListText(rows, title, stampNow(), ShowState1->isChecked());
    // A list that cannot be written is reported and the command goes on with its next list.
    if (!QuickPrintTextFile(title, text, FloppyMode || SaveASCIIMode) && !QPLastError.isEmpty())
        ui::MessageDlg(QPLastError, ui::mtWarning, ui::mbOK);
}

bool TMainForm::PrintClassChangesText(const quickprint::TextRows& rows, const QString& title)
{
    const QString text = quickprint::classChangesText(rows, title, stampNow(), ShowState1->isChecked());
    return writeOrFail(title, text, SaveASCIIMode);
}

bool TMainForm::PrintHighScoreText(const quickprint::TextRows& rows, const QString& title)
{
    const QString text = quickprint::highScoreText(rows, title, stampNow(), ShowState1->isChecked());
    return writeOrFail(title, text, FloppyMode);
}

// The lists whose failure ends the command: the platform's error box, and false.
bool TMainForm::writeOrFail(const QString& title, const QString& text, bool toFile, const QString& fileName)
{
    if (QuickPrintTextFile(title, text, toFile, fileName))
        return true;
    if (!QPLastError.isEmpty())
        ui::ShowException(db::Error(QPLastError));
    return false;
}

void TMainForm::Standings3Click(QObject*)
{
    QuickPrintBegin();
    quickprint::TextLists lists;
    {
        ui::BusyCursor busy;
        lists = quickprint::standingsLists(*DataModule1, StateMatch);
    }
    for (const auto& list : lists)
        PrintScoreListText(list.rows, list.title);
}

void TMainForm::Leaders3Click(QObject*)
{
    QuickPrintBegin();
    quickprint::TextLists lists, highScores;
    {
        ui::BusyCursor busy;
        if (Leaders1->isChecked())
            Standings1Click(nullptr);
        lists = quickprint::leadersLists(*DataModule1, AwardSettings());
        if (HighScoreAwards)
            BuildAndPickHighScores([&] { highScores = quickprint::highScoreLists(*DataModule1); });
    }
    for (const auto& list : lists)
        PrintScoreListText(list.rows, list.title);
    // A high list that cannot be written ends the command.
    for (const auto& list : highScores)
        if (!PrintHighScoreText(list.rows, list.title))
            return;
}

void TMainForm::ShootOffscrossClass1Click(QObject*)
{
    QuickPrintBegin();
    quickprint::TextLists lists;
    {
        ui::BusyCursor busy;
        lists = quickprint::tiedLists(*DataModule1, AwardSettings(), [this] { ApplyNSEventNames(); });
    }
    if (lists.empty()) {
        ui::MessageDlg(QStringLiteral("There are no shootoffs to print at present."), ui::mtInformation, ui::mbOK);
        return;
    }
    for (const auto& list : lists)
        PrintScoreListText(list.rows, list.title);
}

void TMainForm::ClassChanges3Click(QObject*)
{
    QuickPrintBegin();
    quickprint::TextRows rows;
    {
        ui::BusyCursor busy;
        rows = quickprint::classChangeRows(*DataModule1);
    }
    if (rows.empty()) {
        ui::MessageDlg(QStringLiteral("There are no class changes yet."), ui::mtInformation, ui::mbOK);
        return;
    }
    PrintClassChangesText(rows, QStringLiteral("Class Changes"));
}

void TMainForm::CastBullets3Click(QObject*)
{
    QuickPrintBegin();
    quickprint::TextRows rows;
    {
        ui::BusyCursor busy;
        rows = quickprint::castBulletRows(*DataModule1);
    }
    if (rows.empty()) {
        ui::MessageDlg(QStringLiteral("No competitor used cast bullets today."), ui::mtInformation, ui::mbOK);
        return;
    }
    PrintScoreListText(rows, QStringLiteral("Cast Bullets"));
}

// One output for all aggregate lists: one printer job, or the one file "aggretages.txt" on the floppy.
void TMainForm::Aggregate3Click(QObject*)
{
    QuickPrintBegin();
    std::vector<quickprint::AggregateTextList> lists;
    {
        ui::BusyCursor busy;
        lists = quickprint::aggregateLists(*DataModule1, AwardSettings());
    }
    const QString stamp = stampNow();
    QString text;
    for (const auto& list : lists)
        text += quickprint::aggregateText(list.list, list.rows, list.title, stamp);
    // The floppy's file is made even when there is nothing to put in it, as its lists are.
    if ((FloppyMode || !lists.empty())
        && !writeOrFail(QStringLiteral("Aggregates"), text, FloppyMode, QStringLiteral("aggretages.txt")))
        return;
    if (lists.empty())
        ui::MessageDlg(QStringLiteral("There are no Aggregate scores to print yet."), ui::mtInformation, ui::mbOK);
}

void TMainForm::Aggregate4Click(QObject*)
{
    ModeOn floppy(FloppyMode);
    Aggregate3Click(nullptr);
}

// Landscape Mode: the orientation outlives the run only where the start-up made its key.
void TMainForm::LandscapeMode1Click(QObject*)
{
    LandscapeMode1->setChecked(!LandscapeMode1->isChecked());
    QPOrient = LandscapeMode1->isChecked() ? 1 : 0;
    writeOrientation();
}

void TMainForm::Standings4Click(QObject*)
{
    ModeOn floppy(FloppyMode);
    Standings3Click(nullptr);
}

void TMainForm::Leaders4Click(QObject*)
{
    ModeOn floppy(FloppyMode);
    Leaders3Click(nullptr);
}

void TMainForm::SaveASCIIScores1Click(QObject*)
{
    ModeOn ascii(SaveASCIIMode);
    Standings3Click(nullptr);
}
