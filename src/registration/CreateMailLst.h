#pragma once
// "Create/Review Mail List": the competitor registry on the left, the mailing list on the right, and the
// buttons that copy competitors across (">" one, ">>" all) and take entries off (">" one, "<<" all).

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DataGrid;
class DataNavigator;
} // namespace ui

class TMailLstCreate : public QDialog {
    Q_OBJECT
public:
    explicit TMailLstCreate(QWidget* parent = nullptr);
    ~TMailLstCreate() override;

    int Execute(); // activation, then shown modally until "Done"

    void FormActivate();
    void FormClose();
    void Button2Click(); // ">"
    void Button3Click(); // "<"
    void Button4Click(); // ">>"
    void Button5Click(); // "<<"

    db::Query* ShooterQry = nullptr;
    db::Query* MailQry = nullptr;
    db::DataSource* ShooterSrc = nullptr;
    db::DataSource* MailSrc = nullptr;
    QLabel* Panel7 = nullptr;
    QLabel* Panel8 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    ui::DataNavigator* DBNavigator2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;

public slots:
    void done(int result) override; // closes both queries

private:
    // The ">" step on the left grid's competitor; moves the left grid on. False, with the engine's
    // message in failure, when the post was refused.
    bool addSelected(bool byButton, QString& failure);
    void showListCount();
};

extern TMailLstCreate* MailLstCreate;
TMailLstCreate* mailLstCreate(QWidget* owner);
