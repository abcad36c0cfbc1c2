#include "app/editscoreform.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

TEditScore* EditScore = nullptr;

TEditScore* editScoreForm(QWidget* owner)
{
    return ui::formInstance(EditScore, owner);
}

namespace {

// A change of a card that the card rules refuse, told as a warning.
struct RefusedChange : db::Error {
    using db::Error::Error;
};

bool editing(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

} // namespace

// Until the first FormActivate the dialog checks against a match of the defaults.
const OpenMatch defaultMatch{};

TEditScore::TEditScore(QWidget* parent) : QDialog(parent), match_(&defaultMatch)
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

    ExDBGrid1 = new ui::DataGrid(this);
    ExDBGrid1->setObjectName(QStringLiteral("ExDBGrid1"));
    ExDBGrid1->setReadOnly(false);
    // Kind and Event place the card in its standings lists, and ReEntry decides whether it feeds the
    // aggregates: a card with another of those is deleted and entered again, so they are not typed here.
    auto column = [](const char* field, const char* title, int width, bool readOnly = false) {
        ui::GridColumn c(QLatin1String(field), QLatin1String(title), width);
        c.readOnly = readOnly;
        return c;
    };
    ExDBGrid1->setColumns({column("Kind", "", 0, true), column("Event", "", 45, true), column("Class", "", 35),
                           column("Pistol", "", 110), column("Chicken", "C", 25), column("Pig", "P", 25),
                           column("Turkey", "T", 25), column("Ram", "R", 25), column("ShootOff", "SO", 41),
                           column("CastBullets", "CB", 20), column("ReEntry", "RE", 25, true),
                           column("Unclassified", "UNC", 25), column("State", "ST", 25), column("Lady", "L", 25),
                           column("Junior", "Jr", 25), column("Senior", "Sr", 25), column("DNF", "", 0)});
    // The yes/no columns are 25 pixels wide: "True" and "False" would show as "T..." and "F...".
    ExDBGrid1->setCheckBoxes(true);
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
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized from its lines once the layout has given it its width (its viewport's resize); until then as
    // high as three lines, so that it never takes the grid's room.
    Memo1->viewport()->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("Post Change"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Done"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    bottom->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    Memo1->setFixedHeight(memoHeight(3));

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

int TEditScore::memoHeight(int lines) const
{
    const int margin = int(std::ceil(Memo1->document()->documentMargin()));
    return lines * QFontMetrics(Memo1->font()).lineSpacing() + 2 * margin + 2 * Memo1->frameWidth() + 2;
}

void TEditScore::fitMemo()
{
    // As tall as its lines wrapped at the width it has, so that none is cut off: laid out as the memo lays
    // out its own lines (each at the viewport's width less the margins, leading included), since the
    // metrics of whole lines wrap and round otherwise on some systems' fonts.
    const qreal margin = Memo1->document()->documentMargin();
    const qreal width = Memo1->viewport()->width() - 2 * margin;
    if (width <= 0)
        return;
    qreal textHeight = 0;
    for (const QString& text : Memo1->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(text, Memo1->font());
        layout.setTextOption(Memo1->document()->defaultTextOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            textHeight += line.height();
        }
        layout.endLayout();
    }
    // The memo shows a line only where the viewport holds it and a margin and a pixel more.
    const int height = int(std::ceil(textHeight + 2 * margin)) + 1 + 2 * Memo1->frameWidth() + 2;
    if (Memo1->height() != height)
        Memo1->setFixedHeight(height);
}

bool TEditScore::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is resized after the memo itself, so its width is the one the lines wrap at.
    if (watched == Memo1->viewport() && event->type() == QEvent::Resize)
        fitMemo();
    return QDialog::eventFilter(watched, event);
}

TEditScore::~TEditScore()
{
    if (DataModule1)
        DataModule1->ScoreCards->setBeforePost({});
}

void TEditScore::FormActivate(const OpenMatch& match)
{
    match_ = &match;
    db::Table* card = DataModule1->ScoreCards;
    // Every post of a card while the dialog is open does Post Change's work. One the checks refuse (a bad
    // class or count typed into the grid) is shown as Post Change shows it, and the card stays in edit
    // with what was typed, on its row.
    card->setBeforePost([&match](db::DataSet& dataSet) {
        const cards::GridProblem problem = cards::cardChangeProblem(dataSet, match);
        if (!problem.isEmpty())
            throw RefusedChange(problem.text);
        cards::applyCardChange(dataSet, match);
    });
    ExDBGrid1->setOnRefused([](const std::exception& reason) {
        if (dynamic_cast<const RefusedChange*>(&reason))
            ui::MessageDlg(QString::fromUtf8(reason.what()), ui::mtWarning, ui::mbOK);
        else
            ui::ShowException(reason);
    });
    Label2->setText(card->fieldByName(QStringLiteral("Shooter"))->asString());
    ExDBGrid1->setDataSource(DataModule1->ScoreSrc);
    connect(card, &db::DataSet::currentChanged, this, &TEditScore::showForceReport, Qt::UniqueConnection);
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
    const cards::GridProblem problem = cards::postCardChange(*card, *match_);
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
