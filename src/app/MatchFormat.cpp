/*
 * Builds the dialog that collects the settings of a new match and fills it with the presets of the
 * chosen level. The constructor only lays out the widgets and a bare starting state; FormActivate
 * must run before each showing to put in names, date and presets. From then on a click on a level
 * goes through MatchTypeClick, which overwrites rounds, places and kinds and ends in KindClick,
 * and that decides whether OK is enabled. Button ids, enum values and preset rows share one
 * numbering, so they must change together.
 */
#include "app/MatchFormat.h"

#include "app/work/MatchFiles.h"
#include "platform/ui/BrDateForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TMatFormat* MatFormat = nullptr;

TMatFormat* matFormat(QWidget* owner)
{
    return ui::formInstance(MatFormat, owner);
}

namespace {

QLineEdit* numberEdit(const QString& name, const QString& hint = {})
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(40);
    edit->setToolTip(hint);
    return edit;
}

// Wraps label, field and closing words in one widget, so that MatchTypeClick can show or hide the
// whole sentence with one call. The layout hands the edit over to that widget, which then owns it.
QWidget* sentence(const QString& name, const QString& before, QLineEdit* edit, const QString& after)
{
    auto* line = new QWidget;
    line->setObjectName(name);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(before));
    layout->addWidget(edit);
    layout->addWidget(new QLabel(after));
    layout->addStretch();
    return line;
}

QCheckBox* kindBox(const QString& name, const QString& caption, const QString& hint)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

} // namespace

