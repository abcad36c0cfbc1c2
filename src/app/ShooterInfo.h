#pragma once
// The registry of competitors: the members of "Shooters.db" (browsed, sorted, added, edited, deleted)
// and the open match's non-members.

#include <QDialog>
#include <QString>

#include "app/ShooterUpdate.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSource;
class Query;
}
namespace ui {
class DataGrid;
class DataNavigator;
}

class TShooterInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TShooterInfoForm(QWidget* parent = nullptr);
    ~TShooterInfoForm() override;

    QLabel* Panel4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // "TROVA Members"
    QWidget* TabSheet2 = nullptr; // "Non Members -- Current Match"
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataGrid* ExDBGrid2 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    ui::DataNavigator* DBNavigator2 = nullptr;
    QPushButton* BitBtn1 = nullptr;    // "Add"
    QPushButton* BitBtn3 = nullptr;    // "Edit"
    QPushButton* BitBtn2 = nullptr;    // "Delete"
    QPushButton* NSDeleteBtn = nullptr; // "Delete" of the non-members' page
    QPushButton* BitBtn4 = nullptr;    // "Done"
    QWidget* Panel2 = nullptr;         // the bottom panel
    QMenu* PopupMenu1 = nullptr;
    QAction* SortbyLastName1 = nullptr;
    QAction* SortbyTROVANumber1 = nullptr;
    QAction* SortbyStateCity1 = nullptr;

    db::Query* Shooterqry = nullptr;
    db::DataSource* ShQrySrc = nullptr;

    // The open match's settings (its residency rule), handed to the editor.
    MatchSettings Match;

    QString entriesText() const { return EntriesText; }

    void FormCreate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);
    void FormActivate(QObject* Sender = nullptr);
    void FormClose(QObject* Sender = nullptr);
    void PageControl1Change(QObject* Sender = nullptr);
    void DBNavigator1Click(QObject* Sender = nullptr);
    void DBNavigator2Click(QObject* Sender = nullptr);
    void BitBtn1Click(QObject* Sender = nullptr);
    void BitBtn3Click(QObject* Sender = nullptr);
    void BitBtn2Click(QObject* Sender = nullptr);
    void NSDeleteBtnClick(QObject* Sender = nullptr);
    void SortbyLastName1Click(QObject* Sender = nullptr);
    void SortbyTROVANumber1Click(QObject* Sender = nullptr);
    void SortbyStateCity1Click(QObject* Sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sortBy(const QString& sql, const QStringList& redTitles);
    void reopenQuery();
    // Add (a new record) or Edit (the record found) in the shooter editor, then reads the list again.
    void runEditor(bool editing);
    void showEntries();
    // The registry record of the members' grid's selected row, by its number; false (after telling the
    // user) when the record is gone.
    bool findSelectedShooter();

    QString EntriesText;
};

extern TShooterInfoForm* ShooterInfoForm;
