#pragma once
// "Mailing List": the whole list in a read-only grid, with "Edit Record" for the address of the entry
// the grid stands on.

#include <QDialog>

class QPushButton;
class QWidget;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DataGrid;
class DataNavigator;
} // namespace ui

class TMailListEdit : public QDialog {
    Q_OBJECT
public:
    explicit TMailListEdit(QWidget* parent = nullptr);
    ~TMailListEdit() override;

    int Execute(); // activation, then shown modally (maximised) until "Done"

    void FormActivate();
    void FormClose();
    void FormResize(); // "Done" centred in the bottom panel
    void Button2Click(); // "Edit Record"

    db::Query* AMailList = nullptr;
    db::DataSource* AMailListSrc = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    QWidget* Panel1 = nullptr; // the blue bottom panel
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

public slots:
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

extern TMailListEdit* MailListEdit;
TMailListEdit* mailListEdit(QWidget* owner);
