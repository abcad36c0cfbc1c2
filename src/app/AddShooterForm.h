#pragma once
// The editor of one competitor of the registry ("Add or Edit Shooter Info"), bound to the current record
// of Shooters. Opened by Edit it also offers "Update Match Data": the registry change carried into the
// open match. Between two activations either the number or the other data can change, not both.

#include "app/ShooterUpdate.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

class TAddShooter : public QDialog {
    Q_OBJECT
public:
    explicit TAddShooter(QWidget* parent = nullptr);

    QCheckBox* DBCheckBox4 = nullptr; // "TROVA mbr"
    QCheckBox* DBCheckBox5 = nullptr; // "NRA mbr"
    QLineEdit* DBEdit1 = nullptr;     // number
    QLineEdit* DBEdit2 = nullptr;     // last name
    QLineEdit* DBEdit10 = nullptr;    // suffix
    QLineEdit* DBEdit3 = nullptr;     // first name
    QLineEdit* DBEdit4 = nullptr;     // address
    QLineEdit* DBEdit5 = nullptr;     // city
    QLineEdit* DBEdit6 = nullptr;     // state
    QLineEdit* DBEdit11 = nullptr;    // country
    QLineEdit* DBEdit7 = nullptr;     // postal code
    QLineEdit* DBEdit8 = nullptr;     // home state
    QLineEdit* DBEdit9 = nullptr;     // telephone
    QGroupBox* GroupBox1 = nullptr;   // "Special Attributes"
    QCheckBox* DBCheckBox1 = nullptr; // "Lady"
    QCheckBox* DBCheckBox2 = nullptr; // "Junior"
    QCheckBox* DBCheckBox3 = nullptr; // "Senior"
    QWidget* Panel3 = nullptr;
    QPushButton* Button1 = nullptr;   // "Update Match Data"
    QPushButton* BitBtn1 = nullptr;   // "OK"
    QPushButton* BitBtn2 = nullptr;   // "Cancel"

    // The open match's settings (its residency rule: StateMatch and HomeState), set by the window that
    // opens the editor.
    MatchSettings Match;

    void FormCreate(QObject* Sender = nullptr);
    void FormActivate(QObject* Sender = nullptr);
    void DBEdit1Enter(QObject* Sender = nullptr);
    void DBEdit1Exit(QObject* Sender = nullptr);
    void BitBtn1Click(QObject* Sender = nullptr);
    void BitBtn2Click(QObject* Sender = nullptr);
    void Button1Click(QObject* Sender = nullptr);

    bool numberChanged() const { return NumberChanged; }
    QString numberOnEntry() const { return NumberOnEntry; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // The boxes as a competitor, and the registry record's values (as stored, or into its edit buffer).
    ShooterValues boxes() const;
    ShooterValues stored() const;
    void loadBoxes();
    void writeRecord(const ShooterValues& values);
    // Writes the boxes into the registry record and posts it; false (with the engine's message shown)
    // when the record is refused, which keeps it in its edit state.
    bool postBoxes();
    // The name, address and attribute controls: read-only while the number changes, and back.
    void setDataReadOnly(bool readOnly);

    bool NumberChanged = false;
    bool Activated = false;
    QString NumberOnEntry;
};

extern TAddShooter* AddShooter;
