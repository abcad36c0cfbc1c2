#pragma once
// "Pre Registraton Dialog": books one competitor into the slot under the cursor of the slot table (which
// its caller has put into edit mode) and keeps the competitor's registration row. The number is looked up
// in the registry when its box is left; the caller stores what the dialog leaves when it closes.

#include <QDialog>
#include <QString>
#include <QVariantList>

namespace db {
class Table;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
}

class TPreRegDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegDialog(QWidget* parent = nullptr);

    // Activation, then the dialog shown modally; the modal result.
    int Execute();

    void FormActivate();
    void DBEdit1Enter(); // entering the number box: a pending registration is dropped
    void DBEdit1Exit();  // leaving it: the registry and registration look-ups
    void CheckBox4Click();
    void CheckBox5Click();
    bool EntryComplete() const;
    // Creates or updates the registration row from the boxes (and with the registry's name and address
    // when given); the caller runs it inside its own transaction when PostsRegistration is off.
    void writeRegistration(const db::Table* registryRow = nullptr);
    void BitBtn1Click(); // OK
    void BitBtn2Click(); // Cancel

    bool ShootersOpenedHere = false;
    bool NewCompetitor = false;
    bool CompetitorChanged = false;
    bool RegistrationChanged = false;
    bool EntryAccepted = false;
    bool MayClose = false;
    // OK posts the registration row itself; the slot book turns this off and writes it with the slot.
    bool PostsRegistration = true;
    // The number the slot held when the dialog opened, when another one replaced it ("Replace ... ?").
    QString ReplacedNumber;

    QCheckBox* CheckBox4 = nullptr; // "TROVA member"
    QCheckBox* CheckBox5 = nullptr; // "NRA member"
    QLineEdit* DBEdit1 = nullptr;   // "TROVA #"
    QLineEdit* DBEdit2 = nullptr;   // "Last Name"
    QLineEdit* DBEdit3 = nullptr;   // "First Name"
    QLineEdit* DBEdit4 = nullptr;   // "Suffix (Jr, Sr, etc)"
    QLineEdit* DBEdit5 = nullptr;   // "Address"
    QLineEdit* DBEdit6 = nullptr;   // "City"
    QLineEdit* DBEdit7 = nullptr;   // "State"
    QLineEdit* DBEdit8 = nullptr;   // "Postal Code"
    QLineEdit* DBEdit9 = nullptr;   // "Telephone"
    QLineEdit* DBEdit10 = nullptr;  // "Country"
    QLineEdit* DBEdit24 = nullptr;  // "Home State"
    QCheckBox* CheckBox1 = nullptr; // "Lady"
    QCheckBox* CheckBox2 = nullptr; // "Junior"
    QCheckBox* CheckBox3 = nullptr; // "Senior"
    QComboBox* DBComboBox1 = nullptr; // "Category": the slot's Event
    QComboBox* DBComboBox2 = nullptr; // "Class"
    QLineEdit* DBEdit17 = nullptr;  // banquet tickets, adult
    QLineEdit* DBEdit18 = nullptr;  // banquet tickets, junior
    QLineEdit* DBEdit19 = nullptr;  // raffle tickets
    QLineEdit* DBEdit11 = nullptr;  // "Amount"
    QLineEdit* DBEdit21 = nullptr;  // "Check #"
    QCheckBox* DBCheckBox1 = nullptr; // "Credit"
    ui::DateEdit* DateEdit1 = nullptr; // "Processed"
    QLineEdit* DBEdit16 = nullptr;  // "Kind"
    QLineEdit* DBEdit20 = nullptr;  // "Notes"
    QLineEdit* DBEdit12 = nullptr;  // "Relay"
    QLineEdit* DBEdit13 = nullptr;  // "Position"
    QLineEdit* DBEdit15 = nullptr;  // "Date"
    QLineEdit* DBEdit14 = nullptr;  // "Time"
    QPushButton* BitBtn1 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Cancel"

public slots:
    void done(int result) override; // only after OK or Cancel
    void reject() override;         // Escape does nothing

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Competitor {
        QStringList address; // Address, City, State, Postal Code, Telephone, Country
        bool lady = false, junior = false, senior = false;
    };
    struct Registration {
        QString adult, junior, raffle, amount, checkNo;
        bool credit = false;
    };
    Competitor competitorShown() const;
    Registration registrationShown() const;
    static Registration registrationOfRow(); // the registration row under the cursor
    void showRegistration(const Registration& registration);
    void loadSlot();
    void writeSlot();
    // Finds the number's registration in the file and remembers it as the entry shows it.
    bool lookUpRegistration(const QString& number);
    QString incompleteFields() const;
    QString badNumbers() const;

    Competitor loadedCompetitor_;
    Registration loadedRegistration_;
    QString processedAtActivation_;
    bool registrationFound_ = false; // Registered stands on the number's row
    bool registrationPending_ = false; // a row is to be created for the number
    QString slotNumber_; // the number the slot held at activation
    // The registration last looked up, and its record as read then (empty: it had none).
    QString lookedUpNumber_;
    QVariantList lookedUpRecord_;
};

// Created on first use, kept hidden between uses.
extern TPreRegDialog* PreRegDialog;
TPreRegDialog* preRegDialog(QWidget* owner);
