/*
 * Builds the set-up dialog and keeps its boxes in step with the day records in Schedule. An edit
 * writes straight into the record of the day shown; ShowSetupDay goes the other way and loads a
 * record into the boxes, with loading_ set so that the loading does not count as an edit. Calc
 * turns the records into relay and entry counts and enables Commit, which a later edit disables
 * again. Commit passes Schedule on to rebuild the slot table. FormActivate has to run before the
 * dialog is shown, since it supplies the Kinds of the match.
 */
#include "registration/PreRegSetupDlg.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/PreRegSetupHelp.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using relays::KindCount;

TPreRegSetup* PreRegSetup = nullptr;

TPreRegSetup* preRegSetup(QWidget* owner)
{
    return ui::formInstance(PreRegSetup, owner);
}

namespace {

// The box has no parent yet; the layout it is added to hands it over to the dialog, which then
// owns it.
QSpinBox* spinEdit(const QString& name, int minimum, int maximum, int step, int value, const QString& hint = {})
{
    auto* edit = new QSpinBox;
    edit->setObjectName(name);
    // The range comes before the value because QSpinBox limits setValue to the range in force, and
    // a new box spans 0 to 99. In the other order a value above 99 would be cut.
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setValue(value);
    edit->setToolTip(hint);
    return edit;
}

QLabel* redFigure(const QString& name)
{
    auto* label = new QLabel("0");
    label->setObjectName(name);
    label->setStyleSheet("color: red;");
    return label;
}

// The Kinds left to right as the dialog shows them.
constexpr int columnOrder[KindCount] = {relays::BB, relays::HS, relays::SB, relays::FS, relays::FP, relays::AP};

} // namespace

