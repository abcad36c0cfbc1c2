/*
 * Runs a backup or a restore of the match data from one modal window; the caption of the first
 * button decides which. PrepareBackup or PrepareRestore stores the data folder and sets that
 * caption, so one of them has to run before the button is clicked. Button1Click then enters
 * runBackup or runRestore, which stay on the user-interface thread until the archive work returns
 * or throws. Meanwhile the progress callbacks update the window and end in keepGoing, which
 * handles waiting events, so that a click on "Stop" can set BackupFile1.AbortRequested and the
 * next return value carries it to the archive code.
 */
#include "registration/BkupForm.h"

#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/sys/DriveA.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogOwner.h"
#include "registration/SureDlg.h"
#include "registration/work/MatchBackup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

namespace {

constexpr int FormWidth = 560;
constexpr int PanelHeight = 190;
constexpr qreal SmallestPathPoints = 8;

// Works on a copy, so the base font stays as it is. A font sized in pixels has no point size of
// its own, which is why ShowArchivePath asks QFontInfo for the points.
QFont boldPixels(const QFont& base, int pixels)
{
    QFont font = base;
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TBackupForm::TBackupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BackupForm");
    ui::setFixedDialog(*this, "Backup Match Data");
    // The extra 60 is the height of Panel1, which sits directly below Panel2.
    setFixedSize(FormWidth, PanelHeight + 60);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(0, 0, FormWidth, PanelHeight);
    Panel2Caption = new QLabel(Panel2);
    Panel2Caption->setObjectName("Panel2Caption");
    Panel2Caption->setFont(boldPixels(font(), 16));
    Panel2Caption->setAlignment(Qt::AlignCenter);
    Panel2Caption->setGeometry(0, 60, FormWidth, 30);
    Label3 = new QLabel(Panel2);
    Label3->setObjectName("Label3");
    Label3->setFont(boldPixels(font(), 21));
    Label1 = new QLabel(Panel2);
    Label1->setObjectName("Label1");
    Label1->setGeometry(20, 108, 200, 20);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setGeometry(20, 130, FormWidth - 40, 24);
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(2, PanelHeight - 22, FormWidth - 4, 20);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, PanelHeight, FormWidth, 60);
    BitBtn1 = new QPushButton("Backup", Panel1);
    BitBtn1->setObjectName("BitBtn1");
    // The two buttons stand symmetrically: they cover 150 to 260 and 300 to 410 of the 560 pixels,
    // leaving 150 free on either side.
    BitBtn1->setGeometry(FormWidth / 2 - 130, 15, 110, 30);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Stop", Panel1);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(FormWidth / 2 + 20, 15, 110, 30);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Button1Click(BitBtn1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Button2Click(BitBtn2); });

    SaveDialog2.defaultExt = "vka";
    SaveDialog2.filter = "Database Files|*.vka";
    OpenDialog2.title = "Pick Backup File..";
    OpenDialog2.defaultExt = "vka";
    OpenDialog2.filter = "Match Database Backup|*.vka";
    SaveDialog1.title = "Restore Backup To..";
    SaveDialog1.defaultExt = "db";
    SaveDialog1.filter = "Database Files|*.db";
    // Comes last because FormCreate hides widgets that must exist by then.
    FormCreate(this);
}

void TBackupForm::FormCreate(QObject*)
{
    Label3->hide();
    Label1->hide();
    Edit1->hide();
}

void TBackupForm::PrepareBackup(const QString& dataFolder)
{
    dataFolder_ = dataFolder;
    setWindowTitle("Backup Match Data");
    // Button1Click compares this caption with "Backup" to choose the operation, so a changed or
    // translated caption needs the same change there.
    BitBtn1->setText("Backup");
    BitBtn1->setToolTip("Click this button to start the backup.");
    BitBtn2->setToolTip("Click this button to abort the backup.");
    Panel2Caption->setText("Click on the Backup Button to begin.");
}

void TBackupForm::PrepareRestore(const QString& dataFolder)
{
    dataFolder_ = dataFolder;
    setWindowTitle("Restore Match Data");
    BitBtn1->setText("Restore");
    BitBtn1->setToolTip("Click this button to start the restore.");
    BitBtn2->setToolTip("Click this button to abort the restore.");
    Panel2Caption->setText("Click on the Restore Button to begin.");
}

