#include "app/editscoreform.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TEditScore* EditScore = nullptr;

TEditScore* editScoreForm(QWidget* owner)
{
    return ui::formInstance(EditScore, owner);
}

namespace {

bool editing(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

} // namespace

TEditScore::TEditScore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditScore"));
    ui::setFixedDialog(*this, QStringLiteral("Edit Score"));
    resize(612, 398);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Shooter"), this));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    top->addWidget(Label2, 1);
    layout->addLayout(top);

    ExDBGrid1 = new QTableView(this);
    ExDBGrid1->setObjectName(QStringLiteral("ExDBGrid1"));
    layout->addWidget(ExDBGrid1, 1);

    ForceReport = new QCheckBox(QStringLiteral("Force Inclusion of this score in the Match Writeup."), this);
    ForceReport->setObjectName(QStringLiteral("ForceReport"));
    layout->addWidget(ForceReport);
    auto* bottom = new QHBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(bold);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: blue; }"));
    Memo1->setPlainText(QStringLiteral("If a scorecard's Kind or Event must change, delete the card and enter it again:\n"
                                       "changing those two columns here upsets the standings display.\n"
                                       "All the other columns can be changed without problems."));
    Memo1->setMaximumHeight(Memo1->fontMetrics().lineSpacing() * 4);
    BitBtn1 = new QPushButton(QStringLiteral("Post Change"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Done"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(Button1);
    bottom->addWidget(Memo1, 1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { BitBtn1Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { Button1Click(); }); });
    connect(ForceReport, &QCheckBox::clicked, this, [this](bool checked) {
        ui::RunCommand([this, checked] {
            db::Table* card = DataModule1->ScoreCards;
            if (!card->active() || card->isEmpty())
                return;
            if (!editing(*card))
                card->edit();
            card->fieldByName(QStringLiteral("ForceReport"))->setAsBoolean(checked);
        });
    });
}

TEditScore::~TEditScore()
{
    if (DataModule1)
        DataModule1->ScoreCards->setBeforePost({});
}

void TEditScore::FormActivate(const cards::MatchRules& rules)
{
    rules_ = rules;
    db::Table* card = DataModule1->ScoreCards;
    // Every post of a card while the dialog is open does Post Change's work; a refused one keeps the card
    // in edit with the reason.
    card->setBeforePost([rules](db::DataSet& dataSet) {
        const cards::GridProblem problem = cards::cardChangeProblem(dataSet, rules);
        if (!problem.isEmpty())
            throw db::Error(problem.text);
        cards::applyCardChange(dataSet, rules);
    });
    Label2->setText(card->fieldByName(QStringLiteral("Shooter"))->asString());
    if (!card->isEmpty())
        card->edit();
    showForceReport();
    ExDBGrid1->setFocus();
}

void TEditScore::showForceReport()
{
    db::Table* card = DataModule1->ScoreCards;
    ForceReport->setChecked(card->active() && !card->isEmpty() &&
                            card->fieldByName(QStringLiteral("ForceReport"))->asBoolean());
}

bool TEditScore::postPending()
{
    db::Table* card = DataModule1->ScoreCards;
    if (!card->active() || !editing(*card))
        return true;
    const cards::GridProblem problem = cards::postCardChange(*card, rules_);
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem.text, ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

void TEditScore::BitBtn1Click()
{
    if (!postPending())
        return;
    db::Table* card = DataModule1->ScoreCards;
    if (card->active() && !card->isEmpty())
        card->edit();
}

void TEditScore::Button1Click()
{
    if (postPending())
        done(ui::mrOk);
}

void TEditScore::finishEditing()
{
    db::Table* card = DataModule1->ScoreCards;
    if (!postPending())
        card->cancel();
}