// The edit signals are connected only after the boxes have their starting values, so building the
// dialog does not run the edit handlers.
TPreRegSetup::TPreRegSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegSetup");
    ui::setFixedDialog(*this, "Pre-Registration Setup");
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* dateLabel = new QLabel("Match Start Date");
    DateEdit1 = new ui::DateEdit;
    DateEdit1->setObjectName("DateEdit1");
    DateEdit1->setFormat(shortDateText, parseDateText);
    DateEdit1->setDate(QDate::currentDate());
    dateLabel->setBuddy(DateEdit1);
    RxSpinEdit1 = spinEdit("RxSpinEdit1", 1, relays::DayCount, 1, 1);
    auto* daysLabel = new QLabel("# of days");
    daysLabel->setBuddy(RxSpinEdit1);
    auto* tip = new QLabel("TIP: Fill out the day 1 firing points\nand start/end times before you\nclick on the number of days.");
    tip->setObjectName("TipLabel");
    tip->setStyleSheet("color: navy;");
    head->addWidget(dateLabel);
    head->addWidget(DateEdit1);
    head->addSpacing(12);
    head->addWidget(daysLabel);
    head->addWidget(RxSpinEdit1);
    head->addStretch();
    head->addWidget(tip);
    top->addLayout(head);

    auto* dayBar = new QWidget;
    dayBar->setObjectName("ToolBar1");
    auto* dayLayout = new QHBoxLayout(dayBar);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayGroup_ = new QButtonGroup(this);
    // Exclusive, so checking one day's button releases the one before it; the code that changes
    // the day never has to uncheck a button.
    dayGroup_->setExclusive(true);
    for (int d = 1; d <= relays::DayCount; ++d) {
        auto* button = new QToolButton;
        // Day d has button id d and array index d - 1, while its object name takes the odd
        // numbers: day 1 is ToolButton1, day 3 is ToolButton5.
        button->setObjectName(QStringLiteral("ToolButton%1").arg(2 * d - 1));
        button->setText(QStringLiteral("Day %1").arg(d));
        button->setCheckable(true);
        dayGroup_->addButton(button, d);
        dayLayout->addWidget(button);
        DayButtons[d - 1] = button;
        // setChecked does not emit clicked, so ShowSetupDay can check its own button without being
        // called again.
        connect(button, &QToolButton::clicked, this, [this, d] { ShowSetupDay(d); });
    }
    dayLayout->addStretch();
    DayButtons[0]->setChecked(true);
    top->addWidget(dayBar);

    auto* points = new QGroupBox("Firing Points for each Discipline");
    points->setObjectName("FiringPointsGroup");
    auto* grid = new QGridLayout(points);
    // The name and hint arrays are indexed by Kind number, not by column. columnOrder decides only
    // where a Kind stands on screen, so reordering it leaves names and hints with their Kinds.
    const char* pointNames[KindCount] = {"RxSpinEdit16", "RxSpinEdit17", "RxSpinEdit18",
                                         "RxSpinEdit19", "RxSpinEdit20", "RxSpinEdit7"};
    const char* minuteNames[KindCount] = {"RxSpinEdit6", "RxSpinEdit2", "RxSpinEdit3",
                                          "RxSpinEdit4", "RxSpinEdit5", "RxSpinEdit8"};
    const char* minuteHints[KindCount] = {"Time per BB relay.", "Time per HS relay.", "Time per SB relay.",
                                          "Time per FP relay.", "Time per AP relay.", "Time per Fifth Scale relay."};
    grid->addWidget(new QLabel("Firing points"), 1, 0);
    grid->addWidget(new QLabel("Minutes per relay"), 2, 0);
    QWidget* previous = RxSpinEdit1;
    for (int column = 0; column < KindCount; ++column) {
        const int k = columnOrder[column];
        auto* caption = new QLabel(relays::kindCode(k));
        caption->setObjectName(relays::kindCode(k) + "Caption");
        caption->setAlignment(Qt::AlignCenter);
        FiringPointEdits[k] = spinEdit(pointNames[k], 0, relays::Limits::MaxFiringPoints, 1, 0);
        MinutesEdits[k] = spinEdit(minuteNames[k], relays::Limits::MinMinutesPerRelay,
                                   relays::Limits::MaxMinutesPerRelay, 5, 20, minuteHints[k]);
        grid->addWidget(caption, 0, column + 1);
        grid->addWidget(FiringPointEdits[k], 1, column + 1);
        grid->addWidget(MinutesEdits[k], 2, column + 1);
        // Only the caption is kept here; FormActivate hides it together with the two boxes below
        // it.
        kindColumns_[k] = caption;
    }
    top->addWidget(points);
    // Tab goes down each Kind's column in turn.
    for (int column = 0; column < KindCount; ++column) {
        // setTabOrder needs both widgets in the same window, so this loop runs after the group has
        // joined the dialog's layout. The chain starts at the number of days.
        const int k = columnOrder[column];
        setTabOrder(previous, FiringPointEdits[k]);
        setTabOrder(FiringPointEdits[k], MinutesEdits[k]);
        previous = MinutesEdits[k];
    }

    auto* times = new QGridLayout;
    // These times stand only until the first activation, when ShowSetupDay loads those of day 1.
    RxSpinEdit12 = spinEdit("RxSpinEdit12", 0, 23, 1, 8);
    RxSpinEdit13 = spinEdit("RxSpinEdit13", 0, 59, 5, 30);
    RxSpinEdit14 = spinEdit("RxSpinEdit14", 0, 23, 1, 15);
    RxSpinEdit15 = spinEdit("RxSpinEdit15", 0, 59, 5, 30);
    times->addWidget(new QLabel("First Relay Start Time"), 0, 0);
    times->addWidget(RxSpinEdit12, 0, 1);
    times->addWidget(new QLabel(":"), 0, 2);
    times->addWidget(RxSpinEdit13, 0, 3);
    times->addWidget(new QLabel("Last Relay Start Time"), 1, 0);
    times->addWidget(RxSpinEdit14, 1, 1);
    times->addWidget(new QLabel(":"), 1, 2);
    times->addWidget(RxSpinEdit15, 1, 3);
    times->setColumnStretch(4, 1);
    top->addLayout(times);

    auto* today = new QGroupBox("TODAY");
    today->setObjectName("TodayGroup");
    auto* results = new QGridLayout(today);
    const int resultOrder[KindCount] = {relays::BB, relays::HS, relays::SB, relays::FS, relays::FP, relays::AP};
    for (int row = 0; row < KindCount; ++row) {
        const int k = resultOrder[row];
        const QString code = relays::kindCode(k);
        RelayFigures[k] = redFigure(code + "Relays");
        EntryFigures[k] = redFigure(code + "Entries");
        results->addWidget(new QLabel(code + " relays:"), row, 0);
        results->addWidget(RelayFigures[k], row, 1);
        results->addWidget(new QLabel("Entries:"), row, 2);
        results->addWidget(EntryFigures[k], row, 3);
    }
    TotalRelays = redFigure("TotalRelays");
    MaxEntries = redFigure("MaxEntries");
    results->addWidget(new QLabel("Total Number of relays for match:"), KindCount, 0, 1, 2);
    results->addWidget(TotalRelays, KindCount, 2);
    results->addWidget(new QLabel("Max number of entries:"), KindCount + 1, 0, 1, 2);
    results->addWidget(MaxEntries, KindCount + 1, 2);
    results->setColumnStretch(4, 1);
    top->addWidget(today);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        // Push buttons in a QDialog are auto-default, so without this Enter in a box could press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BitBtn2 = button("BitBtn2", "Calc", "Do all calculations to set up the match.");
    BitBtn3 = button("BitBtn3", "Commit", "Use these settings to set up the pre-registration table.");
    BitBtn4 = button("BitBtn4", "Help", "");
    BitBtn1 = button("BitBtn1", "Close", "Close this dialog.");
    BitBtn3->setEnabled(false);
    top->addLayout(buttons);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    // FormActivate sets the number under loading_ and then calls the handler itself, so the signal
    // has to stay quiet meanwhile.
    connect(RxSpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            RxSpinEdit1Change();
    });
    connect(DateEdit1, &QLineEdit::textChanged, this, [this] {
        // The text goes into day 1 even while loading_ is set; only the disabling of Commit is
        // held back by it.
        Schedule.day(1).DateText = DateEdit1->text();
        editChanged();
    });
    for (int k = 0; k < KindCount; ++k) {
        connect(FiringPointEdits[k], &QSpinBox::valueChanged, this, [this, k](int value) {
            if (loading_)
                return;
            // CurrentDay is read at the moment of the edit, so this one connection serves
            // whichever day is shown.
            Schedule.day(Schedule.CurrentDay).FiringPoints[k] = value;
            editChanged();
        });
        connect(MinutesEdits[k], &QSpinBox::valueChanged, this, [this, k](int value) {
            if (loading_)
                return;
            Schedule.day(Schedule.CurrentDay).MinutesPerRelay[k] = value;
            editChanged();
        });
    }
    // Either edit of a start time writes the whole time of the day shown.
    const std::pair<std::pair<QSpinBox*, QSpinBox*>, int relays::SetupDay::*> starts[] = {
        {{RxSpinEdit12, RxSpinEdit13}, &relays::SetupDay::FirstStart},
        {{RxSpinEdit14, RxSpinEdit15}, &relays::SetupDay::LastStart}};
    for (const auto& [edits, member] : starts) {
        for (QSpinBox* edit : {edits.first, edits.second}) {
            connect(edit, &QSpinBox::valueChanged, this, [this, hours = edits.first, minutes = edits.second, member] {
                if (loading_)
                    return;
                relays::SetupDay& day = Schedule.day(Schedule.CurrentDay);
                // Times are minutes since midnight: 8 and 30 give 510, 15 and 30 give 930, and
                // Span becomes 420. A last start before the first makes Span negative.
                day.*member = hours->value() * 60 + minutes->value();
                day.Span = day.LastStart - day.FirstStart;
                editChanged();
            });
        }
    }
    // setDate ran before textChanged was connected, so the first date is copied by hand.
    Schedule.day(1).DateText = DateEdit1->text();
}

