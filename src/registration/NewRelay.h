#pragma once
// "Add or Change a relay": every slot of the slot table, with boxes to add, change and delete slots by
// hand. A slot is checked before it is posted; its date is shown and typed as the short date text and
// stored as ISO.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
class Table;
} // namespace db

namespace ui {
class DataGrid;
class DataNavigator;
} // namespace ui

class TNewRelayForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewRelayForm(QWidget* parent = nullptr);
    ~TNewRelayForm() override;

    // Opens the slots, shows the editor modally, closes them; "Done" answers OK.
    int Execute();

    void InsertClick();
    void EditClick();
    void DeleteClick();
    // Checks the boxes and posts them as a new or changed slot; false, with the reason shown, when refused.
    bool PostClick();
    void CancelClick();

    db::Table* Slots = nullptr; // its own cursor on "Relays.db"
    db::DataSource* SlotSrc = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    QLineEdit* KindEdit = nullptr;
    QLineEdit* RelayEdit = nullptr;
    QLineEdit* PositionEdit = nullptr;
    QLineEdit* DateEdit = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLineEdit* NotesEdit = nullptr;
    QPushButton* InsertButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* PostButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Done"

private:
    void showCurrent();
    void setEditing(bool editing);
    bool inserting_ = false;
    bool editing_ = false;
};

extern TNewRelayForm* NewRelayForm;
TNewRelayForm* newRelayForm(QWidget* owner);
