#pragma once
// "Backup Match Data" and "Restore Match Data": the modal window of File > Backup Matches and Restore
// Matches. The work runs inside it on the user-interface thread; after each file and each megabyte the
// window shows the file and the percentage and lets the user click "Stop".

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// What the window knows of the archive being packed or read: whether one runs, and whether it was asked
// to stop.
struct TBackupFile {
    bool Busy = false;
    bool AbortRequested = false;
};

class TBackupForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackupForm(QWidget* parent = nullptr);

    // The data folder in use: what a backup packs; the folder holding it is where a restore starts.
    void PrepareBackup(const QString& dataFolder);
    void PrepareRestore(const QString& dataFolder);

    void FormCreate(QObject* Sender = nullptr);
    void Button1Click(QObject* Sender = nullptr);
    void Button2Click(QObject* Sender = nullptr);
    // False while the archive is busy: the window stays open.
    bool FormCloseQuery();
    // Progress of a backup: the file in Edit1, the percentage in ProgressBar1; false once stopped.
    bool BackupFile1Progress(const QString& fileName, int percent);
    // The notice of each file restored (and the percentage of the archive read).
    bool BackupFile1RestoreFile(const QString& fileName, int percent);

    // Shows the archive's path in Label3, upper-cased, centred, its font made smaller down to 8 points
    // and the text elided beyond that.
    void ShowArchivePath(const QString& path);

    QFrame* Panel2 = nullptr;
    QLabel* Panel2Caption = nullptr; // the panel's instruction text
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    TBackupFile BackupFile1;
    ui::FileDialogOptions SaveDialog2; // the archive to write
    ui::FileDialogOptions OpenDialog2; // the archive to read
    ui::FileDialogOptions SaveDialog1; // the restore target

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void runBackup();
    void runRestore();
    bool keepGoing();
    QString dataFolder_;
};