void TBackupForm::ShowArchivePath(const QString& path)
{
    // The upper-case text is for display alone; the callers go on using the path as the user chose
    // it.
    const QString text = QDir::toNativeSeparators(path).toUpper();
    Label3->setText(text);
    // Starts again from the full size, so that a longer path shown earlier does not leave its
    // smaller type behind.
    Label3->setFont(boldPixels(font(), 21));
    const auto centre = [this] {
        Label3->adjustSize();
        Label3->move(Panel2->width() / 2 - Label3->width() / 2, Label3->y());
        return Label3->x();
    };
    // Smaller type while the path does not fit, down to a size still readable; beyond that the middle of
    // the path gives way.
    qreal points = QFontInfo(Label3->font()).pointSizeF();
    // At 96 dots per inch 21 pixels are 15.75 points, so the sizes tried are 13.75, 11.75, 9.75
    // and then 8, where qMax stops the last step from going lower. Each pass calls centre() first,
    // which measures the label again in its new font. In a panel 560 wide the test x <= 7 holds
    // from a label width of 546 on.
    while (centre() <= 7 && points > SmallestPathPoints) {
        points = qMax(SmallestPathPoints, points - 2);
        QFont smaller = Label3->font();
        smaller.setPointSizeF(points);
        Label3->setFont(smaller);
    }
    if (Label3->x() <= 7) {
        // Elides to 544 of the 560 pixels, which puts a label of that width at x = 8, just past
        // the limit tested above.
        Label3->setText(Label3->fontMetrics().elidedText(text, Qt::ElideMiddle, Panel2->width() - 16));
        centre();
    }
    // Centres the path vertically in the space above Edit1: with the box at 130 its middle is at
    // 65.
    Label3->move(Label3->x(), Edit1->y() / 2 - Label3->height() / 2);
    Label3->setToolTip(text);
    Label3->show();
}

void TBackupForm::Button1Click(QObject*)
{
    // The instruction takes up the place where ShowArchivePath puts the path, so it has to go
    // first.
    Panel2Caption->clear();
    if (BitBtn1->text() == "Backup")
        runBackup();
    else
        runRestore();
}

void TBackupForm::Button2Click(QObject*)
{
    // With nothing running, "Stop" simply closes the window as cancelled.
    if (!BackupFile1.Busy) {
        done(ui::mrCancel);
        return;
    }
    // During a run this click arrives through keepGoing, so the archive work stands still while
    // the question is open. "Yes" only sets the flag; the work ends when keepGoing returns false
    // to it, and the window is closed by runBackup or runRestore.
    if (ui::MessageDlg("Do you want to abort the operation", ui::mtConfirmation, ui::mbYesNo, this) == ui::mrYes)
        BackupFile1.AbortRequested = true;
}

bool TBackupForm::FormCloseQuery()
{
    return !BackupFile1.Busy;
}