int TPreRegSetup::days() const
{
    return RxSpinEdit1->value();
}

// A figure typed after Calc may no longer match the slots Calc counted.
void TPreRegSetup::editChanged()
{
    if (!loading_)
        BitBtn3->setEnabled(false);
}

void TPreRegSetup::FormActivate(const relays::MatchKinds& kinds)
{
    // Stored first because RxSpinEdit1Change, called at the end, reads it when it spreads the
    // firing points.
    kinds_ = kinds;
    BitBtn3->setEnabled(false);
    for (int k = 0; k < KindCount; ++k) {
        const bool shown = kinds.has(k);
        kindColumns_[k]->setVisible(shown);
        FiringPointEdits[k]->setVisible(shown);
        MinutesEdits[k]->setVisible(shown);
    }
    for (int k = 0; k < KindCount; ++k) {
        RelayFigures[k]->setText("0");
        EntryFigures[k]->setText("0");
    }
    setTotals(0, 0);
    // With loading_ set, going back to 1 does not start the handler through the signal. The direct
    // call below then runs it exactly once, also when the box already stood at 1 and would emit
    // nothing.
    loading_ = true;
    RxSpinEdit1->setValue(1);
    loading_ = false;
    RxSpinEdit1Change();
}

int TPreRegSetup::Execute(const relays::MatchKinds& kinds)
{
    FormActivate(kinds);
    return ui::ShowModal(*this);
}

// The order matters: SpreadFiringPoints reads the boxes, and ShowSetupDay overwrites them. Totals
// and Commit are reset because they belonged to the former number of days.
void TPreRegSetup::RxSpinEdit1Change()
{
    const int n = days();
    for (int d = 1; d <= relays::DayCount; ++d)
        DayButtons[d - 1]->setVisible(d <= n);
    SpreadFiringPoints();
    setTotals(0, 0);
    BitBtn3->setEnabled(false);
    DayButtons[0]->setChecked(true);
    ShowSetupDay(1);
}

