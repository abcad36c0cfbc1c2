#pragma once
// "Registered Competitors": the registrations of the match, found, filtered, sorted and deleted, and the
// registration summary of what is listed.

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace db {
class DataSet;
class Query;
} // namespace db

namespace ui {
class DataGrid;
class DataNavigator;
} // namespace ui

class TRegistrations : public QDialog {
    Q_OBJECT
public:
    explicit TRegistrations(QWidget* parent = nullptr);
    ~TRegistrations() override;

    int Execute(); // activation, then shown modally

    void FormActivate();
    void TROVAnumber1Click();
    void Name1Click();
    void ShowAll1Click();
    void Date1Click();
    void StartDate1Click();
    void WithBanquetTickets1Click();
    void WithRaffleTickets1Click();
    void Clear1Click();
    void LastName1Click();
    void TROVANo1Click();
    void Date2Click();
    void RegistrationSummary1Click();
    void Delete1Click();
    void OneLetter1Click();
    void AllLetters1Click();
    void AddressLabelsOnly1Click();

    // The window's own record filter: FilterField against FilterValue by the wildcard rule.
    bool FilterWildcard(db::DataSet& row) const;

    db::Query* RegQry = nullptr; // the data module's
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    QLabel* Panel3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* LastName1 = nullptr;
    QAction* TROVANo1 = nullptr;
    QAction* Date2 = nullptr;

    QString FilterField;
    QString FilterValue;
    QString FilterCaption;
    QString PicturePath;
    QString SortText;
    ui::FileDialogOptions OpenPictureDialog1; // the letterhead picture of a letter run

public slots:
    void done(int result) override; // closes the query and drops its filter

protected:
    bool event(QEvent* event) override; // status-bar hints

private:
    void reopen(const std::function<void()>& change);
    void filtered(const QString& caption);
    // The panel's count of the rows shown, after every reopening of the list while it is unfiltered.
    void showCount();
    void checkSort(QAction* item);
    bool anyRow(const std::function<bool(db::DataSet&)>& test);
    // The first steps of a letter run: false (with the warning) when nothing is listed; else the picture
    // chosen and handed to the letter report with the list's query text.
    bool prepareLetters();
    // The letter-text dialog; its three texts go to the letter report.
    void askLetterTexts();
    // The address labels of the registrations listed.
    void previewAddressLabels();
};

// Runs the registration summary over the registrations with the given title; the command waits until the
// preview is closed.
void previewRegistrationSummary(db::DataSet& registrations, const QString& title);