void TBackupForm::closeEvent(QCloseEvent* event)
{
    // Closing the window in the middle of a run would end the dialog while runBackup or runRestore
    // is still using its widgets.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The Esc key comes here without a close event, so the same check is needed a second time.
void TBackupForm::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

bool TBackupForm::keepGoing()
{
    // "Stop" and its question are answered here, between two files or two megabytes.
    QCoreApplication::processEvents();
    return !BackupFile1.AbortRequested;
}

bool TBackupForm::BackupFile1Progress(const QString& fileName, int percent)
{
    // An empty name leaves the last file on show and moves only the percentage.
    if (!fileName.isEmpty())
        Edit1->setText(fileName);
    ProgressBar1->setValue(percent);
    return keepGoing();
}

bool TBackupForm::BackupFile1RestoreFile(const QString& fileName, int percent)
{
    return BackupFile1Progress(fileName, percent);
}

// Asks for the archive, then packs the data folder with BackupFile1Progress as the callback.
// Cancelling the file dialog closes the window with mrCancel; every later outcome, including a
// stop or an error, ends in mrOk.
void TBackupForm::runBackup()
{
    const QString floppy = ui::driveAFolder(dataFolder_);
    SaveDialog2.initialDir = floppy;
    SaveDialog2.fileName = BackupArchiveName(QDate::currentDate());
    const QString archivePath = ui::GetSaveFileName(SaveDialog2, this);
    if (archivePath.isEmpty()) {
        done(ui::mrCancel);
        return;
    }
    // The save dialog has asked whether an existing archive is to be replaced.
    BitBtn1->setEnabled(false);
    ShowArchivePath(archivePath);
    Label1->setText("Backing up");
    Label1->show();
    Edit1->show();
    // The size of a part is limited only for an archive on drive A; elsewhere 0 is passed.
    const qint64 partSize = ui::isOnDriveA(archivePath, dataFolder_) ? FloppyPartSize : 0;
    BitBtn2->setEnabled(true);
    // Sets Busy and clears AbortRequested, so that a stop asked for in an earlier run does not end
    // this one.
    BackupFile1 = {true, false};
    try {
        const archive::PackResult result = BackupDataFolder(
            dataFolder_, archivePath, partSize, [this](const archive::Progress& p) { return BackupFile1Progress(p.file, p.percent()); },
            {floppy});
        BackupFile1.Busy = false;
        if (!result.stopped)
            ui::MessageDlg(QStringLiteral("Backup complete: %1 files in %2.").arg(result.files).arg(QDir::toNativeSeparators(archivePath)),
                           ui::mtInformation, ui::mbOK, this);
    } catch (const std::exception& error) {
        // The error path has to clear Busy as well, or FormCloseQuery would go on refusing to
        // close.
        BackupFile1.Busy = false;
        ui::ShowException(error, this);
    }
    done(ui::mrOk);
}

void TBackupForm::runRestore()
{
    const QString floppy = ui::driveAFolder(dataFolder_);
    OpenDialog2.initialDir = floppy;
    OpenDialog2.fileName.clear();
    const QString archivePath = ui::GetOpenFileName(OpenDialog2, this);
    if (archivePath.isEmpty()) {
        done(ui::mrCancel);
        return;
    }
    ShowArchivePath(archivePath);
    // cleanPath removes a trailing slash, without which absolutePath would give the data folder
    // itself: "C:/Match/Data/" becomes "C:/Match/Data", whose absolutePath is "C:/Match".
    SaveDialog1.initialDir = QFileInfo(QDir::cleanPath(dataFolder_)).absolutePath();
    SaveDialog1.fileName = "mailinglist.db";
    const QString target = ui::GetSaveFileName(SaveDialog1, this);
    if (target.isEmpty()) {
        done(ui::mrCancel);
        return;
    }

    // Held in an optional so that the busy cursor can be taken away for a question and set again
    // afterwards.
    std::optional<ui::BusyCursor> busy(std::in_place);
    Label1->setText("Restoring");
    Label1->show();
    Edit1->show();
    // keepGoing handles events during the run, so an enabled button could start a second restore
    // inside the first.
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    // The questions come with the normal cursor.
    const auto asking = [&busy](const std::function<bool()>& question) {
        // If the question throws, busy stays empty; the later reset() in the error path then does
        // nothing.
        busy.reset();
        const bool yes = question();
        busy.emplace();
        return yes;
    };
    // The callbacks set below refer to the locals asking and busy, so neither the request nor a
    // copy of it may be used after this function returns.
    RestoreRequest request;
    request.archivePath = archivePath;
    // Only the folder of the chosen target counts; the file name in the save dialog is not used.
    request.targetFolder = QFileInfo(target).absolutePath();
    request.partSize = ui::isOnDriveA(archivePath, dataFolder_) ? FloppyPartSize : 0;
    request.progress = [this](const archive::Progress& p) { return BackupFile1RestoreFile(p.file, p.percent()); };
    request.askForPart = [this, &asking](int number, const QString&) {
        return asking([this, number] {
            return ui::MessageDlg(QStringLiteral("Please insert disk %1 and click OK to continue.").arg(number), ui::mtInformation,
                                  ui::mbOKCancel, this)
                == ui::mrOk;
        });
    };
    request.confirmReplace = [this, &asking] { return asking([this] { return ConfirmReplaceMatchInfo(this); }); };
    request.tell = [this, &asking](const QString& message) {
        asking([this, &message] {
            ui::MessageDlg(message, ui::mtWarning, ui::mbOK, this);
            return true;
        });
    };
    request.closeOwnTables = [] {
        if (DataModule1) {
            DataModule1->Database1->close();
            DataModule1->Database2->close();
        }
    };
    BackupFile1 = {true, false};
    try {
        const RestoreResult result = RestoreArchive(request);
        BackupFile1.Busy = false;
        // Gives the normal cursor back before the closing message appears.
        busy.reset();
        if (!result.stopped && !result.declined)
            ui::MessageDlg(QStringLiteral("%1 files restored into %2.").arg(result.files).arg(QDir::toNativeSeparators(request.targetFolder)),
                           ui::mtInformation, ui::mbOK, this);
    } catch (const std::exception& error) {
        BackupFile1.Busy = false;
        busy.reset();
        ui::ShowException(error, this);
    }
    done(ui::mrOk);
}
