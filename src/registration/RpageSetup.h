#pragma once
// "Page Setup": the sheet layout of every label report (margins, paper, orientation, label columns and the
// space between them). One dialog serves the whole run: the first label command fills it from the design
// of its own report, and every later one, whatever report it prints, starts from what was last confirmed.

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace report {
class Report;
struct PageSetup;
}

class TRepPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TRepPageSetup(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // Margins: Top
    QLineEdit* Edit2 = nullptr; // Margins: Bottom
    QLineEdit* Edit3 = nullptr; // Margins: Left
    QLineEdit* Edit4 = nullptr; // Margins: Right
    QLineEdit* Edit5 = nullptr; // Paper Size: Height
    QLineEdit* Edit6 = nullptr; // Paper Size: Width
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* Portrait = nullptr;
    QRadioButton* Landscape = nullptr;
    QLineEdit* Edit7 = nullptr; // Columns: Number
    QLineEdit* Edit8 = nullptr; // Columns: Space
    QPushButton* BitBtn1 = nullptr;

    // The boxes written from a page description (lengths in inches, in this system's number format).
    void fillFrom(const report::PageSetup& page);

public slots:
    // The close box and Escape confirm what is shown, as OK does.
    void reject() override;
};

extern TRepPageSetup* RepPageSetup;

namespace labelpage {

// The values of the dialog, read and checked.
struct Values {
    double top = 0, bottom = 0, left = 0, right = 0, height = 0, width = 0, space = 0; // inches
    bool landscape = false;
    int columns = 1;
};

// A length as typed: a decimal number of at least 0, with a decimal point or the locale's sign.
std::optional<double> lengthOf(const QString& text);

// Reads the boxes. On a bad value, returns the message that refuses it (and leaves values alone).
QString readValues(const TRepPageSetup& dialog, Values& values);

// The width the labels need across, in inches: columns of labelWidth, the spaces between and both margins.
double acrossNeeded(const Values& values, double labelWidth);
// The width of the page as it lies, in inches.
double pageWidth(const Values& values);

// The page description the values give: custom paper and the values, lengths in points.
void applyTo(const Values& values, report::PageSetup& page);

// The page step of a label command: makes the dialog on first use (filled from report's design), shows it
// and gives the report its new page. A bad value is refused, and labels wider than the page are printed
// only when the user says so; either way the command ends there (false) and the report keeps its page.
// labelWidth is the width of one label in inches.
bool run(report::Report& report, double labelWidth, QWidget* owner = nullptr);

} // namespace labelpage
