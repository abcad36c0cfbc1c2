/*
 * Builds a modal dialog of text boxes and radio buttons, and turns what is typed there into a
 * report's page description. The dialog works in inches and the report in points, so lengths are
 * converted on the way in by fillFrom and on the way out by applyTo. Between the two, readValues
 * parses and checks the boxes into a plain Values, on which the width arithmetic is done without
 * touching any widget. The entry point, run, ties these steps together and writes to the report
 * last, once nothing can refuse any more. The dialog pointer is shared state that outlives a
 * single run.
 */
#include "registration/RpageSetup.h"

#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

TRepPageSetup* RepPageSetup = nullptr;

namespace {

const QString InchesHint = QStringLiteral("In Inches (0.1 = one tenth inch)");

// The edit is created without a parent; addRow hands it to the widget that owns the form's layout,
// which then deletes it.
QLineEdit* addBox(QFormLayout& form, const QString& name, const QString& caption, bool inches)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(70);
    if (inches)
        edit->setToolTip(InchesHint);
    form.addRow(caption, edit);
    return edit;
}

// Returns the box and, through form, the new layout inside it. The constructor reuses one form
// variable, so each addBox call lands in the group made last.
QGroupBox* group(const QString& caption, QFormLayout*& form)
{
    auto* box = new QGroupBox(caption);
    form = new QFormLayout(box);
    return box;
}

// A length of the page description as the dialog shows it: inches, rounded past the points' noise.
QString inchText(double points)
{
    // Six significant digits hide binary residue: 27.36 points / 72 shows as 0.38. The default
    // locale used here is also the one lengthOf tries first.
    return QLocale().toString(points / 72.0, 'g', 6);
}

} // namespace

TRepPageSetup::TRepPageSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName("RepPageSetup");
    ui::setFixedDialog(*this, "Page Setup");
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);

    QFormLayout* form = nullptr;
    row->addWidget(group("Margins", form));
    Edit1 = addBox(*form, "Edit1", "Top", true);
    Edit2 = addBox(*form, "Edit2", "Bottom", true);
    Edit3 = addBox(*form, "Edit3", "Left", true);
    Edit4 = addBox(*form, "Edit4", "Right", true);

    auto* right = new QVBoxLayout;
    row->addLayout(right);
    right->addWidget(group("Paper Size", form));
    Edit5 = addBox(*form, "Edit5", "Height", true);
    Edit6 = addBox(*form, "Edit6", "Width", true);

    RadioGroup1 = new QGroupBox("Orientation ");
    RadioGroup1->setObjectName("RadioGroup1");
    auto* radios = new QVBoxLayout(RadioGroup1);
    Portrait = new QRadioButton("Portrait");
    Portrait->setObjectName("Portrait");
    Landscape = new QRadioButton("Landscape");
    Landscape->setObjectName("Landscape");
    radios->addWidget(Portrait);
    radios->addWidget(Landscape);
    Portrait->setChecked(true);
    right->addWidget(RadioGroup1);

    row->addWidget(group("Columns", form));
    Edit7 = addBox(*form, "Edit7", "Number", false);
    Edit8 = addBox(*form, "Edit8", "Space", false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton("OK");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
}

// QDialog sends Escape and the close button here, so the dialog has no cancelling result, and run
// can go on to read the boxes however it was closed.
void TRepPageSetup::reject()
{
    done(ui::mrOk);
}

void TRepPageSetup::fillFrom(const report::PageSetup& page)
{
    // The paper as designed, portrait: the orientation is a box of its own.
    const QSizeF portrait = [&] {
        report::PageSetup upright = page;
        upright.orientation = report::Orientation::Portrait;
        return upright.size();
    }();
    Edit1->setText(inchText(page.topMargin));
    Edit2->setText(inchText(page.bottomMargin));
    Edit3->setText(inchText(page.leftMargin));
    Edit4->setText(inchText(page.rightMargin));
    Edit5->setText(inchText(portrait.height()));
    Edit6->setText(inchText(portrait.width()));
    // The two buttons exclude each other, and Qt ignores unchecking the checked one. The call that
    // passes true therefore moves the mark, whichever of the two lines it is.
    Landscape->setChecked(page.orientation == report::Orientation::Landscape);
    Portrait->setChecked(page.orientation != report::Orientation::Landscape);
    Edit7->setText(QLocale().toString(page.columns));
    Edit8->setText(inchText(page.columnSpace));
}