// Most widgets are made without a parent and get one when their layout joins that of the dialog,
// so the dialog deletes them. The two button groups are no widgets and take the dialog as parent
// directly.
TMatFormat::TMatFormat(QWidget* parent) : QDialog(parent)
{
    setObjectName("MatFormat");
    setWindowTitle("Match Format");
    auto* top = new QVBoxLayout(this);

    auto* typeBox = new QGroupBox("Match Type");
    typeBox->setObjectName("MatchTypeGroup");
    auto* typeLayout = new QVBoxLayout(typeBox);
    MatchType = new QButtonGroup(this);
    const char* types[] = {"Local", "State", "Regional", "International"};
    for (int i = 0; i < 4; ++i) {
        MatchTypeButtons[i] = new QRadioButton(types[i]);
        MatchTypeButtons[i]->setObjectName(types[i]);
        // The id is the MatchTypeIndex value, so checkedId() can serve as that enum and as the row
        // of the presets; the captions above must keep the same order.
        MatchType->addButton(MatchTypeButtons[i], i);
        typeLayout->addWidget(MatchTypeButtons[i]);
    }

    auto* kindGroup = new QGroupBox("Kind");
    kindGroup->setObjectName("KindGroup");
    auto* kindLayout = new QVBoxLayout(kindGroup);
    BBMatch = kindBox("BBMatch", "BB Match", "Check this box for a Big Bore Match");
    SBMatch = kindBox("SBMatch", "SB Match", "Check this box for a Small Bore Match.");
    FPMatch = kindBox("FPMatch", "FP Match", "Check this box for a Field Pistol Match.");
    APMatch = kindBox("APMatch", "AP Match", "Check this box for an Air Pistol Match.");
    for (QCheckBox* box : {BBMatch, SBMatch, FPMatch, APMatch}) {
        kindLayout->addWidget(box);
        // The clicked signal comes from the user, not from setChecked, so code that sets these
        // boxes has to call KindClick itself.
        connect(box, &QCheckBox::clicked, this, [this] { KindClick(); });
    }

    auto* roundsBox = new QGroupBox("Rounds per Match");
    roundsBox->setObjectName("RoundsPerMatchGroup");
    auto* roundsLayout = new QVBoxLayout(roundsBox);
    RoundsPerMatch = new QButtonGroup(this);
    const char* rounds[] = {"40 rounds", "60 rounds", "80 rounds"};
    const char* roundNames[] = {"Rounds40", "Rounds60", "Rounds80"};
    for (int i = 0; i < 3; ++i) {
        RoundsButtons[i] = new QRadioButton(rounds[i]);
        RoundsButtons[i]->setObjectName(roundNames[i]);
        // Ids 0, 1 and 2 stand for 40, 60 and 80 rounds; the presets store these ids, not the
        // counts.
        RoundsPerMatch->addButton(RoundsButtons[i], i);
        roundsLayout->addWidget(RoundsButtons[i]);
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(typeBox);
    groups->addWidget(kindGroup);
    groups->addWidget(roundsBox);
    top->addLayout(groups);

    Second = numberEdit("Second", "0 will disable 2nd place awards.");
    Third = numberEdit("Third", "0 will disable 3rd place awards.");
    Awards = numberEdit("Awards");
    SecondLine = sentence("SecondLine", "Award 2nd place if more than ", Second, "competitors in an event.");
    ThirdLine = sentence("ThirdLine", "Award 3rd place if more than ", Third, "competitors in an event.");
    AwardsLine = sentence("AwardsLine", "Award to ", Awards, "places");
    top->addWidget(SecondLine);
    top->addWidget(ThirdLine);
    top->addWidget(AwardsLine);

    EventNames = new QGroupBox("Non Sanctioned Event Names:");
    EventNames->setObjectName("EventNames");
    auto* namesLayout = new QGridLayout(EventNames);
    for (int i = 0; i < 4; ++i) {
        NSName[i] = new QLineEdit;
        // Object names count from 1, the array from 0: NSName[0] is "NSName1".
        NSName[i]->setObjectName(QStringLiteral("NSName%1").arg(i + 1));
        namesLayout->addWidget(new QLabel(QString::number(i + 1)), i, 0);
        namesLayout->addWidget(NSName[i], i, 1);
    }
    top->addWidget(EventNames);

    auto* stateLine = new QHBoxLayout;
    HomeState = new QLineEdit;
    HomeState->setObjectName("HomeState");
    HomeState->setToolTip("Enter the home state of a state match.");
    stateLine->addWidget(new QLabel("State:"));
    stateLine->addWidget(HomeState);
    stateLine->addStretch();
    top->addLayout(stateLine);

    auto* dateLine = new QHBoxLayout;
    MatchDate = new QLineEdit;
    MatchDate->setObjectName("MatchDate");
    BrowseButton = new QPushButton("...");
    BrowseButton->setObjectName("BrowseButton");
    BrowseButton->setToolTip("Browse calendar");
    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
    dateLine->addWidget(new QLabel("Match Date"));
    dateLine->addWidget(MatchDate);
    dateLine->addWidget(BrowseButton);
    dateLine->addStretch();
    top->addLayout(dateLine);

    AwardLSJ = new QCheckBox("Award High Lady, High Senior, High Junior");
    AwardLSJ->setObjectName("AwardLSJ");
    AwardLSJ->setToolTip("Check here to turn on the High Score awards.");
    top->addWidget(AwardLSJ);

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton("OK");
    OKBtn->setObjectName("OKBtn");
    CancelBtn = new QPushButton("Cancel");
    CancelBtn->setObjectName("CancelBtn");
    // Enter presses OK while it is offered, and nothing else: the calendar and Cancel take a click.
    OKBtn->setDefault(true);
    // Push buttons in a QDialog are auto-default, so one that gets the focus would take Enter away
    // from OK.
    for (QPushButton* button : {BrowseButton, CancelBtn})
        button->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    // Like clicked, idClicked is not sent for setMatchTypeIndex, so choosing a level from code
    // leaves the presets unapplied until MatchTypeClick is called.
    connect(MatchType, &QButtonGroup::idClicked, this, [this](int) { MatchTypeClick(); });

    // Both groups start with a checked button, so their indexes are not -1. No kind is checked
    // yet, hence OK starts disabled.
    setMatchTypeIndex(Local);
    setRoundsIndex(0);
    OKBtn->setEnabled(false);
}

// The form is reused, so what an earlier showing left in these fields is overwritten. Local must
// be checked before MatchTypeClick runs, because that reads the checked button to pick its
// presets.
void TMatFormat::FormActivate(const QStringList& nsNames)
{
    // value(i) gives an empty string past the end, so a list of fewer than four names clears the
    // remaining fields.
    for (int i = 0; i < 4; ++i)
        NSName[i]->setText(nsNames.value(i));
    MatchDate->setText(shortDateText(QDate::currentDate()));
    setMatchTypeIndex(Local);
    MatchTypeButtons[Local]->setFocus();
    MatchTypeClick();
}

void TMatFormat::MatchTypeClick()
{
    // One row for each level: which lines show, the id of the rounds button, the texts of the
    // three counts, and whether all kinds start checked or none.
    struct Preset {
        bool placeLines, eventNames, awardsLine;
        int rounds;
        const char *awards, *second, *third;
        bool allKinds;
    };
    // Indexed by MatchTypeIndex, so the row order is fixed. The last row hides the place sentences
    // and event names, shows the awards line, picks 80 rounds (id 2), sets 10 awards with 2 and 3
    // for second and third, and checks all four kinds.
    static const Preset presets[] = {
        {true, true, false, 0, "1", "0", "0", false},   // Local
        {false, true, true, 1, "3", "2", "0", false},   // State
        {false, true, true, 1, "3", "2", "0", false},   // Regional
        {false, false, true, 2, "10", "2", "3", true},  // International
    };
    // checkedId() is -1 while no level is checked, which would index before the table.
    const int index = matchTypeIndex() < 0 ? Local : matchTypeIndex();
    const Preset& p = presets[index];
    SecondLine->setVisible(p.placeLines);
    ThirdLine->setVisible(p.placeLines);
    EventNames->setVisible(p.eventNames);
    AwardsLine->setVisible(p.awardsLine);
    setRoundsIndex(p.rounds);
    // All three fields are filled even when their line is hidden: State shows no place sentences,
    // yet Second becomes "2".
    Awards->setText(p.awards);
    Second->setText(p.second);
    Third->setText(p.third);
    AwardLSJ->setChecked(true);
    for (QCheckBox* box : {BBMatch, SBMatch, FPMatch, APMatch})
        box->setChecked(p.allKinds);
    // setChecked sent no clicked signal, so OK would keep its former state without this call.
    // After a Local, State or Regional preset it is disabled until the user checks a kind.
    KindClick();
}

void TMatFormat::KindClick()
{
    OKBtn->setEnabled(BBMatch->isChecked() || SBMatch->isChecked() || FPMatch->isChecked() || APMatch->isChecked());
}

// Text that reads as no date opens the calendar at today. Leaving it by anything but OK keeps the
// typed text, readable or not.
void TMatFormat::BrowseClick()
{
    TBrDateForm* calendar = brDateForm(this);
    const QDate typed = parseDateText(MatchDate->text());
    calendar->SetDate(typed.isValid() ? typed : QDate::currentDate());
    if (ui::ShowModal(*calendar) == ui::mrOk)
        MatchDate->setText(shortDateText(calendar->GetDate()));
}

int TMatFormat::matchTypeIndex() const
{
    return MatchType->checkedId();
}

void TMatFormat::setMatchTypeIndex(int index)
{
    // The index goes into the array unchecked and must be 0 to 3. The exclusive group unchecks the
    // former button.
    MatchTypeButtons[index]->setChecked(true);
}

MatchLevel TMatFormat::matchLevel() const
{
    // The default branch takes both Local and -1, matching the fallback in MatchTypeClick.
    switch (matchTypeIndex()) {
    case State: return MatchLevel::State;
    case Regional: return MatchLevel::Regional;
    case International: return MatchLevel::International;
    default: return MatchLevel::Local;
    }
}

int TMatFormat::roundsIndex() const
{
    return RoundsPerMatch->checkedId();
}

void TMatFormat::setRoundsIndex(int index)
{
    // Takes an id from 0 to 2, not a number of rounds.
    RoundsButtons[index]->setChecked(true);
}

// Gives four entries, empty ones included, so that a name's position remains its event number.
QStringList TMatFormat::nsNames() const
{
    QStringList names;
    for (QLineEdit* edit : NSName)
        names << edit->text();
    return names;
}
