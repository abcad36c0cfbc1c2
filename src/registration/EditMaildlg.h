#pragma once
// "Edit Mail List Entry": the address of the mailing-list entry that MailLst stands on. The number, the
// names and the suffix are shown only; the address, city, state, country, postal code and telephone are
// typed, and OK writes them into the record (the caller posts it).

#include <QDialog>

class QLineEdit;
class QPushButton;

class TEditMailListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditMailListDlg(QWidget* parent = nullptr);

    int Execute(); // the boxes filled from the record, then shown modally
    void FormActivate();

    QLineEdit* DBEdit1 = nullptr;  // TROVAnumber
    QLineEdit* DBEdit2 = nullptr;  // LastName
    QLineEdit* DBEdit3 = nullptr;  // Suffix
    QLineEdit* DBEdit4 = nullptr;  // FirstName
    QLineEdit* DBEdit5 = nullptr;  // Address
    QLineEdit* DBEdit6 = nullptr;  // City
    QLineEdit* DBEdit7 = nullptr;  // State
    QLineEdit* DBEdit8 = nullptr;  // Country
    QLineEdit* DBEdit9 = nullptr;  // Zip
    QLineEdit* DBEdit10 = nullptr; // Telephone
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void done(int result) override;
};

extern TEditMailListDlg* EditMailListDlg;
TEditMailListDlg* editMailListDlg(QWidget* owner);