namespace labelpage {

std::optional<double> lengthOf(const QString& text)
{
    // Group separators are refused: "0.38" read as 38 by a German locale, or "0,38" by an English one,
    // would silently make a sheet a hundred times too large.
    const QString t = text.trimmed();
    QLocale local;
    local.setNumberOptions(QLocale::RejectGroupSeparator);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = local.toDouble(t, &ok);
    // The second try lets a decimal point work under a comma locale: German refuses "0.38" because
    // the point is its group separator, then the C locale reads 0.38.
    if (!ok)
        v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

QString readValues(const TRepPageSetup& dialog, Values& values)
{
    struct Length {
        QLineEdit* box;
        const char* caption;
        double Values::*value;
    };
    // The order here decides which bad box is reported, since the loop stops at the first one.
    const Length lengths[] = {
        {dialog.Edit1, "Top", &Values::top},       {dialog.Edit2, "Bottom", &Values::bottom},
        {dialog.Edit3, "Left", &Values::left},     {dialog.Edit4, "Right", &Values::right},
        {dialog.Edit5, "Height", &Values::height}, {dialog.Edit6, "Width", &Values::width},
        {dialog.Edit8, "Space", &Values::space},
    };
    Values read;
    for (const Length& l : lengths) {
        const auto v = lengthOf(l.box->text());
        if (!v)
            return QString("%1 must be a number of inches.").arg(l.caption);
        read.*l.value = *v;
    }
    bool ok = false;
    read.columns = dialog.Edit7->text().trimmed().toInt(&ok);
    if (!ok || read.columns < 1)
        return QStringLiteral("Number must be a whole number of 1 or more.");
    read.landscape = dialog.Landscape->isChecked();
    // Height and width describe the upright sheet, so landscape swaps them: 11 high by 8.5 wide
    // gives 11 across and 8.5 down. Margins that exactly use up a side are refused too, such as
    // 4.25 + 4.25 on 8.5.
    const double across = read.landscape ? read.height : read.width;
    const double down = read.landscape ? read.width : read.height;
    if (read.left + read.right >= across || read.top + read.bottom >= down)
        return QStringLiteral("The margins leave no room on the paper.");
    values = read;
    // An empty string means success; run tests for exactly that.
    return {};
}

double pageWidth(const Values& values)
{
    return values.landscape ? values.height : values.width;
}

// There is one space fewer than there are columns. Three labels of 2.5 with spaces of 0.125 and
// margins of 0.25 need 7.5 + 0.25 + 0.5 = 8.25.
double acrossNeeded(const Values& values, double labelWidth)
{
    return values.columns * labelWidth + (values.columns - 1) * values.space + values.left + values.right;
}

void applyTo(const Values& values, report::PageSetup& page)
{
    page.paper = report::PaperSize::Custom;
    page.topMargin = report::inches(values.top);
    page.bottomMargin = report::inches(values.bottom);
    page.leftMargin = report::inches(values.left);
    page.rightMargin = report::inches(values.right);
    // Length and width go in unswapped, as typed for the upright sheet; the orientation alone
    // carries the turn, matching how fillFrom reads them.
    page.paperLength = report::inches(values.height);
    page.paperWidth = report::inches(values.width);
    page.orientation = values.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    page.columns = values.columns;
    page.columnSpace = report::inches(values.space);
}

bool run(report::Report& report, double labelWidth, QWidget* owner)
{
    // Must be noted before formInstance is called, which is given the pointer to work on;
    // afterwards a first use could not be told from a later one, and refilling would overwrite the
    // user's entries.
    const bool first = RepPageSetup == nullptr;
    TRepPageSetup* dialog = ui::formInstance(RepPageSetup, owner);
    if (first)
        dialog->fillFrom(report.page);
    Values values;
    ui::ShowModal(*dialog);
    // The dialog keeps what was typed, so the next label command starts from it and the user mends it there.
    const QString refusal = readValues(*dialog, values);
    if (!refusal.isEmpty()) {
        ui::MessageDlg(refusal, ui::mtWarning, ui::mbOK);
        return false;
    }
    // A thousandth of an inch of slack, so a sheet that fits exactly is not reported as too narrow.
    const double need = acrossNeeded(values, labelWidth);
    // On an 8.5 page a need of 8.5005 passes silently, while 8.502 asks. Any answer but Yes leaves
    // before applyTo.
    if (need > pageWidth(values) + 0.001
        && ui::MessageDlg(QString("The labels need %1 in across; the page is %2 in wide. Print anyway?")
                              .arg(QLocale().toString(need, 'g', 6), QLocale().toString(pageWidth(values), 'g', 6)),
                          ui::mtWarning, ui::mbYesNo)
               != ui::mrYes)
        return false;
    applyTo(values, report.page);
    return true;
}

} // namespace labelpage
