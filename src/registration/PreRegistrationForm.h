#pragma once
// "Pre Registration Form": the slot book. Every row is one slot of "Relays.db"; from here competitors are
// booked into slots and removed, slots deleted or added by hand, notes kept, and the list sorted.

#include "platform/ui/DataGrid.h"
#include "registration/work/SlotBook.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace db {
class DataSet;
class DataSource;
class Query;
} // namespace db

class TPreRegForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegForm(QWidget* parent = nullptr);
    ~TPreRegForm() override;

    // Activation, then the book shown modally until "Done".
    int Execute();

    void FormActivate();
    void BitBtn4Click(); // "Date" sort
    void BitBtn5Click(); // "Name" sort
    void BitBtn7Click(); // "Kind" sort
    quint16 CountFilledSlots();
    bool LocateSlot(); // DataModule1->Relays on the slot of the book's current row
    void RegQrySrcDataChange();
    void BitBtn2Click(); // "Add"
    void ExDBGrid1DblClick();
    void BitBtn3Click(); // "Delete"
    void DeleteCurrentPosition1Click();
    void AddaSlot1Click();
    void BitBtn9Click();  // "Clear Notes"
    void BitBtn10Click(); // "Edit Notes"
    void BitBtn8Click();  // "Counts"
    void BitBtn6Click();  // "Print"
    void BitBtn11Click(); // "Graph"
    void PrintLabels1Click();
    // The book's rows as a plain text list on the text-printing device.
    void PrintSlotList(db::DataSet& query, const QString& title);
    void BitBtn1Click();  // "Done"

    // The Filter menu.
    enum class RecordFilterKind { None, Wildcard, Exact };
    bool FilterWildcard(db::DataSet& row) const;
    bool MatchExact(db::DataSet& row) const;
    bool DateExists(const QString& value);
    bool KindExists(const QString& value);
    void Date1Click();
    void Kind1Click();
    void DateKind1Click();
    void ONDate1Click();
    void AfterDate2Click();
    void BeforeDate2Click();
    void TROVAnumber1Click();
    void Name1Click();
    void TROVAnumbers1Click();
    void Clear1Click();
    RecordFilterKind recordFilter() const { return recordFilter_; }

    // The colours of a cell of the grid, from the rows shown.
    ui::CellColors cellColors(int row, const QString& fieldName, bool selected) const;

    db::Query* RegQry = nullptr;
    db::DataSource* RegQrySrc = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    QLabel* Panel4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Filter1 = nullptr;
    QMenu* Labels1 = nullptr;
    QAction* PrintLabels1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* DeleteCurrentPosition1 = nullptr;
    QAction* AddaSlot1 = nullptr;

    QString SortCaption;
    QString WherePart = QStringLiteral(" ");
    QString FilterField;
    QString FilterValue;
    quint16 FilledCount = 0;

public slots:
    void done(int result) override; // closes the book's query and both tables

private:
    void applySort(slotbook::Sort sort);
    void reopenAt(const slotbook::SlotKey& key);
    void showStatus();
    // The rows shown, walked from the first; the cursor goes back where it was.
    bool anyRow(const std::function<bool(db::DataSet&)>& test);
    void setRecordFilter(RecordFilterKind kind);
    // Closes the book, lets change set its filter, marks it filtered and opens it again.
    void refilter(const std::function<void()>& change);
    bool dateFilter(const char* compare, const char* extra);

    // While the counts run, the book's grid does not follow the slot table.
    bool dataChangeDetached_ = false;
    void restoreAfterCounts(const QString& sortQSql);

    slotbook::Sort sort_ = slotbook::Sort::Date;
    QList<slotbook::RowPaint> paint_;
    RecordFilterKind recordFilter_ = RecordFilterKind::None;
};

extern TPreRegForm* PreRegForm;
TPreRegForm* preRegForm(QWidget* owner);