void TPreRegSetup::SpreadFiringPoints()
{
    std::array<int, KindCount> shown{};
    // A Kind outside the match is passed as -1. The boxes start at 0, so this cannot be mistaken
    // for a Kind that has no firing points. The figures come from the boxes, and so from the day
    // shown at this moment.
    for (int k = 0; k < KindCount; ++k)
        shown[k] = kinds_.has(k) ? FiringPointEdits[k]->value() : -1;
    Schedule.SpreadFiringPoints(days(), shown, DateEdit1->text());
}

void TPreRegSetup::ShowSetupDay(int day)
{
    const relays::SetupDay& setup = Schedule.ShowSetupDay(day);
    DayButtons[day - 1]->setChecked(true);
    // Without loading_ each setValue would run an edit handler. Loading 9:00 over a shown 8:30
    // would first store 9 * 60 + 30 = 570, because the minutes box still holds the old day's 30.
    loading_ = true;
    for (int k = 0; k < KindCount; ++k)
        FiringPointEdits[k]->setValue(setup.FiringPoints[k]);
    // The reverse of the edit handler: 510 / 60 gives hour 8, 510 % 60 gives minute 30.
    RxSpinEdit12->setValue(setup.FirstStart / 60);
    RxSpinEdit13->setValue(setup.FirstStart % 60);
    RxSpinEdit14->setValue(setup.LastStart / 60);
    RxSpinEdit15->setValue(setup.LastStart % 60);
    for (int k = 0; k < KindCount; ++k)
        MinutesEdits[k]->setValue(setup.MinutesPerRelay[k]);
    loading_ = false;
    showFigures(day);
}

// Reads the counts stored in the day's record, so stepping through the day buttons shows each
// day's own counts without calculating again.
void TPreRegSetup::showFigures(int day)
{
    const relays::SetupDay& setup = Schedule.day(day);
    for (int k = 0; k < KindCount; ++k) {
        RelayFigures[k]->setText(QString::number(setup.RelayCount[k]));
        EntryFigures[k]->setText(QString::number(setup.Entries[k]));
    }
}

// These two figures cover the whole match, not the day shown. Zeros stand in while there is no
// calculation that fits the boxes.
void TPreRegSetup::setTotals(int relays, int entries)
{
    TotalRelays->setText(QString::number(relays));
    MaxEntries->setText(QString::number(entries));
}

void TPreRegSetup::BitBtn2Click()
{
    Schedule.day(1).DateText = DateEdit1->text();
    const relays::CalcResult result = Schedule.Calc(days(), kinds_);
    // Day 1 is loaded whether or not Calc succeeded, so boxes and counts show what it left in the
    // record.
    DayButtons[0]->setChecked(true);
    ShowSetupDay(1);
    if (!result.ok()) {
        setTotals(0, 0);
        BitBtn3->setEnabled(false);
        ui::MessageDlg(result.refusal, ui::mtWarning, ui::mbOK);
        return;
    }
    // The date box takes the text the record holds after Calc; loading_ keeps that from counting
    // as an edit.
    loading_ = true;
    DateEdit1->setText(Schedule.day(1).DateText);
    loading_ = false;
    setTotals(result.totalRelays, result.maxEntries);
    BitBtn3->setEnabled(true);
}

void TPreRegSetup::BitBtn3Click()
{
    // The enabled button is the mark that Calc succeeded and nothing was edited since, so a direct
    // call of this public method is held to it as well.
    if (!BitBtn3->isEnabled())
        return;
    ui::RunCommand([this] {
        // The local variable does not hide the namespace of the same name: before :: only
        // namespaces, types and templates are looked up.
        db::Table* relays = DataModule1->Relays;
        const int filled = relays::filledSlotCount(*relays);
        // The question comes only when there are bookings to lose, and an answer other than Yes
        // leaves the table as it is.
        if (filled > 0
            && ui::MessageDlg(QStringLiteral("%1 slots are booked. Commit removes every booking. Continue?").arg(filled),
                              ui::mtWarning, ui::mbYesNo) != ui::mrYes)
            return;
        // Made after the question, so the busy cursor covers only the rebuilding.
        ui::BusyCursor busy;
        relays::commitSchedule(*relays, Schedule, days());
    });
}

void TPreRegSetup::BitBtn4Click()
{
    // show does not block; raise brings forward a help window that was already open behind
    // another.
    TPreRegHelp* help = preRegHelp(this);
    help->show();
    help->raise();
}
