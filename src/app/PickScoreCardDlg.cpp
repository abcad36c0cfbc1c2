/*
 * Finds the score cards of one competitor by number. FormActivate resets the dialog and the
 * tables, Button3Click looks the number up in Shooters and NShooters for a name and then filters
 * ScoreCards, and Button1Click closes with OK once cards were found. The filter on ScoreCards is
 * the real output: it stays on when the dialog closes, while the two competitor tables are
 * unfiltered again at once. All three tables are shared through DataModule1, so their filters and
 * positions are visible to other code.
 */
#include "app/PickScoreCardDlg.h"

#include "app/Main.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPickScoreCard* PickScoreCard = nullptr;

TPickScoreCard* pickScoreCardForm(QWidget* owner)
{
    return ui::formInstance(PickScoreCard, owner);
}

namespace {

// Narrows a table to the records of one competitor's number, compared as FilterExactText does.
void filterByNumber(db::Table& table, const QString& number)
{
    // The table is closed while its filter changes and reopened at the end, so it starts again
    // under the new rule. The text filter is emptied first, leaving the record callback as the
    // sole condition.
    table.close();
    table.setFilter(QString());
    const RecordFilter byNumber{FilterRule::ExactText, QStringLiteral("TROVAnumber"), number};
    // The rule is captured by value because the callback is kept by the table and runs long after
    // this function has returned.
    table.setOnFilterRecord(
        [byNumber](db::DataSet& record) { return byNumber.accepts(record.fieldByName(byNumber.field)->value()); });
    table.setFiltered(true);
    table.open();
}

void unfilter(db::Table& table)
{
    table.close();
    table.setFilter(QString());
    table.setOnFilterRecord({});
    table.setFiltered(false);
    table.open();
}

QString nameOf(const db::Table& table)
{
    return table.fieldByName(QStringLiteral("LastName"))->asString() + QStringLiteral(", ") +
           table.fieldByName(QStringLiteral("FirstName"))->asString();
}

} // namespace

TPickScoreCard::TPickScoreCard(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PickScoreCard"));
    ui::setFixedDialog(*this, QStringLiteral("Find Shooters Scorecards"));
    resize(562, 114);
    auto* grid = new QGridLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* numberLabel = new QLabel(QStringLiteral("TROVA number"), this);
    numberLabel->setBuddy(Edit1);
    Button3 = new QPushButton(QStringLiteral("Find"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Find ALL scorecards for this TROVA number."));
    Label4 = new QLabel(QStringLiteral("Scorecards for:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Button1 = new QPushButton(QStringLiteral("Continue"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Continue to select the scorecard(s) to be deleted."));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Button3, 0, 2);
    grid->addWidget(Label4, 1, 0, 1, 2);
    grid->addWidget(Label5, 1, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 2, 0, 1, 4);
    connect(Button3, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { Button3Click(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { ui::RunCommand([this] { Button3Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
}

void TPickScoreCard::ClearShooterFilters()
{
    // A closed table is included as well, since unfilter() ends by opening it; an open, unfiltered
    // table is left alone and keeps its position.
    for (db::Table* table : {DataModule1->Shooters, DataModule1->NShooters, DataModule1->ScoreCards})
        if (table->filtered() || !table->active())
            unfilter(*table);
}

void TPickScoreCard::FormActivate()
{
    Button1->setEnabled(false);
    if (MainForm)
        MainForm->ClearAwardFlags();
    ClearShooterFilters();
    Edit1->clear();
    Edit1->setFocus();
    Label4->clear();
    Label5->hide();
}

void TPickScoreCard::Button3Click()
{
    // The upper-case form is written back to the box, so "a123" is both shown and searched as
    // "A123".
    const QString number = Edit1->text().toUpper();
    Edit1->setText(number);
    if (MainForm) {
        MainForm->FilterValue = number;
        MainForm->FilterField = QStringLiteral("TROVAnumber");
    }
    TDataModule1* dm = DataModule1;
    filterByNumber(*dm->Shooters, number);
    filterByNumber(*dm->NShooters, number);
    // The name comes from Shooters when the number is there, otherwise from NShooters. A number in
    // neither table stands in for the name, because cards may still exist for it.
    if (dm->Shooters->isEmpty() && dm->NShooters->isEmpty())
        Label5->setText(number);
    else if (dm->Shooters->isEmpty())
        Label5->setText(nameOf(*dm->NShooters));
    else
        Label5->setText(nameOf(*dm->Shooters));
    Label5->show();
    // The names have been copied into the label by now, so both tables can be released before the
    // cards are filtered.
    unfilter(*dm->NShooters);
    unfilter(*dm->Shooters);

    filterByNumber(*dm->ScoreCards, number);
    if (!dm->ScoreCards->isEmpty()) {
        Label4->setText(QString::number(dm->ScoreCards->recordCount()) + QStringLiteral(" ScoreCards found for shooter:"));
        Button1->setEnabled(true);
        return;
    }
    // Continue may still be enabled from an earlier successful search, so a miss has to switch it
    // off again.
    Button1->setEnabled(false);
    ui::MessageDlg(QStringLiteral("There are no ScoreCards for ") + Label5->text(), ui::mtInformation, ui::mbOK);
    Edit1->clear();
    Label4->clear();
    Edit1->setFocus();
}

void TPickScoreCard::Button1Click()
{
    if (Button1->isEnabled())
        done(ui::mrOk);
}
